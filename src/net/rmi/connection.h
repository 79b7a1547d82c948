// The TCP connection of one communicator. It connects without blocking, reads on the network thread and
// queues what it reads for the frame layer; sends whole frames in order, surviving partial writes; parses
// the packets of received frames on the main thread and hands replies to their waiting calls and pushed
// messages to their handlers; and sends a keep-alive call once 10 s have passed without a frame leaving.
//
// Connection outcomes are queued as session events, never handled on the network thread. Socket and timer
// callbacks hold the connection weakly. Locks, in the order they nest: the frame layer's receive lock, the
// batch lock, this connection's lock, the session's lock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "net/frame/protocol.h"
#include "net/rmi/message_block.h"
#include "net/rmi/rmi_define.h"
#include "net/rmi/rmi_object.h"

namespace ormo::net {

class CCommunicator;
class CSession;
class IPrepareCommandHandler;

class CRMIConnection : public IIOHandler,
                       public IBusinessHandler,
                       public std::enable_shared_from_this<CRMIConnection> {
 public:
  static constexpr int MAX_READ = 524288;
  // Keep-alive interval and the silence after which a keep-alive leaves, in milliseconds.
  static constexpr int kKeepAliveDelay = 10000;

  CRMIConnection(std::shared_ptr<IProtocol> protocol, std::shared_ptr<IProtocol> prepareProtocol,
                 int processMessageType);
  ~CRMIConnection() override;
  CRMIConnection(const CRMIConnection&) = delete;
  CRMIConnection& operator=(const CRMIConnection&) = delete;

  // Main thread. Starts an asynchronous connect; raises when it cannot start (an unknown host, a
  // connection already used).
  void connect(const std::string& host, int port);

  // Any thread: appends one packet to the batch. 1, or 0 when it was refused or the flush it set off failed.
  int send(std::span<const uint8_t> packet);
  // Whoever flushes: hands one frame to the socket; -1 (and a close) when the connection is not open.
  int sendData(std::span<const uint8_t> buffer) override;
  // Main thread: the batch leaves as one frame.
  void flush();
  void flush(std::chrono::steady_clock::time_point dt);
  void setFlushInterval(double milliseconds) { _flushInterval = milliseconds; }

  // Main thread: parses every complete received frame and handles its packets. Data that cannot be parsed
  // raises "[Log] protocol handle data error" (10002) once, and the connection is then closed with what
  // it had received discarded.
  void activeHandleData();
  // Main thread, under the frame layer's receive lock: one packet.
  bool handlePacket(std::span<const uint8_t> packet, IBusinessHandler* handler) override;
  // Main thread, as the close event is delivered: unless the client closed the connection, the complete
  // frames that came before the close are handled.
  void handleDataLeftAtClose();

  // Closes with the reason "abandon"; the batch already handed over still leaves first.
  void close();
  void close(std::chrono::milliseconds) { close(); }
  // Any thread.
  void onDisconnected(const std::string& reason, bool byClient = false);
  // The client gave the connection up before it was connected: a connect that completes later closes.
  void markAbandoned() { _abandoned = true; }
  // Before connect: milliseconds between keep-alive checks, and of silence before one leaves.
  void setKeepAliveDelay(int milliseconds) { _delay = milliseconds; }

  std::shared_ptr<CSession> getSession() const;
  void setSession(const std::shared_ptr<CSession>& session);
  void setCommunicator(const std::shared_ptr<CCommunicator>& communicator);
  std::string getEndPointName() const;
  const std::shared_ptr<IProtocol>& protocol() const { return _protocol; }
  void setPrepareCommandHandler(std::shared_ptr<IPrepareCommandHandler> handler) {
    _prepareCommandHandler = std::move(handler);
  }

 private:
  struct Link;
  friend struct Link;

  void onConnected(const std::shared_ptr<Link>& link, bool succeeded, const std::string& error);
  void onKeepAliveTick();
  std::shared_ptr<CCommunicator> communicator() const;

  mutable std::recursive_mutex _lockObj;
  std::shared_ptr<Link> _link;
  std::weak_ptr<CSession> _session;
  std::weak_ptr<CCommunicator> _communicator;
  std::string _endPointName;
  std::shared_ptr<IProtocol> _prepareProtocol;
  std::shared_ptr<IProtocol> _protocol;
  int _processMessageType;
  std::atomic<bool> _abandoned = false;
  std::atomic<bool> _closedByClient = false;

  // Main thread: packet parsing.
  CSerializeStream _istream{false};
  std::shared_ptr<IPrepareCommandHandler> _prepareCommandHandler;
  SRMIReturn _rmiReturn;
  CContext _callRetContext;
  CContext _mqContext;
  CMessageBlock _mb;

  // When the last frame was handed to the socket, in steady-clock ticks.
  std::atomic<int64_t> _lastFlushDt = 0;
  int _delay = kKeepAliveDelay;
  double _flushInterval = 0;
};

}  // namespace ormo::net
