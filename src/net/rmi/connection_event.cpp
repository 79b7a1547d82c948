/*
 * Settles the calls a session has parked or waiting when its connection comes up, closes or cannot
 * be made. A successful connect passes the parked packets to COutgoing and fails the refused ones;
 * the other two events go to CIncomming, which tells the callbacks.
 */
#include "net/rmi/connection_event.h"

#include "net/rmi/communicator.h"
#include "net/rmi/connection.h"
#include "net/rmi/incoming.h"
#include "net/rmi/outgoing.h"
#include "net/rmi/session.h"

namespace ormo::net {

void CRMIConnectionEvent::onConnected(const std::shared_ptr<CRMIConnection>& connection,
                                      const std::shared_ptr<CSession>& session) {
  if (!connection || !session) return;
  std::vector<std::shared_ptr<CRMIObjectBind>> refused;
  COutgoing::dispatchWaitMessage(session, connection, refused);
  if (const std::shared_ptr<CCommunicator> communicator = session->getCommunicator()) {
    communicator->setConnecting(false);
  }
  // The connecting flag is already down, so a call started from one of these error callbacks can
  // trigger a connect.
  CIncomming::proccessExceptionList(session, refused, CConnectionWriteException());
}

void CRMIConnectionEvent::onClosed(const std::shared_ptr<CRMIConnection>& connection) {
  if (!connection) return;
  if (const std::shared_ptr<CSession> session = connection->getSession())
    CIncomming::proccessCloseException(session);
}

void CRMIConnectionEvent::onConnectError(const std::string&, const std::shared_ptr<CSession>& session) {
  if (!session) return;
  // Runs before the flag is lowered: while it is up, a call started from a callback is parked
  // without triggering another connect.
  CIncomming::proccessConnectException(session);
  if (const std::shared_ptr<CCommunicator> communicator = session->getCommunicator()) {
    communicator->setConnecting(false);
  }
}

}  // namespace ormo::net
