/*
 * Carries a call from its SRMICall to bytes in the connection's batch. prepareInvoke registers the
 * callback and writes the packet head, the arguments follow in the same stream, and invokeAsync
 * picks the path with or without a reply. Either path copies the stream into a staging stream and
 * sends it if the session has a connection; otherwise a record keeps the packet until
 * dispatchWaitMessage sends it. On the serving side prepareToDispatch opens a reply and dispatch
 * sends it.
 */
#include "net/rmi/outgoing.h"

#include "net/rmi/communicator.h"
#include "net/rmi/connection.h"
#include "net/rmi/incoming.h"
#include "net/rmi/session.h"

namespace ormo::net {
namespace {

// Staging streams of the main thread, made once and cleared per use.
struct Staging {
  CSerializeStream streamDispatch;
  CSerializeStream streamBack;
  CSerializeStream streamNoBack;
};

Staging& Streams() {
  static Staging staging;
  return staging;
}

const CException& NotInstantiated() {
  static const CException error("ExceptionCodeNotInstantiation", ExceptionCodeNotInstantiation);
  return error;
}

const CRMIException& NoSession() {
  static const CRMIException error("object not bind session exception", ExceptionCodeRMI);
  return error;
}

const CRMIException& ParkRefused() {
  static const CRMIException error("qrn::CConnectionConnectException push wait to send message error",
                                   ExceptionCodeRMI);
  return error;
}

const CConnectionWriteException& WriteRefused() {
  static const CConnectionWriteException error;
  return error;
}

}  // namespace

bool COutgoing::prepareInvoke(CContext& context, CSerializeStream& os, SRMICall& call,
                              const std::shared_ptr<CRMIObject>& backObject, Record& objectBind,
                              ERMIMessageType type) {
  if (backObject && context._session) {
    objectBind = CRMIObjectBind::Create();
    objectBind->setCallModel(ERMICallModel::CallModelAsync);
    objectBind->setRMIObject(backObject);
    objectBind->setSession(context._session);
    // Has to come before the head is written, since registration puts the message id into call.
    // Without a callback, call keeps the id it came with.
    if (!CIncomming::prepare(context._session, call, objectBind)) return false;
  }
  CRMiDefine::__write(os, type);
  if (type != ERMIMessageType::MessageTypeMQ) {
    call.callSynchType = ERMICallModel::CallModelAsync;
    call.__write(os);
  }
  os.setUseBitMark(true);
  return true;
}

// Does nothing for an empty record, so callers need not check whether the call had a callback. The
// id is read and removed while the record is still held, because backException returns it to the
// pool.
void COutgoing::failCall(Record& objectBind, const CException& ex) {
  if (!objectBind) return;
  if (const std::shared_ptr<CSession> session = objectBind->getSession()) {
    session->removeBackObject(objectBind->getMessageId());
  }
  CIncomming::backException(std::move(objectBind), ex);
  objectBind.reset();
}

void COutgoing::invokeAsync(CContext& context, SRMICall call, CSerializeStream& os, Record& objectBind) {
  const std::shared_ptr<CSession>& session = context._session;
  if (session) {
    const std::shared_ptr<CCommunicator> communicator = session->getCommunicator();
    if (!communicator) {
      failCall(objectBind, NotInstantiated());
      return;
    }
    const std::shared_ptr<IPrepareCommandHandler>& hook = communicator->getPrepareCommandHandler();
    if (hook && !hook->prepareCommand(call, context, objectBind ? objectBind->getRMIObject() : nullptr))
      return;
  }
  // No record means nothing was registered, so the call goes out without any reply being tracked;
  // with no session either, it is dropped.
  if (!objectBind) {
    if (session) invokeAsyncNoBack(session, call, os, ERMIMessageType::MessageTypeCall);
    return;
  }
  invokeAsyncBack(context, call, os, objectBind);
}

void COutgoing::invokeAsyncNoBack(const std::shared_ptr<CSession>& session, const SRMICall& call,
                                  CSerializeStream& os, ERMIMessageType type) {
  CSerializeStream& packet = Streams().streamNoBack;
  packet.clear();
  CSerializeHelper::appendTo(os, packet);
  if (const std::shared_ptr<CRMIConnection> connection = session->getConnection()) {
    // The result is not looked at: no callback is attached that could be told of a refusal.
    connection->send(packet.data());
    return;
  }
  // This record is only a carrier for the bytes. It is not entered among the waiting calls, so no
  // time-out is started for it here.
  Record parked = CRMIObjectBind::Create();
  parked->setCallModel(ERMICallModel::CallModelAsync);
  if (type == ERMIMessageType::MessageTypeMQ) {
    parked->setMessageType(EMessageType::EMessageTypeMQ);
  } else if (type == ERMIMessageType::MessageTypeCallRedirect) {
    parked->setMessageType(EMessageType::EMessageTypeRMIRouter);
    // A redirected call keeps the id it arrived with, and dispatchWaitMessage therefore doesn't
    // treat it as a packet without reply.
    parked->setMessageId(call.messageId);
  }
  parked->setBuffer(packet.data());
  session->pushWaitToSendMessage(parked);
  const std::shared_ptr<CCommunicator> communicator = session->getCommunicator();
  // A failing connect may already have emptied the parked list through its error event. The record
  // is deleted only if removeParked still found it, since a record may go back to the pool once
  // only.
  if (communicator && !communicator->isConnecting() && communicator->connect() == -1) {
    // Nothing will ever carry it: a session that cannot connect keeps no packets.
    if (session->removeParked(parked)) CRMIObjectBind::Delete(std::move(parked));
  }
}

void COutgoing::invokeAsyncBack(CContext& context, SRMICall& call, CSerializeStream& os, Record& objectBind) {
  const std::shared_ptr<CSession> session = context._session;
  if (!session) {
    failCall(objectBind, NoSession());
    return;
  }
  call.callSynchType = ERMICallModel::CallModelAsync;
  CSerializeStream& packet = Streams().streamBack;
  packet.clear();
  CSerializeHelper::appendTo(os, packet);
  // Taken now because the failures below go by id, and the record itself is handed by reference to
  // pushWaitToSendMessage.
  const int32_t id = objectBind->getMessageId();
  if (const std::shared_ptr<CRMIConnection> connection = session->getConnection()) {
    // A send result of 0 means the packet was refused. After any other result the record stays
    // registered, waiting for its reply or its time-out.
    if (connection->send(packet.data()) == 0) CIncomming::proccessException(session, id, WriteRefused());
    return;
  }
  objectBind->setBuffer(packet.data());
  if (!session->pushWaitToSendMessage(objectBind)) {
    CIncomming::proccessException(session, id, ParkRefused());
    return;
  }
  const std::shared_ptr<CCommunicator> communicator = session->getCommunicator();
  // With a connect under way the packet simply waits: CRMIConnectionEvent sends it when the
  // connection is up or fails it when the attempt does. With no communicator the time-out is left
  // to end the call.
  if (!communicator || communicator->isConnecting()) return;
  // If connect has already failed this call through its error event, the id is no longer
  // registered and this does nothing, so the callback hears one error.
  if (communicator->connect() == -1) CIncomming::proccessException(session, id, CIncomming::cntNotEx());
}

void COutgoing::dispatchWaitMessage(const std::shared_ptr<CSession>& session,
                                    const std::shared_ptr<CRMIConnection>& connection,
                                    std::vector<Record>& errorList) {
  std::vector<Record> parked;
  session->peekWaitToSendMessage(parked);
  for (Record& record : parked) {
    // With parked ids 0, 4 and 5 and the last send refused, record 0 goes back to the pool, 4
    // stays registered for its reply, and 5 lands in errorList.
    const bool sent = connection->send(record->getBuffer()) != 0;
    if (record->getMessageId() == 0) {
      CRMIObjectBind::Delete(std::move(record));  // sent or not, nothing waits for it
    } else if (!sent) {
      // Only collected here: the caller fails these after the loop, so no error callback runs
      // while packets are still being sent.
      errorList.push_back(record);
    }
  }
}

void COutgoing::dispatch(CContext& context, CSerializeStream& outBuffer, const SRMICall& rmiCall) {
  // An id of 0 marks a call that wants no reply, so nothing is sent back for it.
  if (rmiCall.messageId <= 0 || !context._connection) return;
  CSerializeStream& packet = Streams().streamDispatch;
  packet.clear();
  CSerializeHelper::appendTo(outBuffer, packet);
  context._connection->send(packet.data());
}

void COutgoing::prepareToDispatch(CSerializeStream& des, const SRMICall& call, SRMIReturn& callRet,
                                  ERMIDispatchStatus status) {
  // Echoes the caller's id, by which the calling side finds its waiting record. The results are
  // written to des after this, and dispatch comes last.
  callRet = {call.messageId, status};
  CRMiDefine::__write(des, ERMIMessageType::MessageTypeCallRet);
  callRet.__write(des);
  des.setUseBitMark(true);
}

}  // namespace ormo::net
