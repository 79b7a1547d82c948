/*
 * Completes a waiting call by handing its reply or an error to the callback object, and builds
 * answers for the serving side. Records come from one shared pool; Delete resets a record before
 * the pool gets it, so an old deadline, packet or session does not reach the next call. An answer
 * starts with __perpareToDispatch, which writes the head, goes on with the results and ends in
 * __response, which sends it.
 */
#include "net/rmi/rmi_object.h"

#include "engine/base/global.h"
#include "net/rmi/outgoing.h"
#include "net/rmi/session.h"

namespace ormo::net {
namespace {

Global<ObjectPool<CRMIObjectBind>> recordPool;

const CException& UnknownStatus() {
  static const CException error("UnkownException", ExceptionCodeUnkown);
  return error;
}

}  // namespace

CRMIObjectBind::CRMIObjectBind() : _createTime(std::chrono::system_clock::now()) {}

ObjectPool<CRMIObjectBind>& CRMIObjectBind::pool() { return *recordPool; }

std::shared_ptr<CRMIObjectBind> CRMIObjectBind::Create() { return pool().New(); }

void CRMIObjectBind::Delete(std::shared_ptr<CRMIObjectBind> record) {
  if (!record) return;
  record->reset();
  pool().Delete(std::move(record));
}

void CRMIObjectBind::reset() {
  _buffer.clear();
  _deadline.reset();
  _messageId = 0;
  _outGoingStatus = EOutGoingStatus::EOutGoingWaitToSend;
  _messageType = EMessageType::EMessageTypeRMI;
  _session.reset();
  _exStream.clear();
}

// A second call replaces the deadline. With 0 or less isTimeout() is true at once; with 10000 it
// turns true ten seconds on.
void CRMIObjectBind::startTimeout(int milliseconds) {
  _deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
}

void CRMIObjectBind::__back(CContext& context, CSerializeStream& stream) {
  stream.setUseBitMark(true);
  const std::shared_ptr<CRMIObject> callback = _rmiObject;  // alive while it runs
  if (!callback) return;
  switch (context._dispatchStatus) {
    case ERMIDispatchStatus::DispatchOK:
      // A CException raised while the results are read goes to the same callback, so damaged
      // results still end the call with an error.
      try {
        callback->__response(stream);
      } catch (const CException& ex) {
        callback->qrnException(ex);
      }
      return;
    case ERMIDispatchStatus::DispatchTimeOut:
      callback->qrnException(CTimeOutException());
      return;
    case ERMIDispatchStatus::DispatchException: {
      CException ex;
      try {
        ex = stream.readException();
      } catch (const std::exception&) {
        // Too short to read: the call still ends, with the error of a damaged packet.
        ex = CRMiDefine::serializeError();
      }
      callback->qrnException(ex);
      return;
    }
    // DispatchObjectNotExist, DispatchOperationNotExist and DispatchAsync end here.
    default:
      callback->qrnException(UnknownStatus());
      return;
  }
}

// Id 7 with DispatchOK gives kind 1, id 7, status 0; the bit mark goes on only after that head.
void CRMIObjectBind::__perpareToDispatch(CSerializeStream& des, ERMIDispatchStatus status) {
  _callRet = {_messageId, status};
  CRMiDefine::__write(des, ERMIMessageType::MessageTypeCallRet);
  _callRet.__write(des);
  des.setUseBitMark(true);
}

void CRMIObjectBind::__response(CSerializeStream& os, ERMIDispatchStatus status) {
  const std::shared_ptr<CSession> session = getSession();
  if (!session) return;
  _context = {session->getConnection(), session, status, _messageId, ERMIMessageType::MessageTypeCallRet};
  COutgoing::dispatch(_context, os, _rmiCall);
  // With the session gone a further __response returns early, so one call is not answered twice.
  _session.reset();
}

void CRMIObjectBind::__exception(const CException& ex) {
  _exStream.clear();
  __perpareToDispatch(_exStream, ERMIDispatchStatus::DispatchException);
  _exStream.writeException(ex);
  __response(_exStream, ERMIDispatchStatus::DispatchException);
}

}  // namespace ormo::net
