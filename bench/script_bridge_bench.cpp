// Remote calls made from Lua through the bridge, beside a bare socket echo of the same size over loopback:
// what the script, the stream, the pump and the framing add to the trip there and back. Both in wall time:
// the pump polls while the echo blocks.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "bench/ratios.h"
#include "engine/base/global.h"
#include "script/binding/machine.h"
#include "script/bridge/lua_session_manager.h"

namespace ormo::script {
namespace {

// The size of a call of one int32 and of its reply, framed: what the bare echo sends each way.
constexpr size_t kFrameBytes = 17;

// One client at a time on loopback: it answers each plain call frame with a reply carrying the int32 5, or,
// as an echo, sends back every byte it receives.
class LoopbackServer {
 public:
  explicit LoopbackServer(bool echo) : echo_(echo) {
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
  ~LoopbackServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    thread_.join();
    if (client_ >= 0) ::close(client_);
  }
  int port() const { return port_; }
  std::string url() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    client_ = ::accept(listener_, nullptr, nullptr);
    if (client_ < 0) return;
    const int yes = 1;
    ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    static uint8_t in[1 << 16];
    size_t have = 0;
    for (;;) {
      const ssize_t got = ::recv(client_, in + have, sizeof in - have, 0);
      if (got <= 0) return;
      if (echo_) {
        if (::send(client_, in, size_t(got), MSG_NOSIGNAL) <= 0) return;
        continue;
      }
      have += size_t(got);
      size_t at = 0;
      while (have - at >= 5) {
        uint32_t size;
        std::memcpy(&size, in + at + 1, 4);
        if (have - at < 5 + size) break;
        // each batch entry: its size, the flag count, the flags, then type 0 and the message id
        for (size_t entry = at + 5; entry < at + 5 + size;) {
          const size_t length = in[entry];
          const size_t data = entry + 2 + in[entry + 1];
          if (in[data] == 0) {
            uint8_t reply[kFrameBytes] = {0x10, 12, 0, 0, 0, 11, 0, 1, 0, 0, 0, 0, 0, 5, 0, 0, 0};
            std::memcpy(reply + 8, in + data + 1, 4);
            if (::send(client_, reply, sizeof reply, MSG_NOSIGNAL) <= 0) return;
          }
          entry += 1 + length;
        }
        at += 5 + size;
      }
      std::memmove(in, in + at, have - at);
      have -= at;
    }
  }

  bool echo_;
  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
  std::thread thread_;
};

void BM_BridgeCallFromLua(benchmark::State& state) {
  LoopbackServer server(false);
  {
    Machine machine;
    machine.Run(R"(
      connected, replies = false, 0
      CLuaSessionManager.Instance():createSession(1, ')" +
                server.url() + R"(', function(_, event) connected = event == 1 end)
      local stream, outgoing = CLuaQrnSerializestream, CLuaQrnOutgoing.Instance()
      local function onReply() replies = replies + stream.InstanceNo():readInt() end
      function call()
        stream.Instance(true)
        outgoing:perpareInvoke(onReply, nil, 1, 12)
        stream.InstanceNo():writeInt(42)
        outgoing:invokeAsyncInAMIF()
        outgoing:clear()
      end
    )");
    lua_State* L = machine.state();
    const auto read = [&](const char* name) {
      lua_getglobal(L, name);
      const double value = lua_tonumber(L, -1) + (lua_isboolean(L, -1) ? lua_toboolean(L, -1) : 0);
      lua_pop(L, 1);
      return value;
    };
    CLuaSessionManager& sessions = CLuaSessionManager::Instance();
    while (read("connected") == 0) {
      sessions.runLoop();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto roundTrip = [&] {
      const double before = read("replies");
      machine.Run("call()");
      while (read("replies") == before) sessions.runLoop();
    };
    for (int i = 0; i < 1000; ++i) roundTrip();  // warm
    for (auto _ : state) roundTrip();
    state.SetItemsProcessed(int64_t(state.iterations()));
    sessions.abandon(1);
  }
  ResetGlobals();
}
BENCHMARK(BM_BridgeCallFromLua)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareSocketEcho(benchmark::State& state) {
  LoopbackServer server(true);
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(uint16_t(server.port()));
  ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const int yes = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  uint8_t frame[kFrameBytes] = {0x10, 12};
  uint8_t back[kFrameBytes];
  for (auto _ : state) {
    ::send(socket, frame, sizeof frame, MSG_NOSIGNAL);
    for (size_t got = 0; got < sizeof back;) {
      const ssize_t read = ::recv(socket, back + got, sizeof back - got, 0);
      if (read <= 0) break;
      got += size_t(read);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  ::close(socket);
}
BENCHMARK(BM_BareSocketEcho)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bool kRatio = bench::AddRatio({"a remote call from Lua, there and back, against a bare socket echo",
                                     "BM_BridgeCallFromLua/real_time", "BM_BareSocketEcho/real_time", 3.0});

}  // namespace
}  // namespace ormo::script
