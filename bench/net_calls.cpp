// A call and its reply over loopback TCP allocate nothing once warm: not on the main thread, not on the
// network thread. The server here is plain sockets and fixed buffers, so it allocates nothing either.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "bench/allocation_counter.h"
#include "net/rmi/communicator.h"
#include "net/rmi/connection.h"
#include "net/rmi/outgoing.h"
#include "net/rmi/session.h"

namespace ormo::net {
namespace {

// Answers each plain call frame with a reply carrying the int32 5.
class EchoServer {
 public:
  // Port 0, left by the zeroed address, makes the kernel pick a free port, which getsockname reads
  // back for url(). The socket listens before the thread starts, so a client may connect before
  // Serve reaches accept.
  EchoServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~EchoServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    thread_.join();
    // Closed only after the join, so that Serve is never left reading from a closed descriptor.
    if (client_ >= 0) ::close(client_);
  }
  std::string url() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    client_ = ::accept(listener_, nullptr, nullptr);
    if (client_ < 0) return;
    const int yes = 1;
    ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    static uint8_t in[1 << 16];
    // Bytes received but not yet parsed. TCP may split a frame or join several in one read, so a
    // part frame stays here for the next recv.
    size_t have = 0;
    for (;;) {
      const ssize_t got = ::recv(client_, in + have, sizeof in - have, 0);
      if (got <= 0) return;
      have += size_t(got);
      size_t at = 0;
      // A frame starts with five header bytes, the last four of them a size that leaves out the
      // header: the 17-byte reply below says 12.
      while (have - at >= 5) {
        uint32_t size;
        std::memcpy(&size, in + at + 1, 4);
        if (have - at < 5 + size) break;
        // each batch entry: one size byte, flag count, flags, type 0, message id
        for (size_t entry = at + 5; entry < at + 5 + size;) {
          const size_t length = in[entry];
          // Steps over the size byte, the flag count and the flags: without flags, an entry at 5
          // has its type at 7 and its message id from 8.
          const size_t data = entry + 2 + in[entry + 1];
          if (in[data] == 0) {
            // The sizes nest: 12 covers the entry with its own size byte, 11 the entry without it.
            // Bytes 8 to 11 take the caller's id, which ties the reply to its call.
            uint8_t reply[17] = {0x10, 12, 0, 0, 0, 11, 0, 1, 0, 0, 0, 0, 0, 5, 0, 0, 0};
            std::memcpy(reply + 8, in + data + 1, 4);
            if (::send(client_, reply, sizeof reply, MSG_NOSIGNAL) <= 0) return;
          }
          entry += 1 + length;
        }
        at += 5 + size;
      }
      // The unparsed tail moves to the front, and the two ranges may overlap, which memcpy does
      // not allow.
      std::memmove(in, in + at, have - at);
      have -= at;
    }
  }

  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
  std::thread thread_;
};

struct Reply : CRMIObject {
  int replies = 0;
  // Adds the 5 that the server sends, so the sum changes with each reply; roundTrip waits for that
  // change.
  void __response(CSerializeStream& stream) override { replies += stream.readInt(); }
};

void BM_NetCallAndReplyAllocations(benchmark::State& state) {
  EchoServer server;
  struct Quiet : CRMIConnectionEvent {};
  std::shared_ptr<CSession> session;
  CCommunicatorManager::instance().createSession(2, server.url(), session, std::make_shared<Quiet>());
  session->getCommunicator()->connect();
  while (!session->getConnection()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  auto reply = std::make_shared<Reply>();
  CSerializeStream stream;
  const auto roundTrip = [&] {
    const int before = reply->replies;
    CContext context{session->getConnection(), session};
    stream.clear();
    SRMICall head;
    head.rmiIdentity = 12;
    std::shared_ptr<CRMIObjectBind> record;
    COutgoing::prepareInvoke(context, stream, head, reply, record, ERMIMessageType::MessageTypeCall);
    stream.writeInt(42);
    COutgoing::invokeAsync(context, head, stream, record);
    record.reset();
    context = {};
    // Polls without sleeping until the reply is in. The connection is fetched again and tested
    // before each use, as it can be empty.
    while (reply->replies == before) {
      session->proccessTimeoutObj();
      session->processSessionEvent();
      if (const auto connection = session->getConnection()) connection->activeHandleData();
      if (const auto connection = session->getConnection()) connection->flush();
    }
  };
  for (int i = 0; i < 2000; ++i) roundTrip();  // warm

  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCounter::Count();
    roundTrip();
    allocations += bench::AllocationCounter::Count() - before;
  }
  state.counters["allocations_per_call"] = double(allocations) / double(state.iterations());
  state.counters["target"] = 0;
  // Comes before the server goes: declared first, the server is destroyed last, when the function
  // returns.
  CCommunicatorManager::instance().removeCommunicator(server.url());
}
BENCHMARK(BM_NetCallAndReplyAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ormo::net
