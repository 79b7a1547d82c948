// The road of a remote call back: registration of the waiting call, matching a reply to it by message id,
// and every way a call fails. Main thread. The error objects handed to callbacks are shared.
#pragma once

#include <memory>
#include <vector>

#include "net/rmi/rmi_object.h"

namespace ormo::net {

class CSession;

class CIncomming {
 public:
  using Record = std::shared_ptr<CRMIObjectBind>;

  // Gives the call its message id and starts its time-out. False when no id is free: the callback has had
  // "CRMIUserException insert back object exception" (20000) and the record is back in its pool.
  static bool prepare(const std::shared_ptr<CSession>& session, SRMICall& call, Record& objectBind);
  // Takes the waiting call of the id out of the session; false when there is none or its time-out has
  // passed (the time-out pass fails it).
  static bool prepareIncomming(const std::shared_ptr<CSession>& session, int32_t messageId,
                               Record& objectBind);
  static bool proccessException(const std::shared_ptr<CSession>& session, int32_t messageId,
                                const CException& ex);
  static void proccessExceptionList(const std::shared_ptr<CSession>& session,
                                    const std::vector<Record>& records, const CException& ex);
  static void proccessTimeoutException(Record objectBind);
  static void proccessConnectException(const std::shared_ptr<CSession>& session);
  static void proccessCloseException(const std::shared_ptr<CSession>& session);
  // The callback hears the error, then the record goes back to its pool.
  static void backException(Record objectBind, const CException& ex);

  static const CTimeOutException& timeOutEx();
  static const CConnectionNotConnectException& cntNotEx();
  static const CConnectionClosedException& cntClosedEx();
};

}  // namespace ormo::net
