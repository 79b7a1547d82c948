#include "core/logging/send_player_log_manager.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "core/files/qv_file_func.h"
#include "core/logger.h"
#include "core/timing/local_time.h"
#include "core/timing/timer_manager.h"
#include "engine/archive/zip_archive.h"
#include "engine/base/error.h"
#include "engine/web/web_post.h"

namespace ormo::core {
namespace fs = std::filesystem;
namespace {

struct LogFile {
  fs::path path;
  std::int64_t created = 0;  // nanoseconds
};

// When the file was made; where the file system keeps no birth time, when it was last written.
std::int64_t CreationTime(const fs::path& path) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return 0;
  const statx_timestamp& stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
  return static_cast<std::int64_t>(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec;
}

std::vector<LogFile> NewestLogs(const fs::path& folder, int count) {
  std::vector<LogFile> logs;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || !QvFileFunc::MatchesPattern(entry.path().filename().string(), "*.log"))
      continue;
    logs.push_back({entry.path(), CreationTime(entry.path())});
  }
  std::sort(logs.begin(), logs.end(), [](const LogFile& a, const LogFile& b) {
    return a.created != b.created ? a.created > b.created : a.path > b.path;
  });
  if (static_cast<int>(logs.size()) > std::max(count, 0))
    logs.resize(static_cast<std::size_t>(std::max(count, 0)));
  return logs;
}

}  // namespace

SendPlayerLogManager::~SendPlayerLogManager() {
  token_.Cancel();
  for (Upload& upload : uploads_) {
    if (upload.thread.joinable()) upload.thread.join();
  }
}

fs::path SendPlayerLogManager::logPath() const {
  const fs::path data = Logger::DataFolder();
  return data.empty() ? fs::path() : data / "logs";
}

void SendPlayerLogManager::SendLog(const std::string& zipName, int packLogNum, const std::string& url,
                                   const std::map<std::string, std::string>& strParams, Handler callBack) {
  JoinFinished();
  const fs::path folder = logPath();
  if (folder.empty() || !fs::is_directory(folder)) {
    throw Error("Directory {} does not exist.", folder.empty() ? std::string("logs") : folder.string() + "/");
  }
  const std::vector<LogFile> logs = NewestLogs(folder, packLogNum);
  if (logs.empty()) {
    callBack(std::nullopt, std::nullopt, std::string("null"));
    return;
  }
  Logger::LogSys(fmt::format("[LogSys] Get Player Log Num：{}", logs.size()), false);

  const fs::path archive = folder / (zipName + "_" + LocalTime::Format("yyyy-MM-dd-HH-mm-ss") + ".zip");
  {
    engine::ZipWriter zip(archive);
    const std::time_t now = std::time(nullptr);
    for (const LogFile& log : logs) {
      zip.AddBytes(log.path.filename().string(), QvFileFunc::FileToBytes(log.path.string()),
                   kCompressionLevel, now);
    }
    zip.Close();
  }
  std::vector<std::uint8_t> bytes = QvFileFunc::FileToBytes(archive.string());
  Logger::LogSys("[LogSys] Create Player LogZip Success", false);

  std::vector<std::pair<std::string, std::string>> fields(strParams.begin(), strParams.end());
  Upload upload;
  upload.thread =
      std::thread([url, fields = std::move(fields), archive, bytes = std::move(bytes),
                   handler = std::move(callBack), token = token_, finished = upload.finished]() mutable {
        RunUpload(std::move(url), std::move(fields), std::move(archive), std::move(bytes), std::move(handler),
                  std::move(token));
        *finished = true;
      });
  uploads_.push_back(std::move(upload));
}

void SendPlayerLogManager::RunUpload(std::string url, std::vector<std::pair<std::string, std::string>> fields,
                                     fs::path archive, std::vector<std::uint8_t> bytes, Handler handler,
                                     engine::CancelToken token) {
  Text response;
  Text error;
  Guard("log upload", [&] {
    std::vector<engine::FormField> form;
    for (auto& [name, value] : fields) form.push_back({std::move(name), std::move(value)});
    std::vector<engine::FormFile> files{{"upload_file", archive.filename().string(), std::move(bytes)}};
    Logger::LogSys("[LogSys] Begin Send Player LogZip", false);
    const engine::PostResult result = engine::PostMultipart(url, form, files, kTimeout, token);
    if (!result.answered) {
      error = result.error;
    } else if (result.status == 200) {
      response = result.body;
    } else {
      error = fmt::format("httpPost error with code {}", result.status);
    }
  });
  std::error_code ignored;
  if (token.cancelled()) {
    fs::remove(archive, ignored);
    return;
  }
  // The finishing step belongs to the main thread: the archive goes just before the callback runs.
  TimerManager::AddTimer(0, 0, 1, [handler = std::move(handler), archive, response, error] {
    std::error_code missing;
    fs::remove(archive, missing);
    handler(response, error, {});
  });
}

void SendPlayerLogManager::JoinFinished() {
  std::erase_if(uploads_, [](Upload& upload) {
    if (!*upload.finished) return false;
    upload.thread.join();
    return true;
  });
}

}  // namespace ormo::core
