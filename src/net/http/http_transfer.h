// One HTTP request that never blocks its caller: each Poll moves it on as far as it can without waiting,
// and answers whether it has ended. Certificates are verified, redirects followed, bodies sent with their
// length (never chunked), and no Content-Type is added that the caller did not ask for.
//
// One thread at a time. Destroying a transfer that has not ended cancels it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ormo::net {

class HttpTransfer {
 public:
  struct Options {
    std::string url;
    bool post = false;
    std::string body;  // sent as it is when post
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::seconds connectTimeout{0};  // 0: the library's default
    std::chrono::seconds stallTimeout{0};    // without a byte for this long; 0: no limit
    std::chrono::seconds totalTimeout{0};    // 0: no limit
  };

  explicit HttpTransfer(const Options& options);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  bool Poll();
  bool done() const { return _done; }
  // 0 when no answer came.
  long status() const { return _status; }
  const std::string& body() const { return _body; }
  // Why the transfer failed, empty when it carried an answer.
  const std::string& transportError() const { return _transportError; }

  // Percent-encodes a form value.
  static std::string Escape(const std::string& text);

 private:
  struct Handles;
  std::unique_ptr<Handles> _handles;
  std::string _requestBody;
  std::string _body;
  std::string _transportError;
  long _status = 0;
  bool _done = false;
};

}  // namespace ormo::net
