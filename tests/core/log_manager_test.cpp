#include "core/logging/log_manager.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/logger.h"
#include "core/timing/coroutine_manager.h"
#include "core/timing/timer_manager.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace ormo::core {
namespace {

using ::testing::HasSubstr;

class QueueHost : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("LogManagerTestHost");
    type.Base(engine::of<engine::Component>);
  }
};

// A loopback listener that keeps what one client sends.
class LogServer {
 public:
  LogServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      const int client = client_ = ::accept(listener_, nullptr, nullptr);
      char buffer[4096];
      for (ssize_t got; client >= 0 && (got = ::recv(client, buffer, sizeof buffer, 0)) > 0;) {
        const std::lock_guard lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(got));
      }
      if (client >= 0) ::close(client);
    });
  }
  ~LogServer() {
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::string received() {
    const std::lock_guard lock(mutex_);
    return received_;
  }
  int port = 0;

 private:
  int listener_ = -1;
  std::atomic<int> client_ = -1;
  std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

class LogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    engine::Log::SetEnabled(false);
    host = engine::SceneObject::Create("Loader")->AddComponent<QueueHost>();
    CoroutineManager::SetOwnerSource([this]() -> engine::Component* { return host; });
    CoroutineManager::Instance();
    TimerManager::Instance();
  }
  void TearDown() override {
    engine::World::Clear();
    ResetGlobals();
    engine::Log::SetEnabled(true);
  }
  // One frame of the client: the engine, then the two managers as the app driver drives them.
  static void Frame() {
    engine::World::RunFrame(0.05);
    TimerManager::Instance().NewUpdate();
    LogManager::Instance().NewUpdate();
  }

  QueueHost* host = nullptr;
};

TEST_F(LogManagerTest, StaysOffAsConfigured) {
  LogManager& manager = LogManager::Instance();
  for (int i = 0; i < 1000; ++i) engine::Log::Info("line {}", i);
  Frame();
  EXPECT_FALSE(manager.showLog);
  EXPECT_EQ(manager.QueueCount(), 0);
  EXPECT_FALSE(manager.conected);
}

TEST_F(LogManagerTest, StreamsOneRecordAFrameToARealSocket) {
  LogServer server;
  LogManager& manager = LogManager::Instance();
  manager.showLog = true;
  CoroutineManager::Instance().EnqueueAction(manager.StartService("127.0.0.1", server.port));
  for (int i = 0; i < 100 && !manager.conected; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(manager.conected);
  for (int i = 0; i < 5; ++i) Frame();  // the handler registers 0.1 s after connecting

  engine::Log::Info("first");
  engine::Log::Warning("second");
  Logger::LogError("third", false, false);
  EXPECT_EQ(manager.QueueCount(), 3);
  Frame();
  EXPECT_EQ(manager.QueueCount(), 2) << "one record a frame";
  Frame();
  Frame();
  for (int i = 0; i < 100 && server.received().size() < 60; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // An error record carries its stack right after the message.
  EXPECT_THAT(server.received(),
              testing::StartsWith("[[--Log--]]=first[[--Warning--]]=second[[--Error--]]=third"));
  EXPECT_THAT(server.received(), HasSubstr("Logger::LogError"));
}

TEST_F(LogManagerTest, AServerThatReadsNothingNeverHoldsTheMainThreadAndItsEndIsReported) {
  // A listener that never accepts: the connection completes in its backlog and nothing is ever read.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

  LogManager& manager = LogManager::Instance();
  manager.showLog = true;
  CoroutineManager::Instance().EnqueueAction(manager.StartService("127.0.0.1", ntohs(address.sin_port)));
  for (int i = 0; i < 100 && !manager.conected; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(manager.conected);
  // Far more than the socket's buffers hold: a send on the main thread would wait for good.
  const std::string record(8 << 20, 'x');
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager.SendData(record), 0);

  ::close(listener);  // the waiting connection is reset
  int answer = 0;
  for (int i = 0; i < 300 && answer == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    answer = manager.SendData("after");
  }
  EXPECT_EQ(answer, -1) << "the writer's failure reaches the next send";
  EXPECT_FALSE(manager.conected);
}

TEST_F(LogManagerTest, GivesUpAfterTwoHundredFailedTries) {
  int port = 0;
  {
    LogServer closed;  // a port that nothing listens on once this ends
    port = closed.port;
  }
  LogManager& manager = LogManager::Instance();
  manager.showLog = true;
  CoroutineManager::Instance().EnqueueAction(manager.StartService("127.0.0.1", port));
  for (int i = 0; i < 3000 && !(manager.tryCount == LogManager::kMaxTries && manager.readyTry); ++i) {
    Frame();
    if (manager.readyTry == false) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(manager.tryCount, LogManager::kMaxTries);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(manager.tryCount, LogManager::kMaxTries);
  EXPECT_FALSE(manager.conected);
}

TEST_F(LogManagerTest, WireRecordJoinsMessageAndStack) {
  EXPECT_EQ(LogManager::WireRecord({"plain", "", 3}), "[[--Log--]]=plain");
  EXPECT_EQ(LogManager::WireRecord({"boom", "at f\n", 4}), "[[--Exception--]]=boomat f\n");
  EXPECT_EQ(LogManager::WireRecord({"odd", "", 9}), "[[--Log--]]=odd");
}

}  // namespace
}  // namespace ormo::core
