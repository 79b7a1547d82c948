// Streams the engine's log records to a log server over TCP, one record a frame, as "[[--Type--]]=message"
// back to back with nothing between them.
//
// The stream is switched off in this client: Init turns it off whatever the configuration says, and only
// code that sets showLog and starts StartService turns it on. Records are queued by whatever thread logs;
// the connection completes on a thread of its own and hands its main-thread work to a frame timer, and each
// connection's writer sends on its own thread; the rest runs on the main thread. Its own failures go to
// standard output, never to the log it streams.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/containers/object_pool.h"
#include "core/manager.h"
#include "engine/device/application.h"
#include "engine/routine/routine.h"

namespace ormo::core {

// One record: the message, its stack text and the engine's log type (0 error, 1 assert, 2 warning, 3 log,
// 4 exception).
struct LogNode {
  std::string log;
  std::string stack;
  int type = 3;
};

class LogManager : public BaseManager<LogManager> {
 public:
  static constexpr int kMaxTries = 200;
  static constexpr int kPoolSize = 256;
  static constexpr double kWaitSeconds = 0.1;

  LogManager();
  LogManager(const LogManager&) = delete;
  LogManager& operator=(const LogManager&) = delete;
  ~LogManager() override;

  void Init() override;
  void NewUpdate() override;
  void Restart() override {}
  void Destroy() override;

  // Waits 0.1 s, then connects to host0 (a numeric address) and port0.
  engine::Routine StartService(std::string host0, int port0);
  // Queues a record while the stream is on. Any thread.
  void PlatformLogHandler(std::string logString, std::string stackTrace, int type);
  // Hands the whole buffer to the connection's writer, which sends it on a thread of its own, and answers 0
  // at once; -1 when there is no connection or an earlier send failed, which also starts a reconnect.
  int SendData(const std::string& buffer);

  // Adds or removes a handler on the engine's threaded log event, which any thread that logs may run.
  static void RegisterThreaded(engine::Application::LogHandler callback);
  static void UnRegisterThreaded(const engine::Application::LogHandler& callback);

  // The wire form of one record.
  static std::string WireRecord(const LogNode& node);

  std::atomic<bool> showLog = false;
  std::atomic<bool> conected = false;
  std::atomic<bool> readyTry = false;
  std::atomic<int> tryCount = 0;

  int QueueCount();

 private:
  static engine::Routine Connect(LogManager* self, std::string host0, int port0);
  void OnConnected(int socket, bool connected, std::uint64_t attempt);
  void OnDisconnected();
  void RegisterHandler();
  void CloseSocket();
  void JoinConnectors();

  ObjectPool<LogNode> logNodePool_;
  std::deque<std::unique_ptr<LogNode>> logQueue_;
  std::mutex queueLock_;

  // What one connection has yet to send, written by a thread of its own so that a slow server never holds
  // the main thread. A failed send ends the writer and is reported by the next SendData.
  struct Outbox {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::string> buffers;
    bool stop = false;
    std::optional<std::string> failure;
    std::thread writer;
  };
  static void Write(int socket, Outbox& outbox);
  void StartWriter(int socket);
  void StopWriter();

  std::mutex clientLock_;  // the socket, its writer and the connect threads
  int client_ = -1;
  std::shared_ptr<Outbox> outbox_;
  std::uint64_t attempt_ = 0;  // the latest connect; older completions are dropped
  struct Connector {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  };
  std::vector<Connector> connectors_;

  std::string host_;
  int port_ = 0;
  engine::Application::LogHandler handler_;  // on the threaded log event, once registered
};

}  // namespace ormo::core
