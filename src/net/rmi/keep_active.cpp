/*
 * Builds one keep-alive packet in the proxy's own streams, under its lock, and sends it. With a
 * callback it takes the ordinary COutgoing path; without one it uses only the connection fetched
 * at the start.
 */
#include "net/rmi/keep_active.h"

#include "net/rmi/connection.h"
#include "net/rmi/outgoing.h"
#include "net/rmi/session.h"

namespace ormo::net {

void IKeepActive::keepActive_async(const std::shared_ptr<AMI_IKeepActive_keepActive>& cb, int /*key*/) {
  const std::lock_guard lock(_lock);
  const std::shared_ptr<CSession> session = getSession();
  if (!session) return;
  const std::shared_ptr<CRMIConnection> connection = session->getConnection();
  call = {};
  call.rmiIdentity = kOperation;
  context._session = session;
  context._connection = connection;
  __os.clear();
  std::shared_ptr<CRMIObjectBind> record;
  // Without a callback this registers nothing and call keeps message id 0.
  if (!COutgoing::prepareInvoke(context, __os, call, cb, record, ERMIMessageType::MessageTypeCall)) return;
  if (cb) {
    COutgoing::invokeAsync(context, call, __os, record);
  } else if (connection) {
    // Straight into the live connection's batch: a tick racing a close never parks or connects.
    _staging.clear();
    CSerializeHelper::appendTo(__os, _staging);
    connection->send(_staging.data());
  }
  // The member would otherwise hold the session and the connection until the next tick.
  context = {};
}

}  // namespace ormo::net
