// The downloader: keeps the update tree in line with the resource lists. It reads the package's list and the
// update list, checks which entries the device already holds, transfers what is missing on worker threads
// (tries, time-outs, a second content address, MD5 check, optional unpacking), hands each outcome to the main
// thread through its locked completion queue, commits staged patches, cleans old bundles and can hand its
// transfers to the Android host's own downloader.
//
// One instance, made by the app driver and driven by it. Every public member belongs to the main thread
// except PutCompleteTask and OnDownloadProgress, which any thread may call. Results reach the main thread
// through the frame timers. Workers, check threads and clean-up threads belong to one session: Restart and
// Destroy end the session, cancel its transfers and drop whatever it reports later. Callbacks are touched
// on the main thread only. Locks, in the order they may nest: completeLock, then the timers' own lock; no
// other two nest.
#pragma once

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/manager.h"
#include "engine/base/callback.h"
#include "engine/routine/routine.h"
#include "engine/web/web_client.h"
#include "resources/cache/i_donwload_ab.h"
#include "resources/cache/resource_manager.h"
#include "resources/update/auto_reset_event.h"
#include "resources/update/c_web_client.h"
#include "resources/update/resource_entry.h"

namespace ormo::resources {

// The places the downloader works in, all absolute, taken from the on-device paths at Init.
struct DownloadPaths {
  std::filesystem::path updateAssetBundles;  // the update tree's "assetbundle/" folder
  std::filesystem::path tempAssetBundles;    // the temporary update tree's "assetbundle/" folder
  std::filesystem::path updateRoot;          // the update tree
  std::filesystem::path tempRoot;            // the temporary update tree
  std::filesystem::path tempFolder;          // the folder above the temporary update tree
  std::string packageList;                   // the package's "resource_base.json", as file access reads it
};

class DownloadManager : public core::BaseManager<DownloadManager>, public IDonwloadAB {
 public:
  using JsonInfo = resources::JsonInfo;
  using FileInfo = resources::FileInfo;
  using Callback = engine::Callback<void()>;
  // Told whether the staged update is now the update tree.
  using MoveCallback = engine::Callback<void(bool)>;
  using FileCallback = engine::Callback<void(const std::string&, bool)>;
  using ObbProgress = engine::Callback<void(std::int64_t, std::int64_t)>;
  using ObbComplete = engine::Callback<void(bool)>;

  static constexpr const char* prefix = ".temp";
  static constexpr int kTries = 3;
  static constexpr std::chrono::milliseconds kTimeout{30000};
  static constexpr std::chrono::milliseconds kWorkerWait{100};
  // DownloadFile gives up after this many failed completions of one call.
  static constexpr int kDownloadFileFailures = 3;
  // Simultaneous connections to one content server.
  static constexpr int kConnectionsPerHost = 200;
  // Seconds between the end of a check and its callback.
  static constexpr float kCheckCallbackDelay = 0.1f;
  // Threads per processor that a check or the transfers may start: more only wait on one another and
  // the network, and a script's count beyond the bound is lowered to it.
  static constexpr int kThreadsPerProcessor = 4;
  static constexpr int kMinThreadLimit = 8;
  static constexpr int kMaxThreadLimit = 64;
  // The number of threads the machine can use for a check or the transfers.
  static int ThreadLimit();

  DownloadManager() = default;
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;
  ~DownloadManager() override;

  void Init() override;
  void NewUpdate() override;
  void Restart() override;
  void Destroy() override;

  // The time-out of each transfer; tests shorten it.
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  // Lists. The "Lua" forms put the job on the serial job queue; the others hand it to the caller. A job
  // does its work one frame after it starts.
  void LoadBaseConfigLua(Callback callback);
  engine::Routine LoadBaseConfig(Callback callback);
  void LoadConfigLua(Callback callback);
  engine::Routine LoadConfig(Callback callback);

  // The check: stores its arguments at once, then queues the job that starts its threads unless a check
  // runs. A running check keeps its own thread count.
  void StartCheckFileLua(int threadCount, Callback callback, bool md5, bool force);
  engine::Routine StartCheckFile();
  bool IsChecking() const { return startCheck_; }

  int GetTotal() const;
  int GetLeftTotal() const;
  int GetLeftByDownloading() const;
  int GetLeftByPack(int low, int high) const;
  double GetLeftSizeByPack(int low, int high) const;
  int GetTotalByPack(int low, int high) const;
  int GetLeftByLevel(int low, int high) const;
  int GetTotalByLevel(int low, int high) const;
  int GetDownloadCount() const;
  void SetFileStatus(const std::string& path, int status);

  // Whether the update list holds the bundle file and the device has that content.
  bool IsCurrentFile(const std::string& path) const;
  // Whether the bundle of an asset path and every bundle it needs are current on the device.
  bool IsNewestAsset(const std::string& assetPath) const;

  // Transfers.
  void StartDownloadLua(int threadCount);
  engine::Routine StartDownload(int threadCount);
  void Download(const std::string& filePath, CompleteCallback callback, int sort, bool forceUpdate) override;
  void DownloadBySort();
  void DownloadByPack(int low, int high, bool isTempPath);
  void DownloadByLevel(int low, int high);
  void DownloadFile(const std::string& path, const std::string& url, const std::string& md5, bool unzip,
                    FileCallback callback);
  void RegistCompleteCallback(CompleteCallback callback) { completeCallback_ = std::move(callback); }
  void RegistProgressCallback(ProgressCallback callback);
  void SetResUrl(std::string url);
  void SetResUrl2(std::string url);
  void SetMaxDownloadThreadCount(int count) { maxDownloadThreadCount_ = count; }
  void SetThreadSleepMilSec(int ms) { threadSleepMilSec_ = ms; }
  void PutCompleteTask(const std::string& path, bool ok);
  void OnDownloadProgress(int delta);
  std::int64_t GetLength(const std::string& url, int timeOut);

  // Staged update, clean-up, host.
  void StartMoveTempUpdateFileLua(MoveCallback callback);
  engine::Routine StartMoveTempUpdateFile();
  bool IsMoving() const { return startMove_; }
  void StartDeleteFileLua();
  engine::Routine StartDeleteFile();
  void StartDeleteFileByTimeLua(int hour);
  engine::Routine StartDeleteFileByTime();
  bool IsDeleting() const { return startDelete_; }
  void DownloadByJava(bool value);
  bool IsDownloadObbFile(const std::string& md5, std::int64_t size);
  void DownloadObbFile(const std::string& md5, std::int64_t size, ObbProgress progress, ObbComplete complete);
  void CallBackDownloadObb(bool ok);
  void CallBackDownloadObbProgress(std::int64_t size, std::int64_t total);
  void UnZipFileLua(const std::string& fullpath, const std::string& savePath);

  // The entry of the update list (or of DownloadFile) for a path; null when there is none.
  FileInfoPtr Find(const std::string& path) const;
  std::string GetFullPath(const FileInfo& info) const;

  static void Describe(auto& type) {
    type.Named("DownloadManager");
    type.StaticProperty(
        "Instance", +[] { return &Instance(); }, engine::Says("the one downloader, made on first use"));
    type.Nested("JsonInfo", engine::of<JsonInfo>, engine::Says("the class of a resource list entry"));
    type.Nested("FileInfo", engine::of<FileInfo>, engine::Says("the class of a download entry"));
    type.Nested("CWebClient", engine::of<CWebClient>, engine::Says("the class of the transfer client"));
    type.Enum(
        "FileStatus", {{"INIT", 0}, {"CHECK", 1}, {"NEW", 2}, {"OLD", 3}, {"DOWNLOAD", 4}},
        engine::Says(
            "an entry's state: not checked, being checked, current (NEW), to fetch (OLD), being fetched"));
    type.Enum("FilePathType", {{"UPDAB", 0}, {"TEMPAB", 1}, {"DEFAULT", 2}},
              engine::Says("where a file lives: the update, the staged update, or the package"));
    // The facade learns of its downloader from the scripts as well as from the app driver.
    type.Extension(
        engine::of<ResourceManager>, "RegDonwloadAB",
        +[](ResourceManager& resources, DownloadManager* downloader) { resources.RegDonwloadAB(downloader); },
        engine::Says("downloader", "registers the downloader of missing bundles with the resource facade"));
    type.Method(
        "LoadBaseConfigLua", &DownloadManager::LoadBaseConfigLua,
        engine::Says("callback", "reads the package's resource list on the job queue, then callback()"));
    type.Method("LoadBaseConfig", &DownloadManager::LoadBaseConfig,
                engine::Says("callback", "the job that reads the package's resource list"));
    type.Method(
        "LoadConfigLua", &DownloadManager::LoadConfigLua,
        engine::Says("callback", "reads the update's resource list on the job queue, then callback()"));
    type.Method("LoadConfig", &DownloadManager::LoadConfig,
                engine::Says("callback", "the job that reads the update's resource list"));
    type.Method("StartCheckFileLua", &DownloadManager::StartCheckFileLua,
                engine::Says("threadCount, callback, md5, force",
                             "checks every listed file on threadCount threads (by md5 when asked) and calls "
                             "callback() when done"));
    type.Method("StartCheckFile", &DownloadManager::StartCheckFile,
                engine::Says("", "the check job, with the stored arguments"));
    type.Method("GetTotal", &DownloadManager::GetTotal,
                engine::Says("", "the number of entries of the update list"));
    type.Method("IsNewestAsset", &DownloadManager::IsNewestAsset,
                engine::Says("assetPath",
                             "true when the asset's bundle and those it needs are current on the device"));
    type.Method("GetLeftTotal", &DownloadManager::GetLeftTotal, engine::Says("", "entries still to fetch"));
    type.Method("GetLeftByDownloading", &DownloadManager::GetLeftByDownloading,
                engine::Says("", "entries being fetched"));
    type.Method("GetLeftByPack", &DownloadManager::GetLeftByPack,
                engine::Says("low, high", "entries to fetch or being fetched in packs low to high"));
    type.Method("GetLeftSizeByPack", &DownloadManager::GetLeftSizeByPack,
                engine::Says("low, high", "the bytes of those entries"));
    type.Method("GetTotalByPack", &DownloadManager::GetTotalByPack,
                engine::Says("low, high", "entries in packs low to high"));
    type.Method("GetLeftByLevel", &DownloadManager::GetLeftByLevel,
                engine::Says("low, high", "entries to fetch in levels low to high"));
    type.Method("GetTotalByLevel", &DownloadManager::GetTotalByLevel,
                engine::Says("low, high", "entries in levels low to high"));
    type.Method("GetDownloadCount", &DownloadManager::GetDownloadCount,
                engine::Says("", "the length of the download queue"));
    type.Method("SetFileStatus", &DownloadManager::SetFileStatus,
                engine::Says("path, status", "sets the status of a listed file"));
    type.Method("StartDownloadLua", &DownloadManager::StartDownloadLua,
                engine::Says("threadCount", "starts threadCount download threads on the job queue"));
    type.Method("StartDownload", &DownloadManager::StartDownload,
                engine::Says("threadCount", "the job that starts the download threads"));
    type.Method("Download", &DownloadManager::Download, engine::Defaults(0, false),
                engine::Says("filePath, callback, sort, forceUpdate",
                             "fetches one listed file first; callback(path, ok, size)"));
    type.Method("DownloadBySort", &DownloadManager::DownloadBySort,
                engine::Says("", "fetches every out-of-date entry, smallest sort first"));
    type.Method(
        "DownloadByPack", &DownloadManager::DownloadByPack, engine::Defaults(false),
        engine::Says("low, high, isTempPath", "fetches the out-of-date entries of packs low to high"));
    type.Method("DownloadByLevel", &DownloadManager::DownloadByLevel,
                engine::Says("low, high", "fetches the out-of-date entries of levels low to high"));
    type.Method("DownloadFile", &DownloadManager::DownloadFile,
                engine::Says("path, url, md5, unzip, callback",
                             "fetches one file from url to path, checked against md5, unzipped when asked; "
                             "callback(path, ok)"));
    type.Method("RegistCompleteCallback", &DownloadManager::RegistCompleteCallback,
                engine::Says("callback", "the callback(path, ok, size) of entries queued without their own"));
    type.Method("RegistProgressCallback", &DownloadManager::RegistProgressCallback,
                engine::Says("callback", "callback(bytes) as transfers go on"));
    type.Method("SetResUrl", &DownloadManager::SetResUrl,
                engine::Says("url", "the content server's base address"));
    type.Method("SetResUrl2", &DownloadManager::SetResUrl2, engine::Says("url", "the fallback base address"));
    type.Method("SetMaxDownloadThreadCount", &DownloadManager::SetMaxDownloadThreadCount,
                engine::Says("count", "the most download threads at once"));
    type.Method("SetThreadSleepMilSec", &DownloadManager::SetThreadSleepMilSec,
                engine::Says("ms", "a thread's pause after each task, in milliseconds"));
    type.Method("PutCompleteTask", &DownloadManager::PutCompleteTask,
                engine::Says("path, ok", "hands a finished transfer to the main thread; any thread"));
    type.Method("OnDownloadProgress", &DownloadManager::OnDownloadProgress,
                engine::Says("delta", "hands progress to the main thread; any thread"));
    type.Method("NewUpdate", &DownloadManager::NewUpdate,
                engine::Says("", "the frame pass: runs finished transfers' callbacks"));
    type.Method(
        "StartMoveTempUpdateFileLua", &DownloadManager::StartMoveTempUpdateFileLua,
        engine::Says("callback",
                     "commits the staged update over the installed one on the job queue, then callback()"));
    type.Method("StartMoveTempUpdateFile", &DownloadManager::StartMoveTempUpdateFile,
                engine::Says("", "the commit job"));
    type.Method("StartDeleteFileLua", &DownloadManager::StartDeleteFileLua,
                engine::Says("", "deletes files the update list no longer names, on the job queue"));
    type.Method("StartDeleteFile", &DownloadManager::StartDeleteFile, engine::Says("", "the clean-up job"));
    type.Method("StartDeleteFileByTimeLua", &DownloadManager::StartDeleteFileByTimeLua,
                engine::Says("hour", "deletes unlisted files older than hour hours, on the job queue"));
    type.Method("StartDeleteFileByTime", &DownloadManager::StartDeleteFileByTime,
                engine::Says("", "the timed clean-up job"));
    type.Method("DownloadByJava", &DownloadManager::DownloadByJava,
                engine::Says("value", "lets the host's downloader fetch, when it has one"));
    type.Method("IsDownloadObbFile", &DownloadManager::IsDownloadObbFile,
                engine::Says("md5, size", "true when the expansion file is in place"));
    type.Method(
        "DownloadObbFile", &DownloadManager::DownloadObbFile,
        engine::Says("md5, size, progress, complete",
                     "fetches the expansion file through the host; progress(done, total), complete(ok)"));
    type.Method("CallBackDownloadObb", &DownloadManager::CallBackDownloadObb,
                engine::Says("ok", "the host's report that the expansion file download ended"));
    type.Method("CallBackDownloadObbProgress", &DownloadManager::CallBackDownloadObbProgress,
                engine::Says("size, total", "the host's report of its progress"));
    type.Method("UnZipFileLua", &DownloadManager::UnZipFileLua,
                engine::Says("fullpath, savePath", "unpacks a zip file into a folder"));
  }

 private:
  // What one life of the downloader between restarts owns: its threads stop when it ends.
  struct Session {
    engine::CancelToken cancel;
    std::atomic<bool> ended = false;
  };

  class OrderedTable {
   public:
    FileInfoPtr Find(const std::string& path) const;
    bool Add(const FileInfoPtr& info);  // false when the path is taken
    void Clear();
    const std::vector<FileInfoPtr>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

   private:
    std::vector<FileInfoPtr> entries_;
    std::unordered_map<std::string, FileInfoPtr> byPath_;
  };

  void EndSession(bool pauseTimer);
  bool PassesPackRule(const FileInfo& info, int low, int high) const;

  // The check.
  void CheckThread(std::shared_ptr<Session> session, std::vector<FileInfoPtr> entries);
  void Judge(FileInfo& info) const;

  // Queue and workers.
  void PutDownloadTask(const FileInfoPtr& info, bool isEnd, bool forceUpdate, FilePathType filePathType);
  void DownloadThreadFun(std::shared_ptr<Session> session);
  bool Transfer(const std::shared_ptr<Session>& session, FileInfo& info);
  int TryOnce(const std::shared_ptr<Session>& session, FileInfo& info, bool reportProgress);
  std::string GetResUrl(const FileInfo& info) const;
  bool IsStagedCopyCurrent(const FileInfo& info) const;
  void HandOver(const std::shared_ptr<Session>& session, const FileInfoPtr& info, bool ok);
  void WakeCompletionTimer();
  void TimerHandler();
  void SignalWorkers(int times);

  // Commit and clean-up.
  struct Leftovers {
    std::unordered_set<std::string> busy;  // unfinished copies of running transfers, by full path
  };
  void DeleteLeftovers(const std::shared_ptr<Session>& session, const Leftovers& leftovers);
  void DeleteThreadFun(std::shared_ptr<Session> session, bool byTime, int hours,
                       std::vector<std::string> listed);
  void StartBackgroundThread(std::function<void()> body);

  static engine::Routine LoadBaseConfigJob(DownloadManager* self, Callback callback);
  static engine::Routine LoadConfigJob(DownloadManager* self, Callback callback);
  static engine::Routine CheckJob(DownloadManager* self);
  static engine::Routine StartDownloadJob(DownloadManager* self, int threadCount);
  static engine::Routine MoveJob(DownloadManager* self);
  static engine::Routine DeleteJob(DownloadManager* self, bool byTime);
  void ReadBaseConfig(const Callback& callback);
  void AddBaseEntries(std::vector<JsonInfo> entries);
  void ReadConfig(const Callback& callback);
  void StartCheckThreads();
  void JoinCheckThreads();
  // `requested` held to 1 ... ThreadLimit(); a lowered count is logged once per call.
  static int BoundedThreadCount(int requested, std::string_view what);
  void StartWorkers(int threadCount);
  void StartMove();
  void StartDelete(bool byTime);
  // Runs `callback` on the main thread at the next timer pass, unless the session has ended by then.
  void CallOnMainThread(const std::shared_ptr<Session>& session, float delay,
                        void (DownloadManager::*call)());
  void CallCheckCallback();
  void CallMoveCallback(bool committed);

  DownloadPaths paths_;
  std::chrono::milliseconds timeout_ = kTimeout;
  std::shared_ptr<Session> session_ = std::make_shared<Session>();

  // Membership of both tables: changed on the main thread under the unique lock, looked up elsewhere
  // under the shared lock.
  mutable std::shared_mutex tablesLock_;
  OrderedTable fileInfoDict_;
  OrderedTable baseFileInfoDict_;

  mutable std::mutex downloadLock_;
  std::deque<FileInfoPtr> downloadTaskList_;

  std::mutex completeLock_;
  std::deque<FileInfoPtr> completeTaskQue_;
  int timerId_ = 0;  // under completeLock_

  std::mutex javaDownloadLock_;
  std::deque<FileInfoPtr> javaDownloadTaskQue_;

  std::mutex progressLock_;
  std::vector<int> addSizes_;

  std::mutex statusLock_;
  AutoResetEvent autoEvent_;

  std::atomic<bool> checkForce_ = false;
  std::atomic<bool> checkMd5_ = false;
  Callback checkCallback_;
  std::atomic<int> maxCheckThreadCount_ = 0;
  std::atomic<int> completeCheckThreadCount_ = 0;

  CompleteCallback completeCallback_;
  ProgressCallback progressCallback_;
  std::atomic<bool> asyncTransfers_ = false;
  MoveCallback moveCallback_;
  ObbComplete completeObbCallback_;
  ObbProgress progressObbCallback_;

  std::atomic<bool> startDownload_ = false;
  std::atomic<bool> startCheck_ = false;
  std::atomic<bool> startDelete_ = false;
  std::atomic<bool> startMove_ = false;
  std::atomic<int> maxDownloadThreadCount_ = 0;
  std::atomic<int> downloadWorkThreadCount_ = 0;
  std::atomic<int> threadSleepMilSec_ = 1;
  mutable std::mutex urlLock_;  // the addresses are read by the workers
  std::string resUrl_;
  std::string resUrl2_;
  std::atomic<bool> downloadByJava_ = false;
  int deleteTimespanByHour_ = 24;

  std::mutex threadsLock_;
  std::vector<std::thread> sessionThreads_;  // workers: joined when the session ends
  std::vector<std::thread> checkThreads_;    // the last check's: joined when it is done, or with the session
  std::vector<std::thread> backgroundThreads_;  // commit and clean-up: joined at Destroy
};

}  // namespace ormo::resources
