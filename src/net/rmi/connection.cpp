/*
 * Runs one TCP connection across two kinds of thread. connect posts the work to the network
 * thread, where Link opens the socket, and onConnected then publishes the connection to the
 * session, arms the keep-alive and starts reading. Received bytes go into the protocol, and the
 * main thread takes them out through activeHandleData, which leads to handlePacket for the
 * packets. Outgoing packets go the other way: the protocol batches them and calls sendData, which
 * queues the frame in Link for a single running write. Failures and client closes meet in
 * onDisconnected, which acts only while the communicator is flagged as connected.
 */
#include "net/rmi/connection.h"

#include <fmt/format.h>

#include <asio.hpp>
#include <sstream>

#include "core/logger.h"
#include "engine/base/error.h"
#include "net/error/crash_report.h"
#include "net/error/net_exception.h"
#include "net/io/handler_memory.h"
#include "net/io/net_service.h"
#include "net/rmi/communicator.h"
#include "net/rmi/connection_event.h"
#include "net/rmi/incoming.h"
#include "net/rmi/keep_active.h"
#include "net/rmi/session.h"

namespace ormo::net {
namespace {

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;

// Received bytes the main thread has not taken yet, past which the socket is read no further until it has.
constexpr size_t kReceiveCap = size_t(8) << 20;
// How long a closing connection waits for its last frames to leave.
constexpr std::chrono::seconds kLinger(5);

void LogSys(const std::string& text) { core::Logger::LogSys(text); }

int64_t Now() { return Clock::now().time_since_epoch().count(); }

}  // namespace

// The socket side of a connection. Everything that touches the socket or its timers runs on the network
// thread; the output queue is shared with the threads that flush, under its own lock.
struct CRMIConnection::Link : std::enable_shared_from_this<Link> {
  // The owner is held weakly while socket and timer callbacks hold the Link strongly, so a Link
  // can outlive its connection until its last callback has run. Callbacks therefore lock owner
  // before using it.
  Link(asio::io_context& io, std::weak_ptr<CRMIConnection> owner, int keepAliveDelay)
      : socket(io), keepAlive(io), linger(io), owner(std::move(owner)), keepAliveDelay(keepAliveDelay) {}

  tcp::socket socket;
  asio::steady_timer keepAlive;
  asio::steady_timer linger;
  tcp::endpoint endpoint;
  std::weak_ptr<CRMIConnection> owner;
  int keepAliveDelay;
  std::vector<uint8_t> readBuffer = std::vector<uint8_t>(MAX_READ);
  std::shared_ptr<HandlerMemory> kickMemory = std::make_shared<HandlerMemory>();
  std::shared_ptr<HandlerMemory> writeMemory = std::make_shared<HandlerMemory>();
  std::shared_ptr<HandlerMemory> readMemory = std::make_shared<HandlerMemory>();
  std::shared_ptr<HandlerMemory> timerMemory = std::make_shared<HandlerMemory>();
  // Set on the network thread when too much is waiting, cleared by whichever thread resumes
  // reading.
  std::atomic<bool> readPaused = false;
  bool socketClosed = false;  // network thread

  std::mutex outputLock;
  std::vector<uint8_t> pending;   // frames handed over, waiting for the socket
  // The running write reads straight from this vector, so it must not change until onWritten. New
  // frames go to pending instead.
  std::vector<uint8_t> inflight;  // frames being written
  bool writeScheduled = false;    // a write is posted or running
  bool open = true;               // frames may still be handed over
  bool closing = false;
  bool drainBeforeClose = false;

  void startConnect() {
    socket.async_connect(endpoint, [self = shared_from_this()](const asio::error_code& error) {
      // A close that came while the connect was running has already settled the outcome, so
      // nothing is reported.
      if (self->socketClosed) return;
      const std::shared_ptr<CRMIConnection> connection = self->owner.lock();
      if (!connection) {
        self->closeSocket();
        return;
      }
      connection->onConnected(self, !error, error.message());
    });
  }

  // Any thread. False when the connection no longer takes frames.
  bool enqueue(std::span<const uint8_t> frame) {
    bool kick;
    {
      const std::lock_guard lock(outputLock);
      if (!open) return false;
      pending.insert(pending.end(), frame.begin(), frame.end());
      // Only the caller that finds no write scheduled posts one. Three frames queued before
      // startWrite runs cause one post and leave together in one write.
      kick = !writeScheduled;
      writeScheduled = true;
    }
    if (kick)
      asio::post(socket.get_executor(),
                 InMemory(kickMemory, [self = shared_from_this()] { self->startWrite(); }));
    return true;
  }

  void startWrite() {
    {
      const std::lock_guard lock(outputLock);
      // inflight is empty at this point, as no write is running, so the swap also leaves pending
      // empty for the next frames.
      inflight.swap(pending);
      if (inflight.empty()) {
        writeScheduled = false;
        return;
      }
    }
    writeInflight();
  }

  void writeInflight() {
    asio::async_write(socket, asio::buffer(inflight),
                      InMemory(writeMemory, [self = shared_from_this()](const asio::error_code& error,
                                                                        size_t) { self->onWritten(error); }));
  }

  void onWritten(const asio::error_code& error) {
    // After a failed write the queue is dropped and open is cleared, so later enqueue calls return
    // false. The lock is released before onDisconnected, because that reaches requestClose, which
    // takes the same non-recursive mutex.
    if (error) {
      {
        const std::lock_guard lock(outputLock);
        inflight.clear();
        pending.clear();
        writeScheduled = false;
        open = false;
      }
      // The write failed because the socket was closed on this side; there is no new disconnect to
      // report.
      if (socketClosed) return;
      if (const std::shared_ptr<CRMIConnection> connection = owner.lock()) {
        LogSys("[LogSys] sendData fail: " + error.message());
        connection->onDisconnected("[Log] sendData error");
      }
      closeSocket();
      return;
    }
    bool closeNow = false;
    {
      const std::lock_guard lock(outputLock);
      inflight.clear();
      // Frames that arrived during the write go out next, with writeScheduled still true so that
      // enqueue posts no second write. Only when nothing is left does a waiting close go ahead,
      // which is how a draining close gets its last frames out.
      if (!pending.empty()) {
        inflight.swap(pending);
      } else {
        writeScheduled = false;
        closeNow = closing;
      }
    }
    if (closeNow) {
      closeSocket();
    } else if (!inflight.empty()) {
      writeInflight();
    }
  }

  void startRead() {
    if (socketClosed) return;
    // One read at a time uses readBuffer: the next starts only after onRead has passed the bytes
    // on, or after a pause has been lifted.
    socket.async_read_some(
        asio::buffer(readBuffer),
        InMemory(readMemory, [self = shared_from_this()](const asio::error_code& error, size_t count) {
          self->onRead(error, count);
        }));
  }

  void onRead(const asio::error_code& error, size_t count) {
    if (socketClosed || error == asio::error::operation_aborted) return;
    const std::shared_ptr<CRMIConnection> connection = owner.lock();
    if (!connection) {
      closeSocket();
      return;
    }
    // An orderly end of stream from the server also arrives as an error here. The socket itself is
    // closed later, through the close that onDisconnected requests.
    if (error || count == 0) {
      LogSys("[LogSys] GetStream().EndRead wrong byte: 0");
      connection->onDisconnected("[Log] bytes read < 1");
      return;
    }
    size_t waiting;
    try {
      waiting = connection->_protocol->receiveData({readBuffer.data(), count});
    } catch (const CException& error) {
      LogSys(std::string("[LogSys] onRead cexception: ") + error.what());
      connection->onDisconnected(error.what());
      return;
    } catch (const std::exception& error) {
      // Reading on would leave the connection open with nobody taking its bytes.
      CrashReport::Report("onRead", error.what());
      LogSys(std::string("[LogSys] onRead exception: ") + error.what());
      connection->onDisconnected(error.what());
      return;
    }
    // Checked after the bytes were taken in, so the total can pass the cap by up to one read:
    // 8388608 waiting bytes still read on, and the next read may add 524288.
    if (waiting > kReceiveCap) {
      readPaused = true;  // the main thread resumes reading once it has parsed
      return;
    }
    startRead();
  }

  // Any thread.
  void resumeReading() {
    // The exchange lets just one caller see true, so a pause is answered by a single new read.
    if (readPaused.exchange(false))
      asio::post(socket.get_executor(), [self = shared_from_this()] { self->startRead(); });
  }

  void armKeepAlive() {
    if (socketClosed) return;
    // The timer is armed again after each tick and runs at a fixed pace; sending a frame does not
    // restart it.
    keepAlive.expires_after(std::chrono::milliseconds(keepAliveDelay));
    keepAlive.async_wait([self = shared_from_this()](const asio::error_code& error) {
      if (error || self->socketClosed) return;
      if (const std::shared_ptr<CRMIConnection> connection = self->owner.lock())
        connection->onKeepAliveTick();
      self->armKeepAlive();
    });
  }

  // Any thread. With drain, frames already handed over still leave first (for at most kLinger).
  void requestClose(bool drain) {
    {
      const std::lock_guard lock(outputLock);
      open = false;
      // The first request decides whether to drain; a later one changes nothing.
      if (closing) return;
      closing = true;
      drainBeforeClose = drain;
    }
    asio::post(socket.get_executor(), [self = shared_from_this()] { self->finishClose(); });
  }

  void finishClose() {
    bool wait;
    {
      const std::lock_guard lock(outputLock);
      // With no write scheduled there is nothing to wait for. Otherwise onWritten closes the
      // socket once the queue is empty, and the linger timer closes it if that takes longer than
      // kLinger.
      wait = drainBeforeClose && writeScheduled;
    }
    if (!wait) {
      closeSocket();
      return;
    }
    linger.expires_after(kLinger);
    linger.async_wait([self = shared_from_this()](const asio::error_code& error) {
      if (!error) self->closeSocket();
    });
  }

  void closeSocket() {
    // Several paths end here, so repeated calls must do nothing. Cancelling the timers completes
    // their waits with an error, which makes the handlers return and let go of the Link.
    if (socketClosed) return;
    socketClosed = true;
    keepAlive.cancel();
    linger.cancel();
    asio::error_code error;
    socket.shutdown(tcp::socket::shutdown_send, error);  // our last bytes go before the end of stream
    if (socket.close(error)) LogSys("[LogSys] onDisconnected, GetStream close " + error.message());
  }
};

CRMIConnection::CRMIConnection(std::shared_ptr<IProtocol> protocol,
                               std::shared_ptr<IProtocol> prepareProtocol, int processMessageType)
    : _prepareProtocol(std::move(prepareProtocol)),
      _protocol(std::move(protocol)),
      _processMessageType(processMessageType) {}

CRMIConnection::~CRMIConnection() {
  // Frames still queued are not waited for here, unless an earlier close already asked to drain,
  // since the first request stands.
  if (_link) _link->requestClose(false);
}

std::shared_ptr<CSession> CRMIConnection::getSession() const {
  const std::lock_guard lock(_lockObj);
  return _session.lock();
}

void CRMIConnection::setSession(const std::shared_ptr<CSession>& session) {
  const std::lock_guard lock(_lockObj);
  _session = session;
}

void CRMIConnection::setCommunicator(const std::shared_ptr<CCommunicator>& communicator) {
  const std::lock_guard lock(_lockObj);
  _communicator = communicator;
}

std::shared_ptr<CCommunicator> CRMIConnection::communicator() const {
  const std::lock_guard lock(_lockObj);
  return _communicator.lock();
}

std::string CRMIConnection::getEndPointName() const {
  const std::lock_guard lock(_lockObj);
  return _endPointName;
}

void CRMIConnection::connect(const std::string& host, int port) {
  asio::io_context& io = NetService::instance().context();
  asio::error_code error;
  asio::ip::address address = asio::ip::make_address(host, error);
  // A numeric address needs no lookup. For a name, the first result supplies the address and the
  // port comes from the caller.
  if (error) {
    tcp::resolver resolver(io);
    const tcp::resolver::results_type results = resolver.resolve(host, "", error);
    if (error || results.empty()) throw Error("[Log] can not find ip {}", host);
    address = results.begin()->endpoint().address();
  }
  // The caller must have checked the range: CCommunicator::connect admits 0 to 65535, while 70000
  // would wrap to 4464 here.
  const tcp::endpoint endpoint(address, uint16_t(port));

  const std::lock_guard lock(_lockObj);
  // _link is never reset, so one object serves one connect only.
  if (_link) throw Error("the connection to {} has been used already", _endPointName);
  std::ostringstream name;
  name << endpoint;
  _endPointName = name.str();
  // The Link copies _delay now. A later setKeepAliveDelay changes the silence limit but not the
  // pace of the timer.
  _link = std::make_shared<Link>(io, weak_from_this(), _delay);
  _link->endpoint = endpoint;
  asio::post(io, [link = _link] { link->startConnect(); });
  // Still under _lockObj, which onConnected also takes, so this true cannot overwrite the false
  // set when a quick connect completes.
  if (const std::shared_ptr<CCommunicator> owner = _communicator.lock()) owner->setConnecting(true);
}

void CRMIConnection::onConnected(const std::shared_ptr<Link>& link, bool succeeded,
                                 const std::string& error) {
  try {
    const std::lock_guard lock(_lockObj);
    const std::shared_ptr<CCommunicator> owner = _communicator.lock();
    const std::shared_ptr<CSession> session = _session.lock();
    if (!succeeded) {
      // A client that gave up gets no error event.
      if (_abandoned) return;
      if (owner && owner->getConnectionEvent() && session)
        session->addSessionEvent(ESessionEventType::ESessionEventError);
      LogSys("[LogSys] connect server failed: " + _endPointName);
      core::Logger::Log("[Log] connect error: " + error);
      return;
    }
    if (_abandoned || !session) {
      // Nobody wants this connection any more: no keep-alive, no events.
      link->closeSocket();
      return;
    }
    asio::error_code ignored;
    link->socket.set_option(tcp::no_delay(true), ignored);
    // The session gets its connection before the connect event is queued, so whoever handles the
    // event finds it in place.
    session->setConnection(shared_from_this());
    if (owner && owner->getConnectionEvent())
      session->addSessionEvent(ESessionEventType::ESessionEventConnect);
    link->armKeepAlive();
    if (owner) {
      // The flags are set before reading starts, because onDisconnected ignores a connection that
      // is not flagged as connected.
      owner->setConnecting(false);
      owner->setConnected(true);
    }
    link->startRead();
    LogSys("[LogSys] success connect to : " + _endPointName);
  } catch (const std::exception& ex) {
    CrashReport::Report("connect", ex.what());
    LogSys(std::string("[LogSys] connect sever exception:") + ex.what());
  }
}

void CRMIConnection::onKeepAliveTick() {
  const std::shared_ptr<CSession> session = getSession();
  const std::shared_ptr<CCommunicator> owner = communicator();
  if (!session || !owner || !owner->isConnected()) return;
  // Silence is checked only on ticks, so a keep-alive can leave later than the delay. With 10 s
  // ticks and a last frame 1 s after a tick, the next tick sees 9 s and sends nothing; the one
  // after sees 19 s and sends.
  const auto silence = Clock::duration(Now() - _lastFlushDt.load());
  if (silence > std::chrono::milliseconds(_delay)) session->getKeepActivePrx().keepActive_async(nullptr, 0);
}

int CRMIConnection::send(std::span<const uint8_t> packet) {
  return _protocol->sendDataEncrypt(packet, this) ? 1 : 0;
}

int CRMIConnection::sendData(std::span<const uint8_t> buffer) {
  _lastFlushDt = Now();
  std::shared_ptr<Link> link;
  {
    const std::lock_guard lock(_lockObj);
    link = _link;
  }
  // Zero means that the frame was queued, not that it was written. A write that fails later shows
  // up in onWritten.
  if (link && link->enqueue(buffer)) return 0;
  const std::string reason = link ? "the connection is closed" : "[Log] tcp client not init";
  CrashReport::Report("sendData", reason);
  LogSys("[LogSys] sendData fail: " + reason);
  onDisconnected("[Log] sendData error");
  return -1;
}

void CRMIConnection::flush() { _protocol->flush(this); }

void CRMIConnection::flush(std::chrono::steady_clock::time_point dt) {
  const auto since = dt.time_since_epoch() - Clock::duration(_lastFlushDt.load());
  // The comparison is strict: with an interval of 50 ms, a time 50 ms after the last frame does
  // not flush, but 51 ms does. With 0, any later time flushes.
  if (std::chrono::duration<double, std::milli>(since).count() > _flushInterval) flush();
}

void CRMIConnection::activeHandleData() {
  const std::shared_ptr<CRMIConnection> self = shared_from_this();  // handlers may abandon the session
  const std::shared_ptr<CSession> session = getSession();
  int result;
  try {
    result = _protocol->handleData(this, this, nullptr);
  } catch (const std::exception& error) {
    // Closing as the client sets _closedByClient, so handleDataLeftAtClose discards the bad data
    // instead of parsing it a second time.
    onDisconnected(error.what(), true);
    throw;
  }
  if (result == -1) {
    onDisconnected("[Log] protocol handle data error", true);
    throw CException("[Log] protocol handle data error", ExceptionCodeBase);
  }
  std::shared_ptr<Link> link;
  {
    const std::lock_guard lock(_lockObj);
    link = _link;
  }
  // Reached only after a successful parse, when the received bytes have been worked through and a
  // paused socket may read again.
  if (link) link->resumeReading();
}

void CRMIConnection::handleDataLeftAtClose() {
  const std::shared_ptr<CRMIConnection> self = shared_from_this();
  // Errors are only logged, because the connection is already closed. Whatever remains, such as an
  // incomplete frame, is discarded in either case.
  if (!_closedByClient) {
    try {
      if (_protocol->handleData(this, this, nullptr) == -1)
        LogSys("[LogSys] protocol handle data error at close");
    } catch (const std::exception& error) {
      LogSys(std::string("[LogSys] handle data at close exception: ") + error.what());
    }
  }
  _protocol->discardReceived();
}

bool CRMIConnection::handlePacket(std::span<const uint8_t> packet, IBusinessHandler*) {
  // The stream, message block and reply are members reused for each packet, so packets must be
  // handled one at a time.
  _istream.InitWithData(packet);
  _istream.prepareToRead();
  ERMIMessageType type;
  CRMiDefine::__read(_istream, type);
  const std::shared_ptr<CSession> session = getSession();
  switch (type) {
    case ERMIMessageType::MessageTypeMQ: {
      _mb.Clear();
      _mb.__readHead(_istream);
      if (session) _mb.head().channelId = session->getChannelId();
      // The prepare handler decides: -1 fails the packet, 1 means it is fully dealt with, and
      // other results go on to the message queue.
      if (_prepareCommandHandler) {
        _mqContext._connection = shared_from_this();
        _mqContext._session = session;
        const int prepared = _prepareCommandHandler->prepareMesssage(_mqContext, _mb, _istream);
        _mqContext = {};
        if (prepared == -1) return false;
        if (prepared == 1) return true;
      }
      _istream.setUseBitMark(true);
      // A handler that raises loses its own message only; the packet still counts as handled.
      try {
        CBigMessageQueue::instance().sendMessage(&_mb, _istream);
      } catch (const std::exception& error) {
        CrashReport::Report("MessageTypeMQ", error.what());
        LogSys(std::string("[LogSys] MessageTypeMQ, sendMessage exception: ") + error.what());
      }
      return true;
    }
    case ERMIMessageType::MessageTypeCallRet: {
      _rmiReturn.__read(_istream);
      if (_rmiReturn.messageId <= 0) return true;
      if (!session) return false;
      _callRetContext = {shared_from_this(), session, _rmiReturn.dispatchStatus, _rmiReturn.messageId,
                         ERMIMessageType::MessageTypeCallRet};
      std::shared_ptr<CRMIObjectBind> record;
      // A reply with no matching record is ignored. A matching one is deleted even if its callback
      // raised.
      if (CIncomming::prepareIncomming(session, _rmiReturn.messageId, record)) {
        try {
          record->__back(_callRetContext, _istream);
        } catch (const std::exception& error) {
          CrashReport::Report("MessageTypeCallRet", error.what());
          LogSys(std::string("[LogSys] MessageTypeCallRet, back exception: ") + error.what());
        }
        CRMIObjectBind::Delete(std::move(record));
      }
      _callRetContext = {};
      return true;
    }
    default:
      return true;  // calls and redirects from a server are not served here
  }
}

void CRMIConnection::close() { onDisconnected("abandon", true); }

void CRMIConnection::onDisconnected(const std::string& reason, bool byClient) {
  const std::lock_guard lock(_lockObj);
  // Set before the early returns, so a connect still under way closes itself when it completes.
  if (byClient) _abandoned = true;
  const std::shared_ptr<CSession> session = _session.lock();
  const std::shared_ptr<CCommunicator> owner = _communicator.lock();
  // The first effective call clears the connected flag, so a second one stops here and the close
  // event is queued once.
  if (!session || !owner || !owner->isConnected()) {
    LogSys("[LogSys] onDisconnected, connection not connected, " + reason);
    return;
  }
  if (!_link) {
    LogSys("[LogSys] onDisconnected, tcp client not init");
    return;
  }
  if (byClient) _closedByClient = true;
  // A client close lets queued frames leave first; after a failure they are not waited for. The
  // request only posts work, so the socket is not touched under this lock.
  _link->requestClose(byClient);
  session->clearConnection();
  owner->setConnecting(false);
  owner->setConnected(false);
  if (owner->getConnectionEvent()) session->addSessionEvent(ESessionEventType::ESessionEventClose);
  LogSys("[LogSys] on close connect: " + reason);
}

}  // namespace ormo::net
