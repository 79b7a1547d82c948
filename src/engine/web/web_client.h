// Fetches a URL into a file over HTTP or HTTPS, on the caller's thread or on a thread of its own.
//
// A transfer fails on a status other than 2xx, on a body shorter than announced, on a connection that cannot
// be opened within the time-out or that stays silent for longer than it (the whole transfer has no bound),
// and when cancelled; redirects are followed and certificates checked. The file is written as the bytes
// arrive, so memory does not grow with its size, and it is flushed to disk before a success is reported.
//
// One WebClient runs one transfer at a time. Cancel may be called from any thread; a transfer notices it
// within kCancelLatency. The destructor cancels and waits for a running asynchronous transfer.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace ormo::engine {

// A flag that many transfers can watch, so that one call stops them all.
class CancelToken {
 public:
  void Cancel() { cancelled_->store(true); }
  bool cancelled() const { return cancelled_->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

struct WebResult {
  bool ok = false;
  int status = 0;          // the HTTP status, 0 when none came
  std::string error;       // why it failed; empty on success
  std::int64_t bytes = 0;  // body bytes written
  std::string md5;         // MD5 of the bytes written, lower-case hexadecimal
};

class WebClient {
 public:
  static constexpr std::chrono::milliseconds kCancelLatency{50};

  // Receives the number of body bytes that arrived since the previous call.
  using Progress = std::function<void(std::int64_t delta)>;
  using Done = std::function<void(const WebResult& result)>;

  // `timeout` bounds connecting and each silence.
  explicit WebClient(std::chrono::milliseconds timeout, CancelToken token = {});
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Writes the body to `file` (created or truncated) and answers when the transfer has ended.
  WebResult DownloadFile(const std::string& url, const std::filesystem::path& file,
                         const Progress& progress = {});

  // The same on a thread of this client; `progress` and `done` run there. A second call waits for the first.
  void DownloadFileAsync(std::string url, std::filesystem::path file, Progress progress, Done done);

  // The length that a HEAD request announces; -1 when none.
  std::int64_t ContentLength(const std::string& url);

  void Cancel();

  // Transfers to one host (name and port) at once, across the process; the rest wait their turn. 0 or less:
  // no bound, the default.
  static void SetMaxConnectionsPerHost(int limit);

  // Characters a URL may not carry as they are, percent-encoded; a "%" already there is kept.
  static std::string EncodeUrl(const std::string& url);

 private:
  std::chrono::milliseconds timeout_;
  CancelToken token_;
  std::atomic<bool> cancelled_ = false;
  std::thread async_;
};

}  // namespace ormo::engine
