// CWebClient: the downloader's web client. It fetches one URL into a file at a time, with `Timeout`
// (milliseconds) bounding the connect and every silence, tells onProgressCallBack the bytes that arrived
// since its previous report, and tells onComplateFileCallBack how the transfer ended: 3 for an error or a
// cancellation, else 0, with the bytes received.
//
// Scripts may make one and set its fields; only the downloader's workers run transfers, each worker with a
// client of its own. The callbacks run on the worker's thread, so they are the downloader's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/web/web_client.h"

namespace ormo::resources {

class CWebClient {
 public:
  static constexpr int kCompleted = 0;
  static constexpr int kFailed = 3;

  int Timeout = 0;
  std::int64_t curSize = 0;
  engine::Callback<void(int)> onProgressCallBack;
  engine::Callback<void(int, int)> onComplateFileCallBack;

  explicit CWebClient(int timeout, engine::CancelToken cancel = {}) : Timeout(timeout), cancel_(cancel) {}

  // Fetches `url` into `file` on this thread, then calls the completion callback; answers what the
  // transfer did, with the MD5 of the bytes written, which result() also holds from the completion on.
  const engine::WebResult& DownloadFile(const std::string& url, const std::filesystem::path& file);
  const engine::WebResult& result() const { return result_; }

  static void Describe(auto& type) {
    type.Named("CWebClient");
    type.Constructor(
        +[](int timeout) { return CWebClient(timeout); },
        engine::Says("timeout", "a transfer client with a time-out in milliseconds"));
    type.Field("Timeout", &CWebClient::Timeout,
               engine::Says("the connect and transfer time-out in milliseconds"));
    type.Field("onProgressCallBack", &CWebClient::onProgressCallBack,
               engine::Says("called with the bytes received since the last call"));
    type.Field("onComplateFileCallBack", &CWebClient::onComplateFileCallBack,
               engine::Says("called with 3 on a failed or cancelled transfer, else 0, and the size"));
  }

 private:
  engine::CancelToken cancel_;
  engine::WebResult result_;
};

}  // namespace ormo::resources
