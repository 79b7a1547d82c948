// What a communicator tells its owner about its connection, on the main thread during the session's event
// delivery: connected, closed, connect failed. The base handler sends the calls parked before the
// connection was up, fails the waiting calls on a close and the parked ones on a failed connect; a handler
// that does not call it leaves those calls to their time-out.
#pragma once

#include <memory>
#include <string>

#include "net/rmi/rmi_define.h"
#include "net/rmi/rmi_object.h"

namespace ormo::net {

class CMessageBlock;
class CRMIConnection;
class CSession;

class IRMIConnectionEvent {
 public:
  virtual ~IRMIConnectionEvent() = default;
  // The session's live connection, or none when it has closed again before the delivery.
  virtual void onConnected(const std::shared_ptr<CRMIConnection>& connection,
                           const std::shared_ptr<CSession>& session) = 0;
  // The communicator's connection object, already closed.
  virtual void onClosed(const std::shared_ptr<CRMIConnection>& connection) = 0;
  virtual void onConnectError(const std::string& serverUrl, const std::shared_ptr<CSession>& session) = 0;
};

class CRMIConnectionEvent : public IRMIConnectionEvent {
 public:
  void onConnected(const std::shared_ptr<CRMIConnection>& connection,
                   const std::shared_ptr<CSession>& session) override;
  void onClosed(const std::shared_ptr<CRMIConnection>& connection) override;
  void onConnectError(const std::string& serverUrl, const std::shared_ptr<CSession>& session) override;
};

// Optional hooks on outgoing calls and received pushed messages.
class IPrepareCommandHandler {
 public:
  virtual ~IPrepareCommandHandler() = default;
  virtual bool prepareBackCommand(const SRMIReturn&, CContext&) { return true; }
  // False: the call is not sent.
  virtual bool prepareCommand(const SRMICall&, CContext&, const std::shared_ptr<CRMIObject>&) { return true; }
  // -1 stops the batch, 1 means handled, anything else lets the message go on to its handler.
  virtual int prepareMesssage(CContext&, CMessageBlock&, CSerializeStream&) { return 0; }
};

}  // namespace ormo::net
