// A small HTTP server on loopback for tests, which serves files from a table and fails on purpose: a status
// code, wrong or short bytes, a stall, a dropped connection, for the next few requests of a path or for all.
//
// One thread accepts, one thread serves each connection (one request per connection). Tests change the table
// and the faults from their own thread at any time. Stop (or the destructor) ends every stall at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ormo::test {

enum class HttpFault {
  None,
  Status,      // answers with the fault's status code
  WrongBytes,  // the right length, other bytes
  Short,       // announces the whole length, sends half, closes
  Stall,       // sends the head and part of the body, then nothing until stopped
  Drop,        // closes the connection without an answer
};

class HttpServer {
 public:
  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // "http://127.0.0.1:<port>", without a trailing "/".
  std::string BaseUrl() const;
  int port() const { return port_; }

  // Paths start with "/".
  void Serve(const std::string& path, std::string body);
  // The fault applies to the next `times` requests of the path (-1: all of them); then the path is served.
  void Fail(const std::string& path, HttpFault fault, int times = -1, int status = 500);
  void Clear();

  // Requests made so far for the path (all methods).
  int Requests(const std::string& path) const;
  int TotalRequests() const;
  // Connections being served at this moment.
  int Active() const { return active_.load(); }

  void Stop();

 private:
  struct Route {
    // Shared with the requests being served, so that large bodies are never copied.
    std::shared_ptr<const std::string> body = std::make_shared<const std::string>();
    bool served = false;
    HttpFault fault = HttpFault::None;
    int faultTimes = 0;
    int status = 500;
  };

  void AcceptLoop();
  void ServeConnection(int fd);
  void Respond(int fd, const std::string& method, const std::string& path);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::atomic<int> active_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> requests_;
  std::vector<int> connections_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace ormo::test
