// A loopback HTTP server that keeps each request it receives whole (head and body) and answers every one with
// the same status and body. One thread serves the connections, one request each. For tests only.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ormo::core {

// A request whose connection ends before the whole body has come is still recorded, with head and
// body both empty.
struct ReceivedRequest {
  std::string head;
  std::string body;

  // The parts of a multipart body by field name: the content, and the file name given for it.
  struct Part {
    std::string content;
    std::string fileName;
  };
  // Keeps the order of the body and repeated names, which a map would lose. Without a boundary in
  // the head the result is empty, and a part with no delimiter after it is left out.
  std::vector<std::pair<std::string, Part>> Parts() const {
    std::vector<std::pair<std::string, Part>> parts;
    const auto at = head.find("boundary=");
    if (at == std::string::npos) return parts;
    // "boundary=xyz" gives "--xyz", as delimiters in the body carry two more hyphens. If this is
    // the head's last line there is no line end to find; the length is then huge and substr()
    // stops at the end of the text.
    const std::string boundary = "--" + head.substr(at + 9, head.find("\r\n", at) - at - 9);
    for (std::size_t start = body.find(boundary); start != std::string::npos;) {
      start += boundary.size();
      // Two hyphens right after a delimiter mark the end of the body.
      if (body.compare(start, 2, "--") == 0) break;
      const std::size_t headers_end = body.find("\r\n\r\n", start);
      const std::size_t next = body.find(boundary, headers_end);
      if (headers_end == std::string::npos || next == std::string::npos) break;
      const std::string headers = body.substr(start, headers_end - start);
      // Takes the first match, so name has to stand before filename, whose ending would match too.
      const auto Quoted = [&](const std::string& key) {
        const auto from = headers.find(key + "=\"");
        if (from == std::string::npos) return std::string();
        const auto begin = from + key.size() + 2;
        return headers.substr(begin, headers.find('"', begin) - begin);
      };
      // Content starts 4 past headers_end and ends 2 before the next delimiter, at its line break.
      // With 50 and 60 that is 4 characters from 54 on.
      parts.push_back(
          {Quoted("name"), {body.substr(headers_end + 4, next - headers_end - 6), Quoted("filename")}});
      start = next;
    }
    return parts;
  }
};

class UploadServer {
 public:
  explicit UploadServer(int status = 200, std::string answer = "ok")
      : status_(status), answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one; getsockname() below tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since Serve() reads the members set above. Clients that connect earlier wait
    // in the listen queue.
    thread_ = std::thread([this] { Serve(); });
  }
  ~UploadServer() {
    // Set first, so that when the shutdown ends a waiting accept() the loop sees the flag and
    // leaves.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/upload"; }

  // Waits up to five seconds for the n-th request.
  bool WaitFor(std::size_t n) {
    std::unique_lock lock(mutex_);
    // Counts requests since the start, so those that came before the call are included.
    return arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return requests_.size() >= n; });
  }
  std::vector<ReceivedRequest> requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stopping_) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      ReceivedRequest request;
      std::string data;
      char buffer[65536];
      std::size_t wanted = std::string::npos;
      for (;;) {
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        data.append(buffer, static_cast<std::size_t>(got));
        const auto head_end = data.find("\r\n\r\n");
        if (head_end == std::string::npos) continue;
        if (wanted == std::string::npos) {
          const auto length = data.find("Content-Length: ");
          // The size of the whole request: a head of 100 bytes and a length of 20 give 124.
          // Without the header, spelled just so, the body counts as empty.
          wanted = head_end + 4 + (length == std::string::npos ? 0 : std::stoul(data.substr(length + 16)));
        }
        if (data.size() >= wanted) {
          request.head = data.substr(0, head_end);
          request.body = data.substr(head_end + 4);
          break;
        }
      }
      // MSG_NOSIGNAL below turns a client that has gone into a failed send() instead of a signal
      // that would end the process.
      const std::string reply = "HTTP/1.1 " + std::to_string(status_) +
                                " X\r\nContent-Length: " + std::to_string(answer_.size()) +
                                "\r\nConnection: close\r\n\r\n" + answer_;
      ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(connection);
      // The request is stored after the answer is sent, so a client can have its answer before
      // requests() shows it; tests call WaitFor() first.
      const std::lock_guard lock(mutex_);
      requests_.push_back(std::move(request));
      arrived_.notify_all();
    }
  }

  int status_;
  std::string answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<ReceivedRequest> requests_;
  std::thread thread_;
};

}  // namespace ormo::core
