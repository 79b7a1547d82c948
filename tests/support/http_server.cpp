/*
 * Answers HTTP requests on loopback from a table of routes, each with a body and perhaps a fault.
 * The constructor binds a port and starts the accepting thread, which gives each connection a
 * worker; the worker reads one request, answers it through Respond and closes the socket. The
 * routes, request counts, connections and workers are shared under mutex_, which is not held while
 * bytes are sent, so a slow client does not block the others.
 */
#include "tests/support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ormo::test {
namespace {

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the client into an error result; otherwise SIGPIPE could end the test process.
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool SendAll(int fd, const std::string& text) { return SendAll(fd, text.data(), text.size()); }

std::string Head(int status, std::size_t length) {
  const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Length: " + std::to_string(length) +
         "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
}

}  // namespace

HttpServer::HttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("cannot open a socket");
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname reads back below, so servers
  // running at once do not collide.
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 128) != 0) {
    throw std::runtime_error("cannot listen on loopback");
  }
  socklen_t size = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

HttpServer::~HttpServer() { Stop(); }

std::string HttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void HttpServer::Serve(const std::string& path, std::string body) {
  const std::lock_guard lock(mutex_);
  // A fault already set for the path stays in force; only the body and the served mark change.
  Route& route = routes_[path];
  route.body = std::make_shared<const std::string>(std::move(body));
  route.served = true;
}

void HttpServer::Fail(const std::string& path, HttpFault fault, int times, int status) {
  const std::lock_guard lock(mutex_);
  Route& route = routes_[path];
  route.fault = fault;
  route.faultTimes = times;
  route.status = status;
}

void HttpServer::Clear() {
  const std::lock_guard lock(mutex_);
  routes_.clear();
  requests_.clear();
}

int HttpServer::Requests(const std::string& path) const {
  const std::lock_guard lock(mutex_);
  const auto found = requests_.find(path);
  return found == requests_.end() ? 0 : found->second;
}

int HttpServer::TotalRequests() const {
  const std::lock_guard lock(mutex_);
  int total = 0;
  for (const auto& [path, count] : requests_) total += count;
  return total;
}

void HttpServer::Stop() {
  if (stopping_.exchange(true)) return;
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  // The acceptor is joined first, so no worker can be added after the list is taken.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> workers;
  {
    const std::lock_guard lock(mutex_);
    // Shutting down the sockets wakes workers blocked in recv or send. Workers close their sockets
    // under the same lock, so each one listed here is still open.
    for (const int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    workers.swap(workers_);
  }
  // Stalled workers test stopping_ under the mutex, which was taken above after the flag was set,
  // so none can miss this call. The joins run without the lock because each worker needs it to
  // finish.
  stopped_.notify_all();
  for (std::thread& worker : workers) worker.join();
}

void HttpServer::AcceptLoop() {
  while (!stopping_) {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping_) return;
      continue;
    }
    const std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    connections_.push_back(fd);
    ++active_;
    workers_.emplace_back([this, fd] { ServeConnection(fd); });
  }
}

void HttpServer::ServeConnection(int fd) {
  std::string request;
  char buffer[4096];
  // Reads up to the blank line that ends the headers, or to about 64 KB.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t methodEnd = request.find(' ');
  const std::size_t pathEnd = methodEnd == std::string::npos ? methodEnd : request.find(' ', methodEnd + 1);
  if (pathEnd != std::string::npos) {
    // For "GET /res/a HTTP/1.1" the spaces are at 3 and 10, which gives the path "/res/a".
    std::string path = request.substr(methodEnd + 1, pathEnd - methodEnd - 1);
    Respond(fd, request.substr(0, methodEnd), path);
  }
  {
    const std::lock_guard lock(mutex_);
    connections_.erase(std::find(connections_.begin(), connections_.end(), fd));
    ::close(fd);
  }
  --active_;
}

void HttpServer::Respond(int fd, const std::string& method, const std::string& path) {
  Route route;
  {
    const std::lock_guard lock(mutex_);
    ++requests_[path];
    Route& stored = routes_[path];
    // The copy is taken before the countdown. With a count of 1 this request still gets the fault,
    // and the stored route is cleared for the next one. A count of -1 is never lowered, so it
    // lasts. The copy also shares the body, which stays valid if the table changes meanwhile.
    route = stored;
    if (stored.faultTimes > 0 && --stored.faultTimes == 0) stored.fault = HttpFault::None;
    if (route.faultTimes == 0) route.fault = HttpFault::None;
  }
  const bool head = method == "HEAD";
  const std::string& body = *route.body;
  switch (route.fault) {
    case HttpFault::Drop:
      return;
    case HttpFault::Status:
      SendAll(fd, Head(route.status, 5) + (head ? "" : "error"));
      return;
    case HttpFault::WrongBytes: {
      std::string wrong = body;
      for (char& c : wrong) c = static_cast<char>(c ^ 0x55);
      // An empty body has no byte to alter, so one is sent instead.
      if (wrong.empty()) wrong = "x";
      SendAll(fd, Head(200, wrong.size()) + (head ? "" : wrong));
      return;
    }
    case HttpFault::Short:
      // One byte more than the body is announced, so even an empty body falls short. For 10 bytes
      // the head says 11 and 5 are sent.
      SendAll(fd, Head(200, body.size() + 1) + (head ? "" : body.substr(0, body.size() / 2)));
      return;
    case HttpFault::Stall: {
      SendAll(fd, Head(200, body.size() + 1) + body.substr(0, body.size() / 2));
      std::unique_lock lock(mutex_);
      stopped_.wait(lock, [this] { return stopping_.load(); });
      return;
    }
    case HttpFault::None:
      break;
  }
  if (!route.served) {
    SendAll(fd, Head(404, 9) + (head ? "" : "not found"));
    return;
  }
  // A HEAD request gets the real length but no body.
  if (!SendAll(fd, Head(200, body.size())) || head) return;
  constexpr std::size_t kChunk = 1 << 16;
  for (std::size_t at = 0; at < body.size(); at += kChunk) {
    if (!SendAll(fd, body.data() + at, std::min(kChunk, body.size() - at))) return;
  }
}

}  // namespace ormo::test
