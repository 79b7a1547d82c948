/*
 * Wraps the non-blocking TCP calls that the services share. Listening sockets and accepted ones
 * never block, so the single loop cannot stall on one peer. Sending and receiving go on until the
 * socket has no more room or data, and report only whether the connection can still be used.
 */
#include "tools/sample_server/loopback_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/error.h"

namespace ormo::sample {

int ListenOnLoopback(int port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listener < 0) throw Error("no socket: {}", std::strerror(errno));
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(uint16_t(port));
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 16) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(listener);
    throw Error("cannot listen on 127.0.0.1:{}: {}", port, std::strerror(error));
  }
  return listener;
}

int PortOf(int socket) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

int AcceptOne(int listener) {
  const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (accepted >= 0) {
    // Small replies leave at once instead of waiting to be joined with later data.
    const int yes = 1;
    ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  }
  return accepted;
}

bool SendSome(int socket, std::vector<uint8_t>& out) {
  while (!out.empty()) {
    // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE and end the process.
    const ssize_t sent = ::send(socket, out.data(), out.size(), MSG_NOSIGNAL);
    if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    // If 6 of 10 bytes were taken, the last 4 stay in `out` for the next call.
    out.erase(out.begin(), out.begin() + sent);
  }
  return true;
}

bool ReceiveSome(int socket, std::vector<uint8_t>& in) {
  uint8_t chunk[16384];
  for (;;) {
    const ssize_t count = ::recv(socket, chunk, sizeof chunk, 0);
    if (count > 0) {
      in.insert(in.end(), chunk, chunk + count);
      continue;
    }
    // Zero means the peer finished sending; bytes read earlier in this call are already in `in`.
    if (count == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  }
}

}  // namespace ormo::sample
