// A communicator stands for one game-server address ("host:port"): it owns that address's protocol stack
// (batching over framing) and its one connection, and is bound to one session. CCommunicatorManager keeps
// them by address. A communicator connects once: after its connection has closed, a new connection to the
// address means removing the communicator and creating a new one.
//
// Main thread, except the connecting and connected flags, which the network thread also sets.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "net/frame/protocol.h"
#include "net/rmi/connection_event.h"

namespace ormo::net {

class CRMIConnection;
class CSession;

class CCommunicator : public std::enable_shared_from_this<CCommunicator> {
 public:
  static std::shared_ptr<CCommunicator> Make();
  virtual ~CCommunicator() = default;

  // 0 when a connect is under way or has been started; -1 when the address is empty or not exactly one
  // host and one port, or the connect cannot start. A port that is no number raises.
  virtual int connect();

  void setServerURL(std::string url) { _url = std::move(url); }
  const std::string& getServerURL() const { return _url; }
  void setConnectionEvent(std::shared_ptr<IRMIConnectionEvent> event);
  std::shared_ptr<IRMIConnectionEvent> getConnectionEvent() const;
  void setBindingSession(const std::shared_ptr<CSession>& session);
  std::shared_ptr<CSession> getBindingSession() const;
  bool isConnecting() const { return _connecting; }
  void setConnecting(bool connecting) { _connecting = connecting; }
  bool isConnected() const { return _connected; }
  void setConnected(bool connected) { _connected = connected; }
  const std::shared_ptr<IPrepareCommandHandler>& getPrepareCommandHandler() const {
    return _prepareCommandHandler;
  }
  void setPrepareCommandHandler(std::shared_ptr<IPrepareCommandHandler> handler) {
    _prepareCommandHandler = std::move(handler);
  }
  const std::shared_ptr<CRMIConnection>& getConnection() const { return _connection; }

  // Replaces this object's references only: the connection keeps the stack it was built with.
  void setProtocols(std::shared_ptr<IProtocol> protocol, std::shared_ptr<IProtocol> prepareProtocol);
  const std::shared_ptr<IProtocol>& getProtocol() const { return _protocol; }
  void SetIsEncry(bool isEncry);

 protected:
  CCommunicator() = default;

 private:
  std::atomic<bool> _connecting = false;
  std::atomic<bool> _connected = false;
  std::string _url;
  int _proccessMessageType = EPrccessMessageTypeAll;
  mutable std::mutex _lock;  // the event handler and the session, which socket callbacks read
  std::shared_ptr<IRMIConnectionEvent> _connectionEvent;
  std::weak_ptr<CSession> _session;
  std::shared_ptr<IPrepareCommandHandler> _prepareCommandHandler;
  std::shared_ptr<CRMIConnection> _connection;
  std::shared_ptr<IProtocol> _prepareProtocol;
  std::shared_ptr<IProtocol> _protocol;
};

class CCommunicatorManager {
 public:
  static CCommunicatorManager& instance();

  // The communicator of the address, made on first use with the given handler; always true.
  bool createCommunicator(const std::string& url, std::shared_ptr<CCommunicator>& communicator,
                          std::shared_ptr<IRMIConnectionEvent> connectionEvent);
  // The address's communicator and its session, made with this id on first use; always true.
  bool createSession(int id, const std::string& url, std::shared_ptr<CSession>& session,
                     std::shared_ptr<IRMIConnectionEvent> connectionEvent);
  // Abandons the communicator's session (flushing and closing its connection) and forgets the address;
  // false when no communicator has it.
  bool removeCommunicator(const std::string& url, std::shared_ptr<CCommunicator>& communicator);
  bool removeCommunicator(const std::string& url);
  // Unbinds every session and forgets every address.
  bool close();

 private:
  std::map<std::string, std::shared_ptr<CCommunicator>> _communicatorMap;
};

}  // namespace ormo::net
