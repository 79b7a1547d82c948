// The road of a remote call out: registration under a message id, the packet type and head, and the hand-
// over to the connection's batch, or parking until the connection is up. COutgoing's staging streams
// belong to the main thread; the keep-alive stages its packet in its own.
#pragma once

#include <memory>
#include <vector>

#include "net/rmi/rmi_object.h"

namespace ormo::net {

class CRMIConnection;
class CSession;

class COutgoing {
 public:
  using Record = std::shared_ptr<CRMIObjectBind>;

  // With a callback object: takes a record and registers the call, which gives it its message id. Then
  // writes the packet type and (but for a pushed message) the call head, and switches the bit mark on.
  // False when registration failed: the callback has had its error and nothing is to be sent.
  static bool prepareInvoke(CContext& context, CSerializeStream& os, SRMICall& call,
                            const std::shared_ptr<CRMIObject>& backObject, Record& objectBind,
                            ERMIMessageType type);
  // Sends a prepared and filled call.
  static void invokeAsync(CContext& context, SRMICall call, CSerializeStream& os, Record& objectBind);
  static void invokeAsyncNoBack(const std::shared_ptr<CSession>& session, const SRMICall& call,
                                CSerializeStream& os, ERMIMessageType type);
  static void invokeAsyncBack(CContext& context, SRMICall& call, CSerializeStream& os, Record& objectBind);
  // Sends every parked packet of the session; reply-awaiting records whose send was refused go to errorList.
  static void dispatchWaitMessage(const std::shared_ptr<CSession>& session,
                                  const std::shared_ptr<CRMIConnection>& connection,
                                  std::vector<Record>& errorList);

  // The serving side.
  static void dispatch(CContext& context, CSerializeStream& outBuffer, const SRMICall& rmiCall);
  static void prepareToDispatch(CSerializeStream& des, const SRMICall& call, SRMIReturn& callRet,
                                ERMIDispatchStatus status);

  // Fails a call that cannot go out: its callback hears the error once and its record leaves the session.
  static void failCall(Record& objectBind, const CException& ex);
};

}  // namespace ormo::net
