// The remote calls that scripts make by hand, and the objects that carry their answers back.
//
//   CLuaQrnSerializestream.Instance(true)                      -- a call starts on an empty stream
//   local out = CLuaQrnOutgoing.Instance()
//   out:perpareInvoke(onReply, onError, sessionType, operation)
//   stream:writeInt(...) ...                                   -- the arguments, in order
//   out:invokeAsyncInAMIF()
//   out:clear()
//
// The reply comes in a later pump: onReply() reads the results from the shared stream; a failure (the
// server's error, a time-out) calls onError(code, text) instead. A call prepared with neither handler goes
// out one way, with message id 0. A call for a session type that has no session writes and sends nothing.
//
// Main thread only. One builder serves every call; pending calls keep their handlers in pooled records,
// and every handler is dropped once its call has ended.
#pragma once

#include <memory>
#include <string>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "net/rmi/outgoing.h"
#include "net/rmi/rmi_define.h"
#include "net/rmi/rmi_object.h"

namespace ormo::script {

using ResponseHandler = engine::Callback<void()>;
using ExceptionHandler = engine::Callback<void(int, std::string)>;

// The answer of one call: the script's two handlers.
class QRNLuaRmiFunction : public net::CRMIObject {
 public:
  // The reply's results are read by the response handler from the shared stream.
  void __response(net::CSerializeStream& stream) override;
  void qrnException(const net::CException& ex) override;
  // Forgets both handlers without calling either: their call will never end.
  void drop();

  ResponseHandler callBackResponseHandler;
  ExceptionHandler callBackExceptionHandler;
};

// The answer object that invokeAsyncInAMIO records; no call ever reaches it.
class QRNLuaRmiObject : public net::CRMIObject {
 public:
  void __response(net::CSerializeStream& stream) override;
  void qrnException(const net::CException& ex) override;

  ResponseHandler callBackHandler;
  ExceptionHandler qrnExceptionHandler;
};

class CLuaQrnOutgoing : public net::COutgoing {
 public:
  CLuaQrnOutgoing();
  CLuaQrnOutgoing(const CLuaQrnOutgoing&) = delete;
  CLuaQrnOutgoing& operator=(const CLuaQrnOutgoing&) = delete;

  static CLuaQrnOutgoing& Instance();

  // Writes the packet type and call head into the shared stream and switches its bit mark on; with a
  // handler, registers the call under a fresh message id first.
  void perpareInvoke(ResponseHandler responseHandler, ExceptionHandler exceptionHandler, int sessionType,
                     int rmiIdentity);
  // Hands the prepared call to the engine; the shared stream keeps its content.
  void invokeAsyncInAMIF();
  // Records a handler and identity for the session and sends nothing.
  void invokeAsyncInAMIO(ResponseHandler backObjectHandler, int sessionType, const std::string& identity,
                         const std::string& operation, const std::string& key);
  void clear();

  const net::SRMICall& call() const { return call_; }

  static void Describe(auto& type) {
    type.Named("CLuaQrnOutgoing");
    type.Constructor(
        +[] { return &Instance(); }, engine::Says("", "the one call builder"));
    type.Static("Instance", &CLuaQrnOutgoing::Instance, engine::Says("", "the one call builder"));
    type.Method("perpareInvoke", &CLuaQrnOutgoing::perpareInvoke,
                engine::Says("responseHandler, exceptionHandler, sessionType, rmiIdentity",
                             "starts a call on the session: responseHandler() reads the reply from the "
                             "shared stream, exceptionHandler(code, text) hears a failure"));
    type.Method("invokeAsyncInAMIF", &CLuaQrnOutgoing::invokeAsyncInAMIF,
                engine::Says("", "sends the prepared call"));
    type.Method("invokeAsyncInAMIO", &CLuaQrnOutgoing::invokeAsyncInAMIO,
                engine::Defaults(std::string(), std::string(), std::string()),
                engine::Says("backObjectHandler, sessionType, identity, operation, key",
                             "records a handler and identity for the session; sends nothing"));
    type.Method("clear", &CLuaQrnOutgoing::clear, engine::Says("", "forgets the call being built"));
  }

 private:
  std::shared_ptr<net::CRMIObjectBind> objectBind_;
  std::shared_ptr<net::CSession> session_;
  net::SRMICall call_;
  net::CContext context_;
  net::SIdentity sIdentity_;
  std::shared_ptr<QRNLuaRmiObject> backObject_;
};

}  // namespace ormo::script
