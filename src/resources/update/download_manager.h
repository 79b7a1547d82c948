// The downloader: keeps the update tree in line with the resource lists. It reads the package's list and the
// update list, checks which entries the device already holds, transfers what is missing on worker threads
// (tries, time-outs, a second content address, MD5 check, optional unpacking), hands each outcome to the main
// thread through its locked completion queue, commits staged patches, cleans old bundles and can hand its
// transfers to the Android host's own downloader.
//
// Owned by the app driver; every public member belongs to the main thread except PutCompleteTask and
// OnDownloadProgress, which any thread may call. Workers, check threads and clean-up threads belong to one
// session: Restart and Destroy end the session, cancel its transfers and drop whatever it reports later.
// Locks, in the order they may nest: completeLock, then the timers' own lock; no other two nest.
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
#include <vector>

#include "engine/web/web_client.h"
#include "resources/update/auto_reset_event.h"
#include "resources/update/main_thread_timers.h"
#include "resources/update/resource_entry.h"

namespace ormo::resources {

// The places the downloader works in, all absolute.
struct DownloadPaths {
  std::filesystem::path updateAssetBundles;  // the update tree's "assetbundle/" folder
  std::filesystem::path tempAssetBundles;    // the temporary update tree's "assetbundle/" folder
  std::filesystem::path updateRoot;          // the update tree
  std::filesystem::path tempRoot;            // the temporary update tree
  std::filesystem::path tempFolder;          // the folder above the temporary update tree
  std::string packageList;                   // the package's "resource_base.json", as file access reads it
};

class DownloadManager {
 public:
  static constexpr const char* prefix = ".temp";
  static constexpr int kTries = 3;
  static constexpr std::chrono::milliseconds kTimeout{30000};
  static constexpr std::chrono::milliseconds kWorkerWait{100};
  // DownloadFile gives up after this many failed completions of one call.
  static constexpr int kDownloadFileFailures = 3;

  DownloadManager(DownloadPaths paths, MainThreadTimers& timers);
  ~DownloadManager();

  void Init();
  void NewUpdate();
  void Restart();
  void Destroy();

  // The time-out of each transfer; tests shorten it.
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  // The mini-game id of the configuration.
  void SetMiniGameIdSource(std::function<int()> source) { miniGameId_ = std::move(source); }

  // Lists. The plain forms do the work of the job at once.
  void LoadBaseConfig(const std::function<void()>& callback);
  void LoadConfig(const std::function<void()>& callback);

  // The check: stores its arguments, then starts its threads unless a check runs.
  void StartCheckFile(int threadCount, std::function<void()> callback, bool md5, bool force);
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

  // Transfers.
  void StartDownload(int threadCount);
  void Download(const std::string& filePath, CompleteCallback callback, int sort, bool forceUpdate);
  void DownloadBySort();
  void DownloadByPack(int low, int high, bool isTempPath);
  void DownloadByLevel(int low, int high);
  void DownloadFile(const std::string& path, const std::string& url, const std::string& md5, bool unzip,
                    std::function<void(const std::string&, bool)> callback);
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
  void StartMoveTempUpdateFile(std::function<void()> callback);
  bool IsMoving() const { return startMove_; }
  void StartDeleteFile();
  void StartDeleteFileByTime(int hour);
  bool IsDeleting() const { return startDelete_; }
  void DownloadByJava(bool value);
  bool IsDownloadObbFile(const std::string& md5, std::int64_t size);
  void DownloadObbFile(const std::string& md5, std::int64_t size,
                       std::function<void(std::int64_t, std::int64_t)> progress,
                       std::function<void(bool)> complete);
  void CallBackDownloadObb(bool ok);
  void CallBackDownloadObbProgress(std::int64_t size, std::int64_t total);
  void UnZipFileLua(const std::string& fullpath, const std::string& savePath);

  // The entry of the update list (or of DownloadFile) for a path; null when there is none.
  FileInfoPtr Find(const std::string& path) const;
  std::string GetFullPath(const FileInfo& info) const;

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
  void DeleteThreadFun(std::shared_ptr<Session> session, bool byTime, int hours,
                       std::vector<std::string> listed);
  void StartBackgroundThread(std::function<void()> body);

  DownloadPaths paths_;
  MainThreadTimers& timers_;
  std::chrono::milliseconds timeout_ = kTimeout;
  std::function<int()> miniGameId_ = [] { return 0; };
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
  std::function<void()> checkCallback_;
  std::atomic<int> maxCheckThreadCount_ = 0;
  std::atomic<int> completeCheckThreadCount_ = 0;

  CompleteCallback completeCallback_;
  ProgressCallback progressCallback_;
  std::atomic<bool> asyncTransfers_ = false;
  std::function<void()> moveCallback_;
  std::function<void(bool)> completeObbCallback_;
  std::function<void(std::int64_t, std::int64_t)> progressObbCallback_;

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
  std::vector<std::thread> sessionThreads_;     // workers and check threads: joined when the session ends
  std::vector<std::thread> backgroundThreads_;  // commit and clean-up: joined at Destroy
};

}  // namespace ormo::resources
