/*
 * Pairs each waiting call with exactly one outcome by way of its message id. prepare enters the
 * record in the session and starts its clock; from then on a reply or an error claims it through
 * prepareIncomming, while the time-out and close paths take it directly. The failure paths end in
 * backException, which tells the callback and returns the record to its pool.
 */
#include "net/rmi/incoming.h"

#include "net/rmi/rmi_define.h"
#include "net/rmi/session.h"

namespace ormo::net {

const CTimeOutException& CIncomming::timeOutEx() {
  static const CTimeOutException error;
  return error;
}

const CConnectionNotConnectException& CIncomming::cntNotEx() {
  static const CConnectionNotConnectException error;
  return error;
}

const CConnectionClosedException& CIncomming::cntClosedEx() {
  static const CConnectionClosedException error;
  return error;
}

bool CIncomming::prepare(const std::shared_ptr<CSession>& session, SRMICall& call, Record& objectBind) {
  // CIDMap::insert moves its argument out on success, so a copy is handed over and objectBind
  // stays set for the steps below and for the failure path.
  Record registered = objectBind;
  const int32_t id = session->insertBackObject(registered);
  if (id == -1) {
    backException(objectBind,
                  CRMIException("CRMIUserException insert back object exception", ExceptionCodeRMI));
    objectBind.reset();
    return false;
  }
  // prepareInvoke writes the call head after this returns, so the id has to be in the call by now
  // for the reply to be matched.
  call.messageId = id;
  objectBind->startTimeout(CRMIConfig::instance().getTimeOut());
  objectBind->setMessageId(id);
  return true;
}

bool CIncomming::prepareIncomming(const std::shared_ptr<CSession>& session, int32_t messageId,
                                  Record& objectBind) {
  if (!session) return false;
  CRMIObjectBind* waiting = session->findBackObject(messageId);
  // Checked before the removal, so a refused id leaves the session as it was.
  if (!waiting || waiting->isTimeout()) return false;
  session->findRemoveBackObject(messageId, objectBind);
  objectBind->stopTimeout();
  return true;
}

bool CIncomming::proccessException(const std::shared_ptr<CSession>& session, int32_t messageId,
                                   const CException& ex) {
  Record record;
  if (!prepareIncomming(session, messageId, record)) return false;
  backException(std::move(record), ex);
  return true;
}

void CIncomming::proccessExceptionList(const std::shared_ptr<CSession>& session,
                                       const std::vector<Record>& records, const CException& ex) {
  for (const Record& record : records) proccessException(session, record->getMessageId(), ex);
}

void CIncomming::proccessTimeoutException(Record objectBind) {
  const std::shared_ptr<CSession> session = objectBind->getSession();
  if (!session) return;
  // Removed before the callback runs, so a late reply finds nothing under this id.
  session->removeBackObject(objectBind->getMessageId());
  backException(std::move(objectBind), timeOutEx());
}

void CIncomming::proccessConnectException(const std::shared_ptr<CSession>& session) {
  std::vector<Record> parked;  // a handler may start calls of its own: keep this list apart
  session->peekWaitToSendMessage(parked);
  for (Record& record : parked) {
    // CIDMap gives out ids from 1, so a record with id 0 can't be found by proccessException and
    // has to be returned to the pool here.
    if (!proccessException(session, record->getMessageId(), cntNotEx()) && record->getMessageId() == 0) {
      CRMIObjectBind::Delete(std::move(record));  // a packet without reply that will never leave
    }
  }
}

void CIncomming::proccessCloseException(const std::shared_ptr<CSession>& session) {
  std::vector<Record> waiting;
  session->peekAllMessage(waiting);
  for (Record& record : waiting) {
    // Read before the clock is stopped, so that a call which had already run out hears a time-out
    // and not the close.
    const bool timedOut = record->isTimeout();
    record->stopTimeout();
    if (timedOut) {
      backException(std::move(record), timeOutEx());
    } else {
      backException(std::move(record), cntClosedEx());
    }
  }
}

void CIncomming::backException(Record objectBind, const CException& ex) {
  if (!objectBind) return;
  struct GiveBack {
    Record& record;
    ~GiveBack() { CRMIObjectBind::Delete(std::move(record)); }
  } giveBack{objectBind};  // also when the callback raises
  // The local pointer keeps the callback alive while it runs. The record is given back only
  // afterwards, so a call started inside the handler gets a different one.
  if (const std::shared_ptr<CRMIObject> callback = objectBind->getRMIObject()) callback->qrnException(ex);
}

}  // namespace ormo::net
