// A game server at the byte level, for tests of the network engine over real TCP on loopback. It frames,
// batches and (optionally) encrypts with code of its own, not the engine's, so that a shared mistake
// cannot pass unseen. One thread serves every connection; tests talk to it through the methods below.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace ormo::test {

// One call as the server received it.
struct WireCall {
  int connection = 0;
  int32_t messageId = 0;
  uint8_t callModel = 0;
  int16_t rmiIdentity = 0;
  std::vector<uint8_t> packet;  // the whole packet: flag count, flags, data
};

class WireServer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WireServer(bool encrypted = false);
  ~WireServer();
  WireServer(const WireServer&) = delete;
  WireServer& operator=(const WireServer&) = delete;

  int port() const { return port_; }
  std::string url() const { return "127.0.0.1:" + std::to_string(port_); }

  // Runs on the server thread for every call received; may send.
  void OnCall(std::function<void(const WireCall&)> handler);

  // Waits until the predicate over the server's state holds; false after the timeout.
  bool WaitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));
  bool WaitForCalls(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  std::vector<WireCall> Calls();
  // Every packet received, calls and others, in order.
  std::vector<std::vector<uint8_t>> Packets();
  int FramesReceived();
  int Connections();
  // Whether the client's side of the connection has ended.
  bool PeerClosed(int connection);

  // Sends raw bytes, optionally in pieces of `piece` bytes with a pause between them.
  void SendRaw(int connection, std::vector<uint8_t> bytes, size_t piece = 0,
               std::chrono::milliseconds pause = std::chrono::milliseconds(0));
  // Frames (and encrypts, when the server does) a batch of the packets and sends it.
  void SendPackets(int connection, const std::vector<std::vector<uint8_t>>& packets);
  std::vector<uint8_t> Frame(const std::vector<std::vector<uint8_t>>& packets) const;
  // Closes the server's side of a connection once what was sent before has gone.
  void Close(int connection);

  // Packets, built byte by byte.
  static std::vector<uint8_t> Reply(int32_t messageId, uint8_t status,
                                    std::span<const uint8_t> flagsAndResults = {});
  static std::vector<uint8_t> ReplyInt(int32_t messageId, int32_t value);
  static std::vector<uint8_t> ReplyError(int32_t messageId, const std::string& text, int32_t code);

 private:
  struct Connection;
  void Accepted(int connection);
  void Run();
  void Receive(Connection& connection, int index);
  void Parse(Connection& connection, int index);

  bool encrypted_;
  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::vector<WireCall> calls_;
  std::vector<std::vector<uint8_t>> packets_;
  int frames_ = 0;
  std::function<void(const WireCall&)> onCall_;
  bool stop_ = false;
  std::thread thread_;
};

// A port on loopback where nothing listens.
int UnusedPort();

}  // namespace ormo::test
