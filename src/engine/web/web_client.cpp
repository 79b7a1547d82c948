/*
 * Downloads files through libcurl's multi interface, in a loop on the calling thread that looks
 * for cancellation and silence between steps. The loop and libcurl's callbacks share one Transfer
 * without a lock, because the callbacks run inside curl_multi_perform on that same thread. Before
 * a download starts it takes a place in the process-wide HostGate, which GateSlot gives back on
 * leaving. ContentLength uses a plain blocking request and does not pass the gate.
 */
#include "engine/web/web_client.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "engine/crypto/md5.h"
#include "engine/web/curl_library.h"

namespace ormo::engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 10;

struct Transfer {
  int fd = -1;
  Md5 md5;
  std::int64_t bytes = 0;
  std::int64_t reported = 0;
  Clock::time_point lastHeard = Clock::now();
  std::string writeError;
};

// Hashes and counts a chunk after all of it is written, so the byte count and the MD5 cover the
// same data. Returning fewer bytes than were offered makes libcurl end the transfer; the errno
// text is kept because libcurl's own code would not tell the cause.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t total = size * count;
  size_t written = 0;
  // write may take fewer bytes than it is given, so the rest is offered again.
  while (written < total) {
    const ssize_t result = ::write(transfer.fd, data + written, total - written);
    if (result < 0) {
      // A signal interrupted the call before anything was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      transfer.writeError = std::strerror(errno);
      return 0;  // makes the transfer fail
    }
    written += static_cast<size_t>(result);
  }
  transfer.md5.Update(data, total);
  transfer.bytes += static_cast<std::int64_t>(total);
  transfer.lastHeard = Clock::now();
  return total;
}

// Header lines count as signs of life too, so a chain of redirects without a body does not look
// like silence.
size_t HeardHeader(char*, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->lastHeard = Clock::now();
  return size * count;
}

struct EasyHandle {
  CURL* handle = Curl().curl_easy_init();
  ~EasyHandle() { Curl().curl_easy_cleanup(handle); }
};

void CommonOptions(CURL* easy, const std::string& url, std::chrono::milliseconds timeout) {
  Curl().curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its time-outs, which would not suit a process with
  // several threads.
  Curl().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl().curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  Curl().curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl().curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  // Makes a status of 400 or above fail the request, so that the server's error page does not end
  // up in the file as its content.
  Curl().curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
}

std::string StatusError(int status) { return "the server answered " + std::to_string(status); }

// "host:port" of a URL, or the whole text when it has no "scheme://".
std::string HostOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const std::string_view rest = url.substr(scheme + 3);
  return std::string(rest.substr(0, rest.find_first_of("/?#")));
}

// Bounds the connections open to one host at once, across every client of the process.
class HostGate {
 public:
  void SetLimit(int limit) {
    {
      const std::lock_guard lock(mutex_);
      limit_ = limit;
    }
    // A raised or removed limit may free several waiters at once, so all of them check again.
    changed_.notify_all();
  }

  // Waits for a free connection; false when `cancelled` turned true first.
  template <class Cancelled>
  bool Enter(const std::string& host, Cancelled&& cancelled) {
    std::unique_lock lock(mutex_);
    // A host not seen before starts at 0 through operator[]. With a limit of 2, the third caller
    // for the same host waits here until one leaves.
    while (limit_ > 0 && open_[host] >= limit_) {
      if (cancelled()) return false;
      // The wait is timed because cancelling does not notify this condition variable; the flag has
      // to be polled.
      changed_.wait_for(lock, WebClient::kCancelLatency);
    }
    ++open_[host];
    return true;
  }

  void Leave(const std::string& host) {
    {
      const std::lock_guard lock(mutex_);
      // Dropping the entry at zero keeps the map to hosts that are in use.
      if (--open_[host] == 0) open_.erase(host);
    }
    // Waiters for different hosts share one condition variable; waking a single one could pick a
    // host that is still full.
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, int> open_;
  int limit_ = 0;  // 0: no bound
};

HostGate& Gate() {
  static HostGate gate;
  return gate;
}

// Create it only after Enter returned true, since its destructor takes one off the host's count.
struct GateSlot {
  std::string host;
  ~GateSlot() { Gate().Leave(host); }
};

}  // namespace

void WebClient::SetMaxConnectionsPerHost(int limit) { Gate().SetLimit(limit); }

WebClient::WebClient(std::chrono::milliseconds timeout, CancelToken token)
    : timeout_(timeout), token_(std::move(token)) {}

WebClient::~WebClient() {
  // The thread uses this object, so it must have ended before the members go; cancelling first
  // keeps the join short.
  Cancel();
  if (async_.joinable()) async_.join();
}

// Nothing clears the flag again, so it also applies to transfers started later on this client.
void WebClient::Cancel() { cancelled_ = true; }

WebResult WebClient::DownloadFile(const std::string& url, const std::filesystem::path& file,
                                  const Progress& progress) {
  WebResult result;
  Transfer transfer;
  // Truncation happens before the wait for a connection, so earlier content is gone even when the
  // download is then cancelled.
  transfer.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (transfer.fd < 0) {
    result.error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return result;
  }
  const std::string host = HostOf(url);
  if (!Gate().Enter(host, [this] { return cancelled_ || token_.cancelled(); })) {
    ::close(transfer.fd);
    result.error = "cancelled";
    return result;
  }
  // Declared before the easy handle and therefore destroyed after it: the place is given up once
  // the handle is cleaned up.
  const GateSlot slot{host};
  EasyHandle easy;
  CURLM* multi = Curl().curl_multi_init();
  const std::string encoded = EncodeUrl(url);
  CommonOptions(easy.handle, encoded, timeout_);
  Curl().curl_easy_setopt(easy.handle, CURLOPT_WRITEFUNCTION, &WriteBody);
  Curl().curl_easy_setopt(easy.handle, CURLOPT_WRITEDATA, &transfer);
  Curl().curl_easy_setopt(easy.handle, CURLOPT_HEADERFUNCTION, &HeardHeader);
  Curl().curl_easy_setopt(easy.handle, CURLOPT_HEADERDATA, &transfer);
  Curl().curl_multi_add_handle(multi, easy.handle);

  // Passes on the growth since the last report: with 100 bytes reported and 300 received, progress
  // gets 200.
  auto report = [&] {
    if (progress && transfer.bytes > transfer.reported) progress(transfer.bytes - transfer.reported);
    transfer.reported = transfer.bytes;
  };
  CURLcode code = CURLE_OK;
  for (int running = 1;;) {
    if (Curl().curl_multi_perform(multi, &running) != CURLM_OK) {
      result.error = "the transfer could not go on";
      break;
    }
    // Comes before the check for the end, so the bytes of the last step are reported as well.
    report();
    if (!running) {
      int left = 0;
      // No running transfer means only that it ended; whether it succeeded stands in the message
      // queue.
      if (CURLMsg* message = Curl().curl_multi_info_read(multi, &left);
          message && message->msg == CURLMSG_DONE) {
        code = message->data.result;
      }
      break;
    }
    if (cancelled_ || token_.cancelled()) {
      result.error = "cancelled";
      break;
    }
    // Measured from the last header or body chunk, not over the whole transfer: with a time-out of
    // 5000 ms, chunks arriving 4 seconds apart can go on for hours.
    if (Clock::now() - transfer.lastHeard > timeout_) {
      result.error = "timed out after " + std::to_string(timeout_.count()) + " ms of silence";
      break;
    }
    // Returns early on socket activity, otherwise after kCancelLatency, which bounds how late the
    // checks above see a cancellation.
    Curl().curl_multi_poll(multi, nullptr, 0, static_cast<int>(kCancelLatency.count()), nullptr);
  }
  long status = 0;
  Curl().curl_easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &status);
  result.status = static_cast<int>(status);
  // libcurl wants the easy handle detached before the multi handle is cleaned up; the easy handle
  // itself goes at the end of the scope.
  Curl().curl_multi_remove_handle(multi, easy.handle);
  Curl().curl_multi_cleanup(multi);

  // The most specific cause wins: an error set by the loop, then a failed write, then the status,
  // then libcurl's own text. A 304 ends with CURLE_OK but lies outside 200 to 299, so it is a
  // failure too. The flush runs only when nothing else failed.
  if (result.error.empty()) {
    if (!transfer.writeError.empty()) {
      result.error = "cannot write " + file.string() + ": " + transfer.writeError;
    } else if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && (status < 200 || status >= 300))) {
      result.error = StatusError(result.status);
    } else if (code != CURLE_OK) {
      result.error = Curl().curl_easy_strerror(code);
    } else if (::fsync(transfer.fd) != 0) {
      result.error = "cannot flush " + file.string() + ": " + std::strerror(errno);
    }
  }
  ::close(transfer.fd);
  result.bytes = transfer.bytes;
  result.md5 = transfer.md5.FinishHex();
  result.ok = result.error.empty();
  return result;
}

void WebClient::DownloadFileAsync(std::string url, std::filesystem::path file, Progress progress, Done done) {
  // Assigning to a std::thread that is still joinable would terminate the program, so the earlier
  // one is joined even if its work is long done.
  if (async_.joinable()) async_.join();
  async_ = std::thread([this, url = std::move(url), file = std::move(file), progress = std::move(progress),
                        done = std::move(done)] {
    const WebResult result = DownloadFile(url, file, progress);
    if (done) done(result);
  });
}

std::int64_t WebClient::ContentLength(const std::string& url) {
  EasyHandle easy;
  const std::string encoded = EncodeUrl(url);
  CommonOptions(easy.handle, encoded, timeout_);
  Curl().curl_easy_setopt(easy.handle, CURLOPT_NOBODY, 1L);
  // Bounds the whole request, unlike in DownloadFile, since the blocking call has no loop around
  // it to watch for silence.
  Curl().curl_easy_setopt(easy.handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
  Curl().curl_easy_setopt(easy.handle, CURLOPT_FORBID_REUSE, 1L);
  if (Curl().curl_easy_perform(easy.handle) != CURLE_OK) return -1;
  // libcurl also reports -1 when the server announces no length.
  curl_off_t length = -1;
  Curl().curl_easy_getinfo(easy.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length;
}

std::string WebClient::EncodeUrl(const std::string& url) {
  static constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=%";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(url.size());
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // The range check keeps bytes of 0x80 and above out whatever the locale says of them. "%" is
    // among the kept characters, so "%20" does not become "%2520".
    if ((byte < 0x80 && std::isalnum(byte)) || kKept.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      encoded += '%';
      // The high half comes first: a space is 0x20, giving digits 2 and 0, thus "%20".
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 15];
    }
  }
  return encoded;
}

}  // namespace ormo::engine
