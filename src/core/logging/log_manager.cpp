/*
 * Carries engine log records from whichever thread logs them to a TCP server, through two queues.
 * PlatformLogHandler puts a record in the node queue, NewUpdate takes out one per call and passes
 * its wire form to SendData, and the connection's writer thread sends it from the Outbox.
 * StartService connects on a separate thread; success starts the writer and schedules the
 * handler's registration, while failure sets readyTry so that NewUpdate tries again. clientLock_
 * covers the socket, outbox and attempt number, queueLock_ the node queue and its pool. An Outbox
 * lock may be taken inside clientLock_, not the other way round.
 */
#include "core/logging/log_manager.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/config/config_manager.h"
#include "core/timing/coroutine_manager.h"
#include "core/timing/timer_manager.h"

namespace ormo::core {
namespace {

constexpr const char* kTypeNames[] = {"Error", "Assert", "Warning", "Log", "Exception"};

// The stream's own troubles go to standard output: the log would feed them back into the stream.
template <class... Args>
void Print(fmt::format_string<Args...> format, Args&&... args) {
  fmt::print(stdout, "{}\n", fmt::format(format, std::forward<Args>(args)...));
  std::fflush(stdout);
}

}  // namespace

LogManager::LogManager() : logNodePool_(kPoolSize) {}

// Connector threads call back into this object, so they are joined before its members go. Destroy
// comes first: it raises attempt_, which makes a connect that completes late close its own socket
// instead of installing it.
LogManager::~LogManager() {
  Destroy();
  JoinConnectors();
}

void LogManager::Init() {
  (void)ConfigManager::ShowLog();  // the configuration may ask for the stream; this client keeps it off
  showLog = false;
}

// A type outside 0 to 4 is sent as "Log", which keeps the index inside kTypeNames. The stack
// follows the message with no separator: type 2 with log "a" and stack "b" gives
// "[[--Warning--]]=ab".
std::string LogManager::WireRecord(const LogNode& node) {
  const int type = node.type >= 0 && node.type <= 4 ? node.type : 3;
  return fmt::format("[[--{}--]]={}{}", kTypeNames[type], node.log, node.stack);
}

int LogManager::QueueCount() {
  const std::lock_guard lock(queueLock_);
  return static_cast<int>(logQueue_.size());
}

void LogManager::PlatformLogHandler(std::string logString, std::string stackTrace, int type) {
  if (!showLog) return;
  const std::lock_guard lock(queueLock_);
  // The pool has no lock of its own here, so New and Delete both run under queueLock_.
  std::unique_ptr<LogNode> node = logNodePool_.New();
  node->log = std::move(logString);
  node->stack = std::move(stackTrace);
  node->type = type;
  logQueue_.push_back(std::move(node));
}

void LogManager::NewUpdate() {
  if (!showLog) return;
  if (conected) {
    std::string record;
    {
      const std::lock_guard lock(queueLock_);
      if (logQueue_.empty()) return;
      std::unique_ptr<LogNode> node = std::move(logQueue_.front());
      logQueue_.pop_front();
      record = WireRecord(*node);
      logNodePool_.Delete(std::move(node));
    }
    try {
      // Checked again because a connector thread may have changed conected since the test above;
      // the record already taken from the queue then goes to standard output.
      if (conected) {
        SendData(record);
      } else {
        Print("{}", record);
      }
    } catch (const std::exception& error) {
      Print("NewUpdate sendData fail: {}", error.what());
    }
    return;
  }
  if (readyTry && tryCount < kMaxTries) {
    // Cleared before the attempt starts, so later frames do not start a second one while it runs.
    // OnConnected sets it again on failure, which allows up to kMaxTries retries in a row; a
    // success resets the count.
    readyTry = false;
    ++tryCount;
    CoroutineManager::Instance().EnqueueAction(StartService(host_, port_));
  }
}

engine::Routine LogManager::StartService(std::string host0, int port0) { return Connect(this, host0, port0); }

engine::Routine LogManager::Connect(LogManager* self, std::string host0, int port0) {
  co_await engine::Seconds(kWaitSeconds);
  self->host_ = host0;
  self->port_ = port0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port0));
  const bool numeric = ::inet_pton(AF_INET, host0.c_str(), &address.sin_addr) == 1;
  // A host that is not a dotted IPv4 address gets no socket. The -1 still goes through the
  // connector thread, so it ends in the same failure path as a refused connection.
  const int client = numeric ? ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
  const std::lock_guard lock(self->clientLock_);
  self->CloseSocket();
  const std::uint64_t attempt = ++self->attempt_;
  // Joins just the threads that have set done, their last step. Joining one still on its way to
  // OnConnected would deadlock, since it needs the clientLock_ held here.
  std::erase_if(self->connectors_, [](Connector& connector) {
    if (!*connector.done) return false;
    connector.thread.join();
    return true;
  });
  Connector connector;
  connector.thread = std::thread([self, client, address, attempt, done = connector.done] {
    const bool connected =
        client >= 0 && ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    self->OnConnected(client, connected, attempt);
    *done = true;
  });
  self->connectors_.push_back(std::move(connector));
}

void LogManager::OnConnected(int socket, bool connected, std::uint64_t attempt) {
  {
    const std::lock_guard lock(clientLock_);
    if (attempt != attempt_) {  // a newer attempt, or the manager's end, replaced this one
      if (socket >= 0) ::close(socket);
      return;
    }
    if (connected) {
      client_ = socket;
      StartWriter(socket);
    } else if (socket >= 0) {
      ::close(socket);
    }
  }
  conected = connected;
  if (connected) {
    readyTry = false;
    tryCount = 0;
    // This runs on the connector thread, so the registration is left to a timer instead of being
    // done here.
    TimerManager::AddTimer(static_cast<float>(kWaitSeconds), 0, 1, [this] { RegisterHandler(); });
  } else {
    Print("connect server failed");
    readyTry = true;
  }
}

void LogManager::RegisterHandler() {
  if (handler_) return;  // a reconnect keeps the one registration
  handler_ = [this](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    PlatformLogHandler(condition, stackTrace, static_cast<int>(type));
  };
  RegisterThreaded(handler_);
}

void LogManager::RegisterThreaded(engine::Application::LogHandler callback) {
  engine::Application::AddLogListener(std::move(callback));
}

void LogManager::UnRegisterThreaded(const engine::Application::LogHandler& callback) {
  engine::Application::RemoveLogListener(callback);
}

int LogManager::SendData(const std::string& buffer) {
  // The shared pointer is copied under clientLock_ and used after its release, so the Outbox stays
  // valid even if StopWriter drops it meanwhile. A 0 means queued, not sent: a failure while
  // sending shows up in a later call.
  std::shared_ptr<Outbox> outbox;
  {
    const std::lock_guard lock(clientLock_);
    outbox = outbox_;
  }
  std::string failure = "not connected";
  if (outbox) {
    const std::lock_guard lock(outbox->lock);
    if (!outbox->failure) {
      outbox->buffers.push_back(buffer);
      outbox->wake.notify_one();
      return 0;
    }
    failure = *outbox->failure;
  }
  Print("sendData fail: {}", failure);
  OnDisconnected();
  return -1;
}

void LogManager::Write(int socket, Outbox& outbox) {
  std::unique_lock lock(outbox.lock);
  for (;;) {
    outbox.wake.wait(lock, [&] { return outbox.stop || !outbox.buffers.empty(); });
    if (outbox.stop) return;
    const std::string buffer = std::move(outbox.buffers.front());
    outbox.buffers.pop_front();
    // Unlocked while sending, so SendData can go on queueing however long the server takes.
    lock.unlock();
    std::size_t sent = 0;
    int error = 0;
    while (sent < buffer.size()) {
      // send may accept part of the buffer: if 4 of 10 bytes go out, the next pass offers the
      // other 6. MSG_NOSIGNAL turns a closed peer into an EPIPE error, where the default SIGPIPE
      // would end the process.
      const ssize_t result = ::send(socket, buffer.data() + sent, buffer.size() - sent, MSG_NOSIGNAL);
      if (result < 0 && errno == EINTR) continue;
      if (result <= 0) {
        error = result < 0 ? errno : EPIPE;
        break;
      }
      sent += static_cast<std::size_t>(result);
    }
    lock.lock();
    if (error != 0) {
      outbox.failure = std::strerror(error);
      outbox.buffers.clear();
      return;
    }
  }
}

// Under clientLock_.
void LogManager::StartWriter(int socket) {
  outbox_ = std::make_shared<Outbox>();
  outbox_->writer = std::thread([socket, outbox = outbox_] { Write(socket, *outbox); });
}

// Under clientLock_, after the socket was shut down, so that a send in progress returns.
void LogManager::StopWriter() {
  if (!outbox_) return;
  {
    const std::lock_guard lock(outbox_->lock);
    outbox_->stop = true;
  }
  outbox_->wake.notify_one();
  outbox_->writer.join();
  outbox_ = nullptr;
}

void LogManager::OnDisconnected() {
  conected = false;
  CoroutineManager::Instance().EnqueueAction(StartService(host_, port_));
}

void LogManager::CloseSocket() {
  // The order matters. shutdown makes a blocked send return so that the join in StopWriter can
  // finish, and close waits until the writer is gone, or the descriptor number could be reused
  // while it still sends.
  if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
  StopWriter();
  if (client_ >= 0) ::close(client_);
  client_ = -1;
}

void LogManager::Destroy() {
  if (handler_) UnRegisterThreaded(handler_);
  handler_ = nullptr;
  const std::lock_guard lock(clientLock_);
  ++attempt_;
  CloseSocket();
  conected = false;
}

void LogManager::JoinConnectors() {
  std::vector<Connector> connectors;
  {
    // The list is swapped out and joined without the lock, because a connector thread needs
    // clientLock_ in OnConnected before it can end.
    const std::lock_guard lock(clientLock_);
    connectors.swap(connectors_);
  }
  for (Connector& connector : connectors) connector.thread.join();
}

}  // namespace ormo::core
