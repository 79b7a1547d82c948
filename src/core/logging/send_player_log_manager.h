// Sends the player's newest log files to a server that the scripts name: packs them into one zip archive in
// the log folder, posts it as the multipart field "upload_file" after the scripts' form fields, deletes the
// archive and reports the answer to the caller's callback, once, on the main thread.
//
// SendLog runs on the main thread; each upload then runs on a thread of its own. Uploads may overlap: each
// reports to its own callback. A restart that drops the frame timers drops the reports still on their way.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/manager.h"
#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/web/web_client.h"

namespace ormo::core {

class SendPlayerLogManager : public Singleton<SendPlayerLogManager> {
 public:
  using Text = std::optional<std::string>;
  // (response, error, note): the server's answer, or why there is none; the note "null" when nothing was
  // sent.
  using Handler = engine::Callback<void(Text response, Text error, Text note)>;

  static constexpr std::chrono::seconds kTimeout{3600};
  static constexpr int kCompressionLevel = 1;

  SendPlayerLogManager(const SendPlayerLogManager&) = delete;
  SendPlayerLogManager& operator=(const SendPlayerLogManager&) = delete;
  ~SendPlayerLogManager();

  // Packs the packLogNum most recently created "*.log" files of the log folder and begins the upload. A
  // missing log folder, or a log file or archive that cannot be read or written, raises to the caller.
  void SendLog(const std::string& zipName, int packLogNum, const std::string& url,
               const std::map<std::string, std::string>& strParams, Handler callBack);

  // "<data folder>/logs/", or empty while the logger has no data folder.
  std::filesystem::path logPath() const;

  static void Describe(auto& type) {
    type.Named("SendPlayerLogManager");
    type.StaticProperty("Instance", &SendPlayerLogManager::Instance,
                        engine::Says("the one manager, made on first use"));
    type.Method("SendLog", &SendPlayerLogManager::SendLog,
                engine::Says("zipName, packLogNum, url, strParams, callBack",
                             "zips the packLogNum newest log files and posts them to url with the form "
                             "fields strParams; callBack(ok, answer) when done"));
  }

 private:
  friend class Singleton<SendPlayerLogManager>;
  SendPlayerLogManager() = default;

  struct Upload {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
  };

  static void RunUpload(std::string url, std::vector<std::pair<std::string, std::string>> fields,
                        std::filesystem::path archive, std::vector<std::uint8_t> bytes, Handler handler,
                        engine::CancelToken token);
  void JoinFinished();

  engine::CancelToken token_;
  std::vector<Upload> uploads_;
};

}  // namespace ormo::core
