/*
 * Runs one blocking transfer through a WebClient made for that call and turns its progress and
 * result into the two callbacks.
 */
#include "resources/update/c_web_client.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace ormo::resources {

const engine::WebResult& CWebClient::DownloadFile(const std::string& url, const std::filesystem::path& file) {
  curSize = 0;
  engine::WebClient client(std::chrono::milliseconds(std::max(Timeout, 1)), cancel_);
  engine::WebClient::Progress progress;
  if (onProgressCallBack) {
    progress = [this](std::int64_t delta) {
      curSize += delta;
      onProgressCallBack(static_cast<int>(delta));
    };
  }
  result_ = client.DownloadFile(url, file, progress);
  curSize = result_.bytes;
  // The callback takes an int, so a 3221225472-byte file is reported as 2147483647 while curSize
  // keeps the full count.
  const auto size = static_cast<int>(std::min<std::int64_t>(curSize, std::numeric_limits<int>::max()));
  if (onComplateFileCallBack) onComplateFileCallBack(result_.ok ? kCompleted : kFailed, size);
  return result_;
}

}  // namespace ormo::resources
