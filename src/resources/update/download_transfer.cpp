// The transfer half of the downloader: the queue, the workers, the tries and the completion step.
#include <sys/resource.h>
#include <unistd.h>

#include "core/logger.h"
#include "core/timing/coroutine_manager.h"
#include "core/timing/timer_manager.h"
#include "engine/device/android_plugin.h"
#include "resources/files/file_ops.h"
#include "resources/files/file_util.h"
#include "resources/update/c_web_client.h"
#include "resources/update/download_manager.h"
#include "resources/zip/zip_helper.h"

namespace ormo::resources {

namespace fs = std::filesystem;
using core::Logger;

namespace {

// Outcomes of one try.
constexpr int kDone = 0;
// Transfer compares a try only with kDone, so a wrong digest and a failed GET lead to the same
// retry.
constexpr int kWrongMd5 = 2;
constexpr int kFailed = 3;

}  // namespace

// Workers read the atomic flag once at the start of a transfer and never touch the callback
// itself, so a change here takes effect with the next transfer.
void DownloadManager::RegistProgressCallback(ProgressCallback callback) {
  asyncTransfers_ = static_cast<bool>(callback);
  progressCallback_ = std::move(callback);
}

// An entry without its own url gets base plus path: base "B/" and path "x.ab" give "B/x.ab". An
// entry with a url keeps it, except that on the second address each occurrence of the first base
// is replaced. Both bases are copied under urlLock_ because the main thread may set them while
// workers build addresses.
std::string DownloadManager::GetResUrl(const FileInfo& info) const {
  std::string first, second;
  {
    const std::lock_guard lock(urlLock_);
    first = resUrl_;
    second = resUrl2_;
  }
  const bool useSecond = info.cdn && !second.empty();
  if (info.url.empty()) {
    std::string base = useSecond ? second : first;
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + info.json.path;
  }
  if (!useSecond || first.empty()) return info.url;
  std::string url = info.url;
  // An empty first base is turned away above: find would match it at each step and the loop would
  // not end. Stepping over the inserted text keeps a second base that contains the first from
  // being replaced again: with "cdn" and "cdn2", a match at 0 moves the search on to 4.
  for (std::size_t at = 0; (at = url.find(first, at)) != std::string::npos; at += second.size()) {
    url.replace(at, first.size(), second);
  }
  return url;
}

// DOWNLOAD covers both waiting in the list and being transferred; presence in the list tells them
// apart. With isEnd false a waiting entry is taken out and put back at the front, so it is never
// in the list twice.
void DownloadManager::PutDownloadTask(const FileInfoPtr& info, bool isEnd, bool forceUpdate,
                                      FilePathType filePathType) {
  const std::lock_guard lock(downloadLock_);
  const FileStatus status = info->status;
  if (status == FileStatus::NEW && !forceUpdate) {
    Logger::LogWarn("[Log] the file is new : " + GetFullPath(*info));
    return;
  }
  if (status == FileStatus::DOWNLOAD) {
    if (isEnd) {
      Logger::LogWarn("[Log] the file is downloading : " + GetFullPath(*info));
      return;
    }
    const auto queued = std::find(downloadTaskList_.begin(), downloadTaskList_.end(), info);
    if (queued == downloadTaskList_.end()) return;  // being transferred: it completes where it is
    downloadTaskList_.erase(queued);
    Logger::Log("[Log] the file is downloading and should sort : " + GetFullPath(*info));
  }
  // A file named by DownloadFile keeps its own absolute path, whichever road queues it again.
  info->filePathType = info->fromDownloadFile ? FilePathType::DEFAULT : filePathType;
  info->status = FileStatus::DOWNLOAD;
  // The shared callback is taken at queuing time, so registering another one later does not reach
  // entries already queued.
  if (!info->onComplete) info->onComplete = completeCallback_;
  if (isEnd) {
    downloadTaskList_.push_back(info);
  } else {
    Logger::Log("[Log] the file is insert frist downloading  : " + GetFullPath(*info));
    downloadTaskList_.push_front(info);
  }
}

void DownloadManager::Download(const std::string& filePath, CompleteCallback callback, int sort,
                               bool forceUpdate) {
  if (filePath.empty()) return;
  const FileInfoPtr info = Find(filePath);
  if (!info) {
    Logger::LogError("[Log] Not Found Download FileInfo >" + filePath);
    callback(filePath, false, 0);
    return;
  }
  if (sort >= 0) info->json.sort = sort;
  // Set before queuing, so an entry that is already being transferred reports to this callback
  // when it completes.
  info->onComplete = std::move(callback);
  PutDownloadTask(info, false, forceUpdate, FilePathType::UPDAB);
}

void DownloadManager::DownloadBySort() {
  for (const FileInfoPtr& info : fileInfoDict_.entries()) {
    if (info->status == FileStatus::OLD) PutDownloadTask(info, true, false, FilePathType::UPDAB);
  }
  {
    // Sorts the whole queue, so an entry that Download put at the front also moves to its place by
    // sort. Equal values keep their queue order.
    const std::lock_guard lock(downloadLock_);
    std::stable_sort(downloadTaskList_.begin(), downloadTaskList_.end(),
                     [](const FileInfoPtr& a, const FileInfoPtr& b) { return a->json.sort < b->json.sort; });
  }
  SignalWorkers(maxDownloadThreadCount_);
}

// Does not signal the workers: an idle one finds the new entries when its wait of at most
// kWorkerWait runs out. Staged entries (TEMPAB) may complete without a transfer, see
// DownloadThreadFun.
void DownloadManager::DownloadByPack(int low, int high, bool isTempPath) {
  for (const FileInfoPtr& info : fileInfoDict_.entries()) {
    if (info->status == FileStatus::OLD && PassesPackRule(*info, low, high)) {
      PutDownloadTask(info, true, false, isTempPath ? FilePathType::TEMPAB : FilePathType::UPDAB);
    }
  }
}

// Both bounds are included: 2 and 4 take levels 2, 3 and 4, and a low above high takes nothing.
void DownloadManager::DownloadByLevel(int low, int high) {
  for (const FileInfoPtr& info : fileInfoDict_.entries()) {
    if (info->status == FileStatus::OLD && low <= info->json.level && info->json.level <= high) {
      PutDownloadTask(info, true, false, FilePathType::UPDAB);
    }
  }
}

void DownloadManager::DownloadFile(const std::string& path, const std::string& url, const std::string& md5,
                                   bool unzip, FileCallback callback) {
  FileInfoPtr info = Find(path);
  if (!info) {
    info = std::make_shared<FileInfo>();
    info->json.path = path;
    info->fromDownloadFile = true;
    const std::unique_lock lock(tablesLock_);
    fileInfoDict_.Add(info);
  }
  // An entry that is queued or in transfer is left as it is, because a worker may be reading the
  // fields set below.
  if (info->status == FileStatus::DOWNLOAD) return;
  info->json.path = path;
  info->url = url;
  info->unzip = unzip;
  info->json.md5 = md5;
  info->json.sort = 0;
  info->json.level = 0;
  // A file fetched before would still be NEW, and PutDownloadTask would refuse it.
  info->status = FileStatus::OLD;
  info->filePathType = FilePathType::DEFAULT;
  info->failures = 0;
  // The callback is stored in the entry itself; a shared pointer in it would form a cycle and the
  // entry would never be freed.
  std::weak_ptr<FileInfo> weak = info;
  info->onComplete = [this, weak, url, callback = std::move(callback)](const std::string& done, bool ok,
                                                                       int) {
    const FileInfoPtr entry = weak.lock();
    if (!entry) return;
    if (ok) {
      entry->status = FileStatus::NEW;
      callback(done, true);
      return;
    }
    entry->status = FileStatus::OLD;
    // Failures 1 and 2 queue the entry again at the end, the third is reported. With a second
    // address and no progress reports, a fresh entry that keeps failing gets 3 tries at the first
    // address, 1 at the second, then twice 3 more there: 10 in total.
    if (++entry->failures < kDownloadFileFailures) {
      Logger::Log("[Log]<color=#00BFFF>~~~~~~~~~~~~~~~~~~~~~down config fail, try again.</color> " + url);
      PutDownloadTask(entry, true, false, entry->filePathType);
      return;
    }
    Logger::LogWarn("[Log]<color=#00BFFF>~~~~~~~~~~~~~~~~~~~~~down config fail:</color> " + url);
    callback(done, false);
  };
  PutDownloadTask(info, true, false, FilePathType::DEFAULT);
}

void DownloadManager::StartDownloadLua(int threadCount) {
  core::CoroutineManager::Instance().EnqueueAction(StartDownload(threadCount));
}

engine::Routine DownloadManager::StartDownload(int threadCount) {
  return StartDownloadJob(this, threadCount);
}

engine::Routine DownloadManager::StartDownloadJob(DownloadManager* self, int threadCount) {
  if (self->startDownload_) co_return;
  co_await engine::NextFrame();
  self->StartWorkers(threadCount);
}

void DownloadManager::StartWorkers(int threadCount) {
  // Tested again because another start may have gone through during the frame StartDownloadJob
  // waited.
  if (startDownload_) return;
  const int threads = BoundedThreadCount(threadCount, "the transfers");
  downloadWorkThreadCount_ = threads;
  maxDownloadThreadCount_ = threads;
  startDownload_ = true;
  {
    const std::lock_guard lock(threadsLock_);
    for (int i = 0; i < threads; ++i) {
      // Each worker holds its own pointer to the session it was started for, so it still sees that
      // session end if session_ is later replaced.
      sessionThreads_.emplace_back([this, session = session_] { DownloadThreadFun(session); });
    }
  }
  if (engine::AndroidPlugin::HasApi("DownloadManager")) engine::AndroidPlugin::StartDownload(threads);
}

void DownloadManager::SignalWorkers(int times) {
  for (int i = 0; i < times; ++i) autoEvent_.Set();
}

void DownloadManager::DownloadThreadFun(std::shared_ptr<Session> session) {
  while (!session->ended) {
    // The count is not lowered when a task ends; a later pass does that. With a maximum of 4 and
    // one worker active, taking a task raises 4 to 5, and its next pass finds 5 above 4, lowers it
    // and rests until a signal or kWorkerWait.
    if (downloadWorkThreadCount_ > maxDownloadThreadCount_) {
      --downloadWorkThreadCount_;
      autoEvent_.WaitFor(kWorkerWait);
      continue;
    }
    ++downloadWorkThreadCount_;
    FileInfoPtr info;
    {
      const std::lock_guard lock(downloadLock_);
      if (!downloadTaskList_.empty()) {
        info = std::move(downloadTaskList_.front());
        downloadTaskList_.pop_front();
      }
    }
    if (!info) {
      // Nothing to do: rest until a completion or new work, so that idle workers cost nothing.
      --downloadWorkThreadCount_;
      autoEvent_.WaitFor(kWorkerWait);
      continue;
    }
    const bool ok = Guard("[DownloadManager](DownloadThreadFun)", [&] {
      // A staged file that already matches is reported as done without a transfer, so an
      // interrupted staged update continues where it stopped.
      if (info->filePathType == FilePathType::TEMPAB && IsStagedCopyCurrent(*info)) {
        HandOver(session, info, true);
      } else if (downloadByJava_) {
        const std::lock_guard lock(javaDownloadLock_);
        // The worker only passes the entry on here and reports no outcome for it.
        if (!session->ended) javaDownloadTaskQue_.push_back(info);
      } else {
        info->ret = Transfer(session, *info);
        HandOver(session, info, info->ret);
      }
    });
    // Without this hand-over the entry would stay in DOWNLOAD outside the list, and
    // PutDownloadTask would turn away later requests for it.
    if (!ok) HandOver(session, info, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(threadSleepMilSec_.load()));
  }
}

bool DownloadManager::IsStagedCopyCurrent(const FileInfo& info) const {
  const std::string full = GetFullPath(info);
  std::error_code error;
  if (!fs::is_regular_file(full, error)) return false;
  // Without a listed digest, being there is enough. The digests are compared as text, so letter
  // case counts.
  return info.json.md5.empty() || FileUtil::MD5File(full) == info.json.md5;
}

bool DownloadManager::Transfer(const std::shared_ptr<Session>& session, FileInfo& info) {
  const bool reportProgress = asyncTransfers_;
  // With progress reports each series has its own tries. Without them the count runs on: the completion
  // step clears it before it calls back, not when it sends the entry to the second address, so the series
  // there is a single try.
  if (reportProgress) info.tryCount = 0;
  for (;;) {
    if (session->ended) return false;
    ++info.tryCount;
    if (TryOnce(session, info, reportProgress) == kDone) return true;
    // Tested after the try, so an entry arriving with a count of 3 still gets one: 3 becomes 4,
    // and a failure then ends the series.
    if (info.tryCount >= kTries) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// One GET into the temporary file, then the check and the move into place. A file under the final name is
// always one that passed the check, and it is on disk before its name is.
int DownloadManager::TryOnce(const std::shared_ptr<Session>& session, FileInfo& info, bool reportProgress) {
  const fs::path full = GetFullPath(info);
  // The temporary file lies in the same folder, "x.ab.temp" beside "x.ab", so the rename stays
  // within one file system.
  const fs::path temporary = full.string() + prefix;
  const std::string url = GetResUrl(info);
  // Sum of the progress reported by this try. A failed try reports it back as a negative number:
  // after 400 and 300 it sends -700, so the retry is not counted twice. Declared outside the try
  // block because the catch part needs it too.
  std::int64_t reported = 0;
  try {
    FileOps::System().CreateDirectories(full.parent_path());
    CWebClient client(static_cast<int>(timeout_.count()), session->cancel);
    if (reportProgress) {
      client.onProgressCallBack = [&](int delta) {
        reported += delta;
        OnDownloadProgress(delta);
      };
    }
    // Stays kFailed when the completion callback does not run or brings another code than
    // kCompleted.
    int outcome = kFailed;
    // The transfer's end: the check and the move into place.
    client.onComplateFileCallBack = [&](int code, int) {
      if (code != CWebClient::kCompleted) return;
      try {
        if (!info.json.md5.empty() && client.result().md5 != info.json.md5) {
          outcome = kWrongMd5;
          return;
        }
        FileOps::System().Rename(temporary, full);
        // The rename is sure to outlast a power loss only once the folder itself is synced.
        FileOps::System().SyncDirectory(full.parent_path());
        // Runs after the rename, so an error while unpacking fails the try although the archive
        // already has its final name; the next try fetches it again.
        if (info.unzip) ZipHelper::UnZip(full.string(), full.parent_path().string(), "", true);
        outcome = kDone;
      } catch (...) {
        const std::string text = CurrentErrorText();
        if (reportProgress)
          Logger::LogError("[Log] callback error:" + text + " " + info.json.md5);
        else
          Logger::Log("[Log] down file:" + text + full.string() + url);
        outcome = kFailed;
      }
    };
    const engine::WebResult& result = client.DownloadFile(url, temporary);
    if (!result.ok) Logger::Log("[Log] down file:" + result.error + full.string() + url);
    if (outcome != kDone) FileOps::System().RemoveFile(temporary);
    if (outcome != kDone && reported) OnDownloadProgress(static_cast<int>(-reported));
    return outcome;
  } catch (...) {
    Logger::Log("[Log] down file:" + CurrentErrorText() + full.string() + url);
    // Guarded so that an error in the clean-up does not keep the try from returning kFailed.
    Guard("[DownloadManager](TryOnce)", [&] { FileOps::System().RemoveFile(temporary); });
    if (reported) OnDownloadProgress(static_cast<int>(-reported));
    return kFailed;
  }
}

void DownloadManager::PutCompleteTask(const std::string& path, bool ok) {
  const FileInfoPtr info = Find(path);
  // An unknown path has nothing to complete. The timer is still woken; if the queue is empty, its
  // pass signals the workers and pauses again.
  if (!info) {
    const std::lock_guard lock(completeLock_);
    WakeCompletionTimer();
    return;
  }
  HandOver(session_, info, ok);
}

void DownloadManager::HandOver(const std::shared_ptr<Session>& session, const FileInfoPtr& info, bool ok) {
  try {
    const std::lock_guard lock(completeLock_);
    if (session->ended) return;  // a late result of an ended session
    // Compares the entry, not just its path: if the tables were filled anew during the transfer,
    // the path may belong to another entry, and this outcome is dropped.
    if (Find(info->json.path) == info) {
      info->ret = ok;
      completeTaskQue_.push_back(info);
    }
    WakeCompletionTimer();
  } catch (...) {
    Logger::LogError("[Log] put comleta task error:" + CurrentErrorText() + "  " + info->json.path);
  }
}

// Under completeLock_.
void DownloadManager::WakeCompletionTimer() {
  if (timerId_ > 0 && core::TimerManager::Resume(timerId_)) return;
  // No timer yet, or the timers were reset under it: a fresh one.
  timerId_ = core::TimerManager::AddTimer(0, 0, 0, [this, session = session_] {
    if (!session->ended) TimerHandler();
  });
}

// Only stores the number, because the progress callback belongs to the main thread. It is negative
// when TryOnce takes back a failed try.
void DownloadManager::OnDownloadProgress(int delta) {
  const std::lock_guard lock(progressLock_);
  addSizes_.push_back(delta);
}

void DownloadManager::TimerHandler() {
  FileInfoPtr info;
  {
    // Pausing under the lock: a hand-off between the empty test and the pause resumes the timer after it.
    const std::lock_guard lock(completeLock_);
    if (completeTaskQue_.empty()) {
      if (timerId_ > 0) core::TimerManager::Pause(timerId_);
      autoEvent_.Set();
      return;
    }
    // One entry is completed per pass. The lock is released before the callback runs, because the
    // callback may lead back to PutCompleteTask, which takes the same non-recursive mutex.
    info = std::move(completeTaskQue_.front());
    completeTaskQue_.pop_front();
  }
  const bool ok = info->ret;
  // Must come before the queuing below: PutDownloadTask would take an entry still in DOWNLOAD for
  // a running transfer and return.
  info->status = ok ? FileStatus::NEW : FileStatus::OLD;
  if (!ok) {
    std::string second;
    {
      const std::lock_guard lock(urlLock_);
      second = resUrl2_;
    }
    if (second.empty() || info->cdn) {
      Logger::LogSys("[LogSys] download failed " + GetResUrl(*info));
    } else {
      // From here GetResUrl picks the second address, and the next failure is final. The callback
      // is not called for this first failure, and tryCount keeps its value.
      info->cdn = true;
      PutDownloadTask(info, false, false, info->filePathType);
      Logger::Log("[Log] download by 2rd " + GetResUrl(*info));
      autoEvent_.Set();
      return;
    }
  }
  info->tryCount = 0;
  // A copy, because the callback may queue the entry again through Download or DownloadFile and so
  // replace onComplete while it runs.
  const CompleteCallback callback = info->onComplete;
  callback(info->json.path, ok, info->json.size);
  autoEvent_.Set();
}

std::int64_t DownloadManager::GetLength(const std::string& url, int timeOut) {
  try {
    engine::WebClient client{std::chrono::milliseconds(timeOut)};
    // A negative length and an error both come back as 0, so callers cannot tell them from an
    // empty file.
    return std::max<std::int64_t>(0, client.ContentLength(url));
  } catch (...) {
    Logger::LogError("[Log] GetLength:" + CurrentErrorText() + " " + url);
    return 0;
  }
}

}  // namespace ormo::resources
