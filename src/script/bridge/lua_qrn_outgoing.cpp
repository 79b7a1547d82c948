/*
 * Builds and sends remote calls for scripts through one shared builder. perpareInvoke finds the
 * session, registers the handlers if there are any and writes the call's header to the shared
 * CLuaQrnSerializestream; invokeAsyncInAMIF then hands that stream to the network. The outcome
 * returns to a QRNLuaRmiFunction, through __response or qrnException, and each of them lets go of
 * both handlers before running its own.
 */
#include "script/bridge/lua_qrn_outgoing.h"

#include "core/logger.h"
#include "engine/base/global.h"
#include "net/rmi/incoming.h"
#include "net/rmi/session.h"
#include "script/bridge/lua_qrn_serializestream.h"
#include "script/bridge/lua_session_manager.h"

namespace ormo::script {
namespace {

Global<CLuaQrnOutgoing> builder;

}  // namespace

void QRNLuaRmiFunction::__response(net::CSerializeStream& stream) {
  // The call has ended: neither handler is kept, so a pooled record holds no script function.
  const ResponseHandler response = std::move(callBackResponseHandler);
  // Cleared before the response runs, so one call cannot report both an answer and an exception.
  callBackExceptionHandler = nullptr;
  if (!response) return;
  // The reading must stay open while the handler runs, since that is when the script reads the
  // answer.
  const CLuaQrnSerializestream::Reading reading(stream);
  // Try returns the text of a script error, which is logged here.
  if (const std::optional<std::string> failure = response.Try())
    core::Logger::LogError("[LogError]QRNLuaRmiFunction __response exception: " + *failure, false);
}

void QRNLuaRmiFunction::qrnException(const net::CException& ex) {
  const ExceptionHandler exception = std::move(callBackExceptionHandler);
  callBackResponseHandler = nullptr;
  if (!exception) return;
  if (const std::optional<std::string> failure = exception.Try(ex.code(), ex.message()))
    core::Logger::LogError("[LogError]QRNLuaRmiFunction qrnException exception: " + *failure, false);
}

// Releases both handlers without calling either.
void QRNLuaRmiFunction::drop() {
  callBackResponseHandler = nullptr;
  callBackExceptionHandler = nullptr;
}

void QRNLuaRmiObject::__response(net::CSerializeStream& stream) {
  // Unlike QRNLuaRmiFunction, this object keeps its handler after an answer; the next
  // invokeAsyncInAMIO replaces it.
  if (!callBackHandler) return;
  const CLuaQrnSerializestream::Reading reading(stream);
  if (const std::optional<std::string> failure = callBackHandler.Try())
    core::Logger::LogError("[LogError]QRNLuaRmiObject __response exception: " + *failure, false);
}

void QRNLuaRmiObject::qrnException(const net::CException& ex) {
  if (const std::optional<std::string> failure = qrnExceptionHandler.Try(ex.code(), ex.message()))
    core::Logger::LogError("[LogError]QRNLuaRmiObject qrnException exception: " + *failure, false);
}

CLuaQrnOutgoing::CLuaQrnOutgoing() : backObject_(std::make_shared<QRNLuaRmiObject>()) {
  call_.callSynchType = net::ERMICallModel::CallModelAsync;
}

// There is one builder, so one call is put together at a time: a second perpareInvoke before the
// send discards the first.
CLuaQrnOutgoing& CLuaQrnOutgoing::Instance() { return *builder; }

void CLuaQrnOutgoing::perpareInvoke(ResponseHandler responseHandler, ExceptionHandler exceptionHandler,
                                    int sessionType, int rmiIdentity) {
  // Nothing of an earlier call that was never cleared is used again.
  clear();
  const std::shared_ptr<net::CSession> session = CLuaSessionManager::Instance().getSession(sessionType);
  // session_ stays null here, which is how invokeAsyncInAMIF knows there is nothing to send.
  if (!session) return;
  session_ = session;
  context_._session = session;
  context_._connection = session->getConnection();
  // The identity is kept in 16 bits, so it must lie between -32768 and 32767.
  call_.rmiIdentity = int16_t(rmiIdentity);

  // With neither handler given, objectBind_ stays null and the call is one-way.
  if (responseHandler.target() || exceptionHandler.target()) {
    objectBind_ = net::CRMIObjectBind::Create();
    std::shared_ptr<QRNLuaRmiFunction> answer =
        std::dynamic_pointer_cast<QRNLuaRmiFunction>(objectBind_->getRMIObject());
    // The cast gives null both when the bind holds no object and when it holds one of another
    // type; either way a new record is put in. Otherwise the record already there is used again.
    if (!answer) {
      answer = std::make_shared<QRNLuaRmiFunction>();
      objectBind_->setRMIObject(answer);
    }
    // The handlers and the session are set before prepare, which may already call the exception
    // handler.
    answer->callBackResponseHandler = std::move(responseHandler);
    answer->callBackExceptionHandler = std::move(exceptionHandler);
    objectBind_->setCallModel(net::ERMICallModel::CallModelAsync);
    objectBind_->setSession(session);
    // A refused registration has already told the exception handler and given the record back.
    if (!net::CIncomming::prepare(session, call_, objectBind_)) {
      clear();
      return;
    }
  }

  CLuaQrnSerializestream& stream = CLuaQrnSerializestream::Instance();
  // The order is the wire format: the message type, then the call. The bit mark is switched on
  // after both, for what is written next.
  net::CRMiDefine::__write(stream, net::ERMIMessageType::MessageTypeCall);
  call_.callSynchType = net::ERMICallModel::CallModelAsync;
  call_.__write(stream);
  stream.setUseBitMark(true);
}

void CLuaQrnOutgoing::invokeAsyncInAMIF() {
  if (!session_) {
    clear();
    return;
  }
  // A one-way call has nothing to wait with: without a connection nothing would ever carry it.
  if (!objectBind_ && !session_->getConnection()) return;
  net::COutgoing::invokeAsync(context_, call_, CLuaQrnSerializestream::Instance(), objectBind_);
}

void CLuaQrnOutgoing::invokeAsyncInAMIO(ResponseHandler backObjectHandler, int sessionType,
                                        const std::string& identity, const std::string&, const std::string&) {
  const std::shared_ptr<net::CSession> session = CLuaSessionManager::Instance().getSession(sessionType);
  context_._session = session;
  context_._connection = session ? session->getConnection() : nullptr;
  sIdentity_.name = identity;
  backObject_->callBackHandler = std::move(backObjectHandler);
  backObject_->qrnExceptionHandler = nullptr;
}

// The builder outlives its calls, so this releases the session, the connection and the bind that
// it would otherwise keep alive. The call model in call_ is left as it is.
void CLuaQrnOutgoing::clear() {
  call_.rmiIdentity = 0;
  call_.messageId = 0;
  objectBind_.reset();
  session_.reset();
  context_._session.reset();
  context_._connection.reset();
}

}  // namespace ormo::script
