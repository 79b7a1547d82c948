#include "net/http/http_transfer.h"

#include <mutex>

#include "engine/base/error.h"
#include "engine/web/curl_library.h"

namespace ormo::net {
namespace {

void InitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { engine::Curl().curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

bool HasHeader(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
          return std::tolower(a) == std::tolower(b);
        })) {
      return true;
    }
  }
  return false;
}

}  // namespace

struct HttpTransfer::Handles {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};

  ~Handles() {
    if (multi && easy) engine::Curl().curl_multi_remove_handle(multi, easy);
    if (easy) engine::Curl().curl_easy_cleanup(easy);
    if (multi) engine::Curl().curl_multi_cleanup(multi);
    if (headers) engine::Curl().curl_slist_free_all(headers);
  }
};

HttpTransfer::HttpTransfer(const Options& options)
    : _handles(std::make_unique<Handles>()), _requestBody(options.body) {
  InitCurl();
  Handles& h = *_handles;
  h.multi = engine::Curl().curl_multi_init();
  h.easy = engine::Curl().curl_easy_init();
  if (!h.multi || !h.easy) throw Error("no HTTP transfer could be made for {}", options.url);

  for (const auto& [name, value] : options.headers)
    h.headers = engine::Curl().curl_slist_append(h.headers, (name + ": " + value).c_str());
  if (options.post) {
    // The library would add a form content type of its own, and a wait for "100 Continue".
    if (!HasHeader(options.headers, "Content-Type"))
      h.headers = engine::Curl().curl_slist_append(h.headers, "Content-Type:");
    h.headers = engine::Curl().curl_slist_append(h.headers, "Expect:");
  }

  engine::Curl().curl_easy_setopt(h.easy, CURLOPT_URL, options.url.c_str());
  engine::Curl().curl_easy_setopt(h.easy, CURLOPT_NOSIGNAL, 1L);
  engine::Curl().curl_easy_setopt(h.easy, CURLOPT_FOLLOWLOCATION, 1L);
  engine::Curl().curl_easy_setopt(h.easy, CURLOPT_MAXREDIRS, 8L);
  engine::Curl().curl_easy_setopt(h.easy, CURLOPT_SSL_VERIFYPEER, 1L);
  engine::Curl().curl_easy_setopt(h.easy, CURLOPT_SSL_VERIFYHOST, 2L);
  engine::Curl().curl_easy_setopt(h.easy, CURLOPT_ERRORBUFFER, h.error);
  engine::Curl().curl_easy_setopt(h.easy, CURLOPT_WRITEFUNCTION, &Collect);
  engine::Curl().curl_easy_setopt(h.easy, CURLOPT_WRITEDATA, &_body);
  if (h.headers) engine::Curl().curl_easy_setopt(h.easy, CURLOPT_HTTPHEADER, h.headers);
  if (options.post) {
    engine::Curl().curl_easy_setopt(h.easy, CURLOPT_POST, 1L);
    engine::Curl().curl_easy_setopt(h.easy, CURLOPT_POSTFIELDS, _requestBody.data());
    engine::Curl().curl_easy_setopt(h.easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(_requestBody.size()));
  }
  if (options.connectTimeout.count() > 0)
    engine::Curl().curl_easy_setopt(h.easy, CURLOPT_CONNECTTIMEOUT, long(options.connectTimeout.count()));
  if (options.stallTimeout.count() > 0) {
    engine::Curl().curl_easy_setopt(h.easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    engine::Curl().curl_easy_setopt(h.easy, CURLOPT_LOW_SPEED_TIME, long(options.stallTimeout.count()));
  }
  if (options.totalTimeout.count() > 0)
    engine::Curl().curl_easy_setopt(h.easy, CURLOPT_TIMEOUT, long(options.totalTimeout.count()));
  engine::Curl().curl_multi_add_handle(h.multi, h.easy);
}

HttpTransfer::~HttpTransfer() = default;

bool HttpTransfer::Poll() {
  if (_done) return true;
  Handles& h = *_handles;
  int running = 0;
  const CURLMcode multi = engine::Curl().curl_multi_perform(h.multi, &running);
  if (multi != CURLM_OK) {
    _transportError = engine::Curl().curl_multi_strerror(multi);
    _done = true;
    return true;
  }
  int left = 0;
  while (CURLMsg* message = engine::Curl().curl_multi_info_read(h.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode result = message->data.result;
    engine::Curl().curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &_status);
    if (result != CURLE_OK)
      _transportError = h.error[0] ? h.error : engine::Curl().curl_easy_strerror(result);
    _done = true;
  }
  return _done;
}

std::string HttpTransfer::Escape(const std::string& text) {
  InitCurl();
  char* escaped = engine::Curl().curl_easy_escape(nullptr, text.data(), int(text.size()));
  std::string result = escaped ? escaped : "";
  engine::Curl().curl_free(escaped);
  return result;
}

}  // namespace ormo::net
