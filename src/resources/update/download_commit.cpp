// The staged-update commit, the clean-up threads, the host's downloaders and unpacking for the scripts.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_set>

#include "core/logger.h"
#include "core/timing/coroutine_manager.h"
#include "core/timing/timer_manager.h"
#include "engine/device/android_plugin.h"
#include "resources/files/file_util.h"
#include "resources/update/download_manager.h"
#include "resources/update/staged_update.h"
#include "resources/zip/zip_helper.h"

namespace ormo::resources {

namespace fs = std::filesystem;
using core::Logger;

namespace {

constexpr int kBelowNormalNice = 5;
constexpr std::string_view kManifest = "assetbundle.ab";

// Answers the modification time in whole seconds, or nothing when stat fails, so callers must
// treat a missing time as unknown and not as zero.
std::optional<std::int64_t> ModifiedSeconds(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

}  // namespace

// The thread lowers its own priority first; on Linux, setpriority with a thread id affects that
// thread alone. These threads are joined in Destroy and not on Restart, so a body can outlive the
// session that started it. That is why the bodies below carry their own session pointer and test
// its ended flag.
void DownloadManager::StartBackgroundThread(std::function<void()> body) {
  const std::lock_guard lock(threadsLock_);
  backgroundThreads_.emplace_back([body = std::move(body)] {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBelowNormalNice);
    body();
  });
}

void DownloadManager::StartMoveTempUpdateFileLua(MoveCallback callback) {
  moveCallback_ = std::move(callback);
  core::CoroutineManager::Instance().EnqueueAction(StartMoveTempUpdateFile());
}

engine::Routine DownloadManager::StartMoveTempUpdateFile() { return MoveJob(this); }

// Contains no co_await, so once the coroutine runs it starts the move and finishes in the same
// step; the work itself goes on in the background thread.
engine::Routine DownloadManager::MoveJob(DownloadManager* self) {
  self->StartMove();
  co_return;
}

void DownloadManager::CallMoveCallback(bool committed) {
  // Calls a copy, so the callback may register another one, or restart the manager and clear
  // moveCallback_, without destroying the function that is running.
  const MoveCallback callback = moveCallback_;
  callback(committed);
}

void DownloadManager::StartMove() {
  // One move runs at a time. A second request while it runs starts no thread, but
  // StartMoveTempUpdateFileLua has already replaced the callback, so the running move reports to
  // the newer one.
  if (startMove_) return;
  startMove_ = true;
  StagedUpdatePaths paths{paths_.tempRoot, paths_.updateRoot, paths_.tempFolder};
  StartBackgroundThread([this, paths, session = session_] {
    StagedUpdate update(paths);
    // Read before Commit, which changes what is staged. Without it, a run that had nothing to
    // commit could not be told from one that moved files, and the entries below would be switched
    // for no reason.
    const bool staged = update.IsStaged();
    bool committed = true;
    try {
      update.Commit();
    } catch (...) {
      committed = false;
      // The marker decides what the next boot does, so the message says which way it went.
      Logger::LogError(
          update.IsMarked()
              ? "[DownloadManager](StartMoveTempUpdateFile) the commit of the staged update stopped "
                "short; the next boot finishes it: " +
                    CurrentErrorText()
              : "[DownloadManager](StartMoveTempUpdateFile) the staged update cannot be committed "
                "and stays staged; the installed version plays on: " +
                    CurrentErrorText());
    }
    // An ended session's tables and flags have been reset by EndSession and may already serve the
    // next session, so this thread must leave them alone.
    if (session->ended) return;
    // Committed entries now live in the update tree.
    if (staged && committed) {
      // The list of pointers is copied under the lock and walked without it; the FileInfo objects
      // are shared, so the change reaches the table's entries.
      std::vector<FileInfoPtr> entries;
      {
        const std::shared_lock lock(tablesLock_);
        entries = fileInfoDict_.entries();
      }
      for (const FileInfoPtr& info : entries) {
        if (info->filePathType == FilePathType::TEMPAB) info->filePathType = FilePathType::UPDAB;
      }
    }
    // The timer brings the callback to the main thread, and the session is tested again there
    // because it may end between the two.
    core::TimerManager::AddTimer(0, 0, 1, [this, session, committed] {
      if (!session->ended) CallMoveCallback(committed);
    });
    startMove_ = false;
  });
}

void DownloadManager::StartDeleteFileLua() {
  core::CoroutineManager::Instance().EnqueueAction(StartDeleteFile());
}

engine::Routine DownloadManager::StartDeleteFile() { return DeleteJob(this, false); }

void DownloadManager::StartDeleteFileByTimeLua(int hour) {
  deleteTimespanByHour_ = hour;
  core::CoroutineManager::Instance().EnqueueAction(StartDeleteFileByTime());
}

engine::Routine DownloadManager::StartDeleteFileByTime() { return DeleteJob(this, true); }

engine::Routine DownloadManager::DeleteJob(DownloadManager* self, bool byTime) {
  self->StartDelete(byTime);
  co_return;
}

// What the thread needs from the tables is gathered here, before it starts, so it works on its own
// copies and a later change to the tables or to the hour setting does not reach it.
void DownloadManager::StartDelete(bool byTime) {
  if (startDelete_) return;
  startDelete_ = true;
  // Only entries read from a list count: a file fetched by DownloadFile says nothing of the bundles.
  std::vector<std::string> listed;
  // Files being transferred keep their unfinished copies.
  Leftovers leftovers;
  for (const FileInfoPtr& info : fileInfoDict_.entries()) {
    if (!info->fromDownloadFile) listed.push_back(info->json.path);
    // The key must be spelled exactly as the folder walk spells the file, full path plus suffix,
    // or the copy of a running transfer would be deleted under it.
    if (info->status == FileStatus::DOWNLOAD) leftovers.busy.insert(GetFullPath(*info) + prefix);
  }
  StartBackgroundThread([this, session = session_, byTime, hours = deleteTimespanByHour_,
                         listed = std::move(listed), leftovers = std::move(leftovers)] {
    DeleteLeftovers(session, leftovers);
    DeleteThreadFun(session, byTime, hours, listed);
  });
}

// What abandoned transfers and cut commits leave: unfinished copies in the update tree, and a staged folder
// that holds nothing but empty folders.
void DownloadManager::DeleteLeftovers(const std::shared_ptr<Session>& session, const Leftovers& leftovers) {
  Guard("[DownloadManager](DeleteLeftovers)", [&] {
    std::error_code error;
    if (fs::is_directory(paths_.updateAssetBundles, error)) {
      // The extension is the suffix without its dot.
      FileUtil::RecursionFileExecute(paths_.updateAssetBundles.string(), prefix + 1,
                                     [&](const std::string& file) {
                                       if (session->ended || leftovers.busy.count(file)) return;
                                       FileOps::System().RemoveFile(file);
                                       Logger::Log("[Log] delete file:" + file);
                                     });
    }
    StagedUpdate staged({paths_.tempRoot, paths_.updateRoot, paths_.tempFolder});
    // The staged folder goes only when no transfer was running at the start, since a transfer may
    // be about to write into it.
    if (leftovers.busy.empty() && !session->ended && staged.IsEmptyLeftover()) staged.RemoveLeftover();
  });
}

// Deletes bundles in the update tree that the list no longer names. By time, a file must also have
// an underscore in its relative path and be older than the manifest by more than the given hours.
// An empty list stops the run, since otherwise every bundle but the manifest would count as
// unlisted.
void DownloadManager::DeleteThreadFun(std::shared_ptr<Session> session, bool byTime, int hours,
                                      std::vector<std::string> listed) {
  Guard("[DownloadManager](DeleteThreadFun)", [&] {
    const std::unordered_set<std::string> names(listed.begin(), listed.end());
    const fs::path folder = paths_.updateAssetBundles;
    const fs::path manifest = folder / kManifest;
    std::optional<std::int64_t> reference;
    if (byTime) {
      // Age is measured against the manifest's time and not the clock, so a device left unused for
      // weeks does not age its files. Without a manifest there is no reference and nothing is
      // deleted.
      reference = ModifiedSeconds(manifest);
      if (names.empty() || !reference) return;
    }
    if (names.empty()) return;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;
    const std::int64_t span = static_cast<std::int64_t>(hours) * 3600;
    FileUtil::RecursionFileExecute(folder.string(), "ab", [&](const std::string& file) {
      if (session->ended) return;
      std::string relative = fs::path(file).lexically_relative(folder).generic_string();
      std::replace(relative.begin(), relative.end(), '\\', '/');
      if (names.count(relative) || relative == kManifest) return;
      if (byTime) {
        const auto modified = ModifiedSeconds(file);
        // With 24 hours the span is 86400 seconds: a file 90000 seconds older than the manifest
        // goes, one exactly 86400 older stays.
        if (relative.find('_') == std::string::npos || !modified || *reference - *modified <= span) return;
        try {
          FileOps::System().RemoveFile(file);
        } catch (...) {
          Logger::LogError("[Log] delete thread fun:" + CurrentErrorText());
        }
      } else {
        try {
          FileOps::System().RemoveFile(file);
        } catch (...) {
          Logger::LogError("[Log] delete thread fun:" + CurrentErrorText());
        }
        Logger::Log("[Log] delete file:" + file);
      }
      // Reached only after a deletion was tried, so a long run of deletions leaves gaps for other
      // file work, while kept files cost no wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  });
  if (!session->ended) startDelete_ = false;
}

void DownloadManager::DownloadByJava(bool value) {
  if (engine::AndroidPlugin::HasApi("DownloadManager")) downloadByJava_ = value;
}

// Without the plugin API the answer is true, so callers see the file as present and have nothing
// to fetch.
bool DownloadManager::IsDownloadObbFile(const std::string& md5, std::int64_t size) {
  if (!engine::AndroidPlugin::HasApi("ObbDownloadManager")) return true;
  return engine::AndroidPlugin::IsObbFileExists(md5, size);
}

void DownloadManager::DownloadObbFile(const std::string& md5, std::int64_t size, ObbProgress progress,
                                      ObbComplete complete) {
  if (!engine::AndroidPlugin::HasApi("ObbDownloadManager")) return;
  progressObbCallback_ = std::move(progress);
  completeObbCallback_ = std::move(complete);
  engine::AndroidPlugin::StartDownloadObbFile(md5, size);
}

void DownloadManager::CallBackDownloadObb(bool ok) {
  if (!completeObbCallback_) return;
  // Both members are cleared before the call, so the callback can start another download without
  // its new callbacks being wiped afterwards. A second completion report finds no callback and
  // does nothing.
  const ObbComplete callback = std::move(completeObbCallback_);
  completeObbCallback_ = nullptr;
  progressObbCallback_ = nullptr;
  callback(ok);
}

void DownloadManager::CallBackDownloadObbProgress(std::int64_t size, std::int64_t total) {
  progressObbCallback_(size, total);
}

void DownloadManager::UnZipFileLua(const std::string& fullpath, const std::string& savePath) {
  // An empty savePath unpacks beside the archive: "/data/a/x.zip" goes into "/data/a".
  ZipHelper::UnZip(fullpath, savePath.empty() ? fs::path(fullpath).parent_path().string() : savePath, "",
                   true);
}

}  // namespace ormo::resources
