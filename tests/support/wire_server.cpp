/*
 * Plays the server's side of the wire protocol on a loopback port. A single thread accepts,
 * receives, cuts the bytes into frames and packets, records them and runs the call handler; it
 * also sends what is queued. Other threads only queue bytes or set flags under mutex_, then write
 * to the wake pipe so that poll returns at once. Connections are numbered from 0 in the order of
 * accepting and never removed, so an index stays valid for the server's life.
 */
#include "tests/support/wire_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "engine/base/error.h"
#include "net/cipher/des3.h"

namespace ormo::test {
namespace {

// The same key serves both directions, in Parse and in Frame. The digits fill 20 of its 24 bytes
// and the last four stay zero.
std::vector<uint8_t> WireKey() {
  std::vector<uint8_t> key(24, 0);
  const std::string_view digits = "40982236617405518820";
  std::memcpy(key.data(), digits.data(), digits.size());
  return key;
}

// Lowest byte first: 258 is written as 02 01 00 00. GetU32 reads the same order.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// Sizes up to 254 take one byte. From 255 on, the byte FF announces four more: 300 becomes FF 2C
// 01 00 00.
void PutSize(std::vector<uint8_t>& out, size_t size) {
  if (size < 255) {
    out.push_back(uint8_t(size));
  } else {
    out.push_back(0xFF);
    PutU32(out, uint32_t(size));
  }
}

uint32_t GetU32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

// One accepted client. received holds bytes that don't make a whole frame yet, and outgoing those
// that the socket hasn't taken yet. socket becomes -1 once this side has closed it, while the
// entry stays in the list.
struct WireServer::Connection {
  int socket = -1;
  std::vector<uint8_t> received;
  std::vector<uint8_t> outgoing;
  bool closeWhenSent = false;
  bool peerClosed = false;
};

WireServer::WireServer(bool encrypted) : encrypted_(encrypted) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // The port was left at 0, so the system picks a free one, which getsockname reads back below.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0) {
    throw Error("the test server cannot listen: {}", std::strerror(errno));
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  if (::pipe(wake_) != 0) throw Error("no pipe for the test server");
  // Started last, because Run uses the listener and the wake pipe from its first round.
  thread_ = std::thread([this] { Run(); });
}

WireServer::~WireServer() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  const char byte = 0;
  (void)!::write(wake_[1], &byte, 1);
  // The thread must have ended before the sockets and the pipe it polls are closed. A handler
  // still running is waited for, and bytes still queued are dropped.
  thread_.join();
  for (auto& connection : connections_) {
    if (connection->socket >= 0) ::close(connection->socket);
  }
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void WireServer::OnCall(std::function<void(const WireCall&)> handler) {
  const std::lock_guard lock(mutex_);
  onCall_ = std::move(handler);
}

void WireServer::Run() {
  for (;;) {
    // Rebuilt each round: the listener is entry 0, the wake pipe entry 1, and connection n entry n
    // + 2. A closed connection's socket of -1 keeps its place, as poll skips negative descriptors.
    std::vector<pollfd> polls = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    {
      const std::lock_guard lock(mutex_);
      if (stop_) return;
      for (auto& connection : connections_) {
        // A socket whose peer has closed stays readable for good, so asking for POLLIN again would
        // make poll return at once in every round.
        short events = connection->peerClosed ? 0 : POLLIN;
        if (!connection->outgoing.empty()) events |= POLLOUT;
        polls.push_back({connection->socket, events, 0});
      }
    }
    ::poll(polls.data(), polls.size(), 20);
    // Empties the pipe, or poll would keep reporting it. Several wake-ups may be taken in one
    // read, since each round looks at all the connections anyway.
    if (polls[1].revents & POLLIN) {
      char drain[64];
      (void)!::read(wake_[0], drain, sizeof drain);
    }
    // Held for the rest of the round, except while Parse runs the handler.
    std::unique_lock lock(mutex_);
    if (polls[0].revents & POLLIN) {
      const int accepted = ::accept(listener_, nullptr, nullptr);
      if (accepted >= 0) {
        auto connection = std::make_unique<Connection>();
        connection->socket = accepted;
        connections_.push_back(std::move(connection));
        changed_.notify_all();
      }
    }
    // polls was built before the accept above, so a connection just added has no entry yet and is
    // first served in the next round.
    for (size_t i = 2; i < polls.size(); ++i) {
      Connection& connection = *connections_[i - 2];
      if (connection.socket < 0) continue;
      if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) Receive(connection, int(i - 2));
      if (!connection.outgoing.empty() && (polls[i].revents & POLLOUT)) {
        // send may take only part of the bytes; the rest waits for the next POLLOUT. MSG_NOSIGNAL
        // turns a vanished peer into an error instead of a signal that would end the test program.
        const ssize_t sent =
            ::send(connection.socket, connection.outgoing.data(), connection.outgoing.size(), MSG_NOSIGNAL);
        if (sent > 0)
          connection.outgoing.erase(connection.outgoing.begin(), connection.outgoing.begin() + sent);
      }
      // A requested close waits until everything queued has been sent, so a last reply still goes
      // out.
      if (connection.outgoing.empty() && connection.closeWhenSent) {
        ::close(connection.socket);
        connection.socket = -1;
        changed_.notify_all();
      }
    }
  }
}

void WireServer::Receive(Connection& connection, int index) {
  uint8_t chunk[65536];
  // Mustn't block, as the mutex is held: poll may have woken for an error with nothing to read.
  const ssize_t count = ::recv(connection.socket, chunk, sizeof chunk, MSG_DONTWAIT);
  if (count <= 0) {
    // Zero bytes mean that the peer closed in good order. Errors other than "nothing there yet"
    // count as closed too.
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      connection.peerClosed = true;
      changed_.notify_all();
    }
    return;
  }
  connection.received.insert(connection.received.end(), chunk, chunk + count);
  Parse(connection, index);
}

// Cuts whole frames from the front of the received bytes and leaves an unfinished one for the next
// Receive. A frame is a flag byte, a four-byte size, a pad count when encrypted, and the body,
// which holds packets each behind its size. Called with mutex_ held.
void WireServer::Parse(Connection& connection, int index) {
  std::vector<uint8_t>& in = connection.received;
  for (;;) {
    const size_t head = encrypted_ ? 6 : 5;
    if (in.size() < head) return;
    const uint32_t size = GetU32(&in[1]);
    const size_t pad = encrypted_ ? in[5] : 0;
    // Size doesn't include the padding: an encrypted frame of size 14 with pad 2 needs 6 + 14 + 2
    // = 22 bytes.
    if (in.size() < head + size + pad) return;
    std::vector<uint8_t> body;
    if (encrypted_) {
      const auto plain =
          net::OrmoDes3::OrmoDes3DecodeECB(WireKey(), std::span(in).subspan(6, size + pad), int(size + pad));
      if (!plain) throw Error("the test server cannot decrypt a frame");
      // The first four decrypted bytes are filler, which size counts, and the padding lies beyond
      // size; what is left between them is the batch of packets.
      body.assign(plain->begin() + 4, plain->begin() + size);
    } else {
      body.assign(in.begin() + 5, in.begin() + 5 + size);
    }
    in.erase(in.begin(), in.begin() + std::ptrdiff_t(head + size + pad));
    ++frames_;
    for (size_t at = 0; at < body.size();) {
      size_t length = body[at++];
      if (length == 255) {
        length = GetU32(&body[at]);
        at += 4;
      }
      std::vector<uint8_t> packet(body.begin() + std::ptrdiff_t(at),
                                  body.begin() + std::ptrdiff_t(at + length));
      at += length;
      packets_.push_back(packet);
      // flag count (one byte here: calls carry few values), flags, then type 0 and the call head
      const size_t flags = packet.at(0);
      // Where the type byte stands. Without flags that is 1, so the message id takes bytes 2 to 5,
      // the call model 6 and the identity 7 and 8; a shorter packet is recorded but isn't taken as
      // a call.
      const size_t data = 1 + flags;
      if (packet.size() >= data + 8 && packet[data] == 0) {
        WireCall call;
        call.connection = index;
        call.messageId = int32_t(GetU32(&packet[data + 1]));
        call.callModel = packet[data + 5];
        call.rmiIdentity = int16_t(packet[data + 6] | packet[data + 7] << 8);
        call.packet = packet;
        // Recorded before the handler runs, so the handler finds its own call in Calls().
        calls_.push_back(call);
        if (onCall_) {
          // Run on a copy and without the lock, so the handler may send, close or even replace
          // itself through OnCall. The lock is taken again before the shared lists are touched.
          // The connection reference survives, as only this thread adds connections.
          const auto handler = onCall_;
          mutex_.unlock();
          handler(call);
          mutex_.lock();
        }
      }
    }
    changed_.notify_all();
  }
}

// Polls the condition every 2 ms without holding mutex_, so a condition that reads shared state
// must lock for itself. It is asked before the time is checked, so even a zero timeout tests it
// once.
bool WireServer::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool WireServer::WaitForCalls(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Returns at once when enough calls came earlier: the count runs from the server's start, not
  // from this call.
  return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
}

std::vector<WireCall> WireServer::Calls() {
  const std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::vector<uint8_t>> WireServer::Packets() {
  const std::lock_guard lock(mutex_);
  return packets_;
}

int WireServer::FramesReceived() {
  const std::lock_guard lock(mutex_);
  return frames_;
}

int WireServer::Connections() {
  const std::lock_guard lock(mutex_);
  return int(connections_.size());
}

bool WireServer::PeerClosed(int connection) {
  const std::lock_guard lock(mutex_);
  // An index not accepted yet answers false. True tells of the peer's close only, not of one asked
  // for through Close.
  return connection < int(connections_.size()) && connections_[size_t(connection)]->peerClosed;
}

void WireServer::Accepted(int connection) {
  // A client's connect can complete before this thread has accepted it.
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, std::chrono::seconds(5),
                         [&] { return int(connections_.size()) > connection; })) {
    throw Error("the test server has no connection {}", connection);
  }
}

// Queues the bytes in pieces: 10 bytes with a piece of 4 go as 4, 4 and 2, and a piece of 0 sends
// them whole. Without a pause the pieces may still leave together, as they join in outgoing. Don't
// use a pause in a call handler: it runs on the thread that empties outgoing, so the wait could
// only time out.
void WireServer::SendRaw(int connection, std::vector<uint8_t> bytes, size_t piece,
                         std::chrono::milliseconds pause) {
  Accepted(connection);
  if (piece == 0) piece = bytes.size();
  for (size_t at = 0; at < bytes.size(); at += piece) {
    {
      const std::lock_guard lock(mutex_);
      Connection& target = *connections_.at(size_t(connection));
      const size_t end = std::min(bytes.size(), at + piece);
      target.outgoing.insert(target.outgoing.end(), bytes.begin() + std::ptrdiff_t(at),
                             bytes.begin() + std::ptrdiff_t(end));
    }
    const char byte = 0;
    (void)!::write(wake_[1], &byte, 1);
    if (pause.count() > 0) {
      // Let this piece leave on its own before the next is queued.
      WaitFor([&] {
        const std::lock_guard lock(mutex_);
        return connections_[size_t(connection)]->outgoing.empty();
      });
      std::this_thread::sleep_for(pause);
    }
  }
}

// Builds what Parse takes apart: each packet behind its size, then the frame head, then the batch,
// encrypted if the server is.
std::vector<uint8_t> WireServer::Frame(const std::vector<std::vector<uint8_t>>& packets) const {
  std::vector<uint8_t> batch;
  for (const auto& packet : packets) {
    PutSize(batch, packet.size());
    batch.insert(batch.end(), packet.begin(), packet.end());
  }
  std::vector<uint8_t> frame = {0x10};
  if (!encrypted_) {
    PutU32(frame, uint32_t(batch.size()));
    frame.insert(frame.end(), batch.begin(), batch.end());
    return frame;
  }
  std::vector<uint8_t> plain = {1, 2, 3, 4};  // filler
  plain.insert(plain.end(), batch.begin(), batch.end());
  PutU32(frame, uint32_t(plain.size()));
  // The pad count runs from 1 to 8: 14 plain bytes give 2, while 16 give 8 and not 0.
  frame.push_back(uint8_t(8 - (plain.size() & 7)));
  const auto cipher = net::OrmoDes3::OrmoDes3EncodeECB(WireKey(), plain);
  frame.insert(frame.end(), cipher->begin(), cipher->end());
  return frame;
}

void WireServer::SendPackets(int connection, const std::vector<std::vector<uint8_t>>& packets) {
  SendRaw(connection, Frame(packets));
}

void WireServer::Close(int connection) {
  Accepted(connection);
  {
    const std::lock_guard lock(mutex_);
    // Only asks for the close; Run does it once outgoing is empty.
    connections_.at(size_t(connection))->closeWhenSent = true;
  }
  const char byte = 0;
  (void)!::write(wake_[1], &byte, 1);
}

// Puts the reply head, type 1, message id and status, between the flags and the results.
// flagsAndResults must begin with its flag count, followed by that many flags; when it is empty,
// the packet has no flags and no results.
std::vector<uint8_t> WireServer::Reply(int32_t messageId, uint8_t status,
                                       std::span<const uint8_t> flagsAndResults) {
  // flag count and flags come first in a packet, so the caller's part is split around the head
  std::vector<uint8_t> packet;
  size_t flags = 0;
  if (!flagsAndResults.empty()) {
    flags = flagsAndResults[0];
    packet.assign(flagsAndResults.begin(), flagsAndResults.begin() + std::ptrdiff_t(1 + flags));
  } else {
    packet.push_back(0);
  }
  packet.push_back(1);
  PutU32(packet, uint32_t(messageId));
  packet.push_back(status);
  if (!flagsAndResults.empty())
    packet.insert(packet.end(), flagsAndResults.begin() + std::ptrdiff_t(1 + flags), flagsAndResults.end());
  return packet;
}

std::vector<uint8_t> WireServer::ReplyInt(int32_t messageId, int32_t value) {
  // The leading 0 is the flag count that Reply expects. ReplyInt(7, 5) gives 00 01 07 00 00 00 00
  // 05 00 00 00.
  std::vector<uint8_t> results = {0};
  PutU32(results, uint32_t(value));
  return Reply(messageId, 0, results);
}

std::vector<uint8_t> WireServer::ReplyError(int32_t messageId, const std::string& text, int32_t code) {
  std::vector<uint8_t> results = {0};
  PutSize(results, text.size());
  results.insert(results.end(), text.begin(), text.end());
  PutU32(results, uint32_t(code));
  // Status 2 marks the error; its results are the text behind its size, then the code.
  return Reply(messageId, 2, results);
}

// Binds a probe to port 0, so the system chooses a free port, and reads the choice back. The probe
// is closed again, so nothing listens there on return.
int UnusedPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

}  // namespace ormo::test
