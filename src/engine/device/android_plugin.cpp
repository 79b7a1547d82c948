#include "engine/device/android_plugin.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

constexpr std::string_view kHelper = "AndroidHelper";
constexpr std::string_view kApiChecker = "AndroidAPIChecker";
constexpr std::string_view kDownloader = "com.quillbrook.ormo.DownloadManager";
constexpr std::string_view kObbDownloader = "com.quillbrook.ormo.ObbDownloadManager";
constexpr std::string_view kMediaScanner = "android.media.MediaScannerConnection";

HostAnswer CallHost(std::string_view hostClass, std::string_view method,
                    std::initializer_list<HostArgument> args) {
  return AndroidHost::Current()->CallStatic(hostClass, method, std::span(args.begin(), args.size()));
}

// Answers are kept per host, so that a test that puts another host in place asks again.
struct ApiAnswers {
  std::mutex mutex;
  std::weak_ptr<AndroidHost> host;
  std::map<std::string, bool, std::less<>> answers;
};
Global<ApiAnswers> apiAnswers;

// The helper's asset reads; a host without the helper says so in the helper's own words.
HostAnswer CallHelper(std::string_view method, std::string_view path) {
  try {
    return CallHost(kHelper, method, {std::string(path)});
  } catch (const NoSuchHostApi&) {
    throw NoSuchHostApi("not this lib");
  }
}

}  // namespace

bool AndroidPlugin::IsAssetExists(std::string_view path) {
  return AnswerBool(CallHelper("isAssetExists", path));
}

std::optional<std::string> AndroidPlugin::GetAssetString(std::string_view path) {
  return AnswerText(CallHelper("getAssetString", path));
}

std::optional<HostBytes> AndroidPlugin::GetAssetBytes(std::string_view path) {
  return AnswerBytes(CallHelper("getAssetBytes", path));
}

void AndroidPlugin::ScanFile(std::string_view path) {
  // The scanner's entry takes the activity, the paths, their MIME types (none: guessed from the names) and
  // a completion listener (none).
  CallHost(kMediaScanner, "scanFile", {HostActivity{}, HostTextList{std::string(path)}, nullptr, nullptr});
}

bool AndroidPlugin::HasApi(std::string_view name) {
  const std::shared_ptr<AndroidHost> host = AndroidHost::Current();
  {
    const std::lock_guard lock(apiAnswers->mutex);
    if (apiAnswers->host.lock() != host) {
      apiAnswers->answers.clear();
      apiAnswers->host = host;
    }
    if (auto found = apiAnswers->answers.find(name); found != apiAnswers->answers.end()) return found->second;
  }
  bool answer = false;
  try {
    const HostArgument argument = std::string(name);
    answer = AnswerBool(host->CallStatic(kApiChecker, "hasAPI", std::span(&argument, 1)));
  } catch (const NoSuchHostApi&) {
    answer = false;
  }
  const std::lock_guard lock(apiAnswers->mutex);
  if (apiAnswers->host.lock() == host) apiAnswers->answers.emplace(std::string(name), answer);
  return answer;
}

void AndroidPlugin::DownLoadFile(std::string_view url, std::string_view fullPath, std::string_view path,
                                 std::string_view md5, bool unzip) {
  CallHost(kDownloader, "AddDownloadFile",
           {std::string(url), std::string(fullPath), std::string(path), std::string(md5), unzip});
}

void AndroidPlugin::StartDownload(int threadCount) {
  CallHost(kDownloader, "InitDownLoadThread", {std::int32_t{threadCount}});
}

void AndroidPlugin::ClearDownloadQueue() { CallHost(kDownloader, "ClearDownloadQueue", {}); }

bool AndroidPlugin::IsObbFileExists(std::string_view md5, std::int64_t size) {
  return AnswerBool(CallHost(kObbDownloader, "IsObbExists", {std::string(md5), size}));
}

void AndroidPlugin::StartDownloadObbFile(std::string_view md5, std::int64_t size) {
  CallHost(kObbDownloader, "StartDownload", {std::string(md5), size});
}

}  // namespace ormo::engine
