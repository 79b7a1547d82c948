/*
 * Keeps two tables of files, the one shipped with the package and the one the update list names,
 * and works out which listed files the device lacks. The load routines fill the tables, then check
 * threads judge each entry and set its status to NEW or OLD, which the counting methods read.
 * Threads and timers hold the Session they began in, and EndSession marks it ended, joins the
 * session's threads and clears the tables before a new one is made. Results return to the main
 * thread through timers, and NewUpdate hands over progress and queued platform downloads.
 */
#include "resources/update/download_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "core/timing/coroutine_manager.h"
#include "core/timing/timer_manager.h"
#include "engine/base/error.h"
#include "engine/device/android_plugin.h"
#include "resources/cache/loader_helper.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"

namespace ormo::resources {

namespace fs = std::filesystem;
using core::Logger;

namespace {

// Whether the entry's name carries the md5 of its content ("name_<md5>.ab"): such a name changes with the
// content, so a file under it holds that content. Other names (the manifest, a script archive) stay the same
// from version to version.
bool NameCarriesMd5(const JsonInfo& json) {
  // For md5 "ab12", the stem "icon_ab12" has 9 characters, ends with the md5 and has '_' at index
  // 9 - 4 - 1 = 4, so it matches; "iconab12" does not. The length test comes first and keeps that
  // index from going below zero.
  const std::string stem = fs::path(json.path).stem().string();
  return stem.size() > json.md5.size() && stem.ends_with(json.md5) &&
         stem[stem.size() - json.md5.size() - 1] == '_';
}

// Whether the file at `full` holds the entry's content. A name carrying its md5 is judged by the file's
// presence (or by its hash when `hashAll`); any other name by its size and hash, since an earlier version
// stands under the same name.
bool HoldsContent(const std::string& full, const JsonInfo& json, bool hashAll) {
  std::error_code error;
  if (!fs::is_regular_file(full, error)) return false;
  // An entry without an md5 offers nothing to compare, so the file's presence settles it.
  if (json.md5.empty() || (NameCarriesMd5(json) && !hashAll)) return true;
  const auto size = fs::file_size(full, error);
  // The size is compared first because a mismatch saves reading the whole file for its hash. A
  // listed size of zero or less counts as unknown and leaves the decision to the hash.
  if (error || (json.size > 0 && size != static_cast<std::uintmax_t>(json.size))) return false;
  return FileUtil::MD5File(full) == json.md5;
}

}  // namespace

FileInfoPtr DownloadManager::OrderedTable::Find(const std::string& path) const {
  const auto found = byPath_.find(path);
  return found == byPath_.end() ? nullptr : found->second;
}

// The map is tried first, so a repeated path leaves both containers untouched and the first entry
// stands. The two must hold the same entries: the vector keeps the list's order and the map
// answers lookups. An entry's path must not change after this, as the map keeps the path it had
// when added.
bool DownloadManager::OrderedTable::Add(const FileInfoPtr& info) {
  if (!byPath_.emplace(info->json.path, info).second) return false;
  entries_.push_back(info);
  return true;
}

void DownloadManager::OrderedTable::Clear() {
  entries_.clear();
  byPath_.clear();
}

DownloadManager::~DownloadManager() { Destroy(); }

void DownloadManager::Init() {
  paths_ = {PathUtil::GetABUpdatePath(),      PathUtil::GetTempABUpdatePath(),
            PathUtil::GetUpdateRootPath(),    PathUtil::GetTempUpdateRootPath(),
            PathUtil::GetTempUpdateRootDir(), PathUtil::GetResConfigBasePath()};
  // Other threads reach the timers later; the instance must exist before they do.
  core::TimerManager::Instance();
  engine::WebClient::SetMaxConnectionsPerHost(kConnectionsPerHost);
  SetResUrl("");
  SetResUrl2("");
  checkForce_ = checkMd5_ = false;
  checkCallback_ = nullptr;
  completeCallback_ = nullptr;
  moveCallback_ = nullptr;
  threadSleepMilSec_ = 1;
  startDownload_ = startCheck_ = startDelete_ = startMove_ = false;
  downloadByJava_ = engine::AndroidPlugin::HasApi("DownloadManager");
}

void DownloadManager::SetResUrl(std::string url) {
  const std::lock_guard lock(urlLock_);
  resUrl_ = std::move(url);
}

void DownloadManager::SetResUrl2(std::string url) {
  const std::lock_guard lock(urlLock_);
  resUrl2_ = std::move(url);
}

// Runs on Restart and Destroy, and the order matters: end the session, join its threads, then
// clear what they shared. Clearing before the joins would let a worker still finishing put entries
// back.
void DownloadManager::EndSession(bool pauseTimer) {
  // Ending the session first stops the workers taking entries and drops whatever they still hand over.
  session_->ended = true;
  session_->cancel.Cancel();
  autoEvent_.Set();
  std::vector<std::thread> threads;
  {
    const std::lock_guard lock(threadsLock_);
    // The threads are taken out under the lock and joined after its release, so a long join does
    // not hold up whoever needs threadsLock_.
    threads.swap(sessionThreads_);
  }
  for (std::thread& thread : threads) thread.join();
  JoinCheckThreads();
  // Timers and background threads from before still hold the old object, whose ended flag stays
  // true, so their late calls are dropped. Resetting the flag on the same object would bring them
  // back to life.
  session_ = std::make_shared<Session>();

  {
    const std::lock_guard lock(completeLock_);
    if (timerId_ > 0) {
      // Destroy only pauses the timer and keeps its id; Restart stops it and zeroes the id, so a
      // later start has to make a new one.
      if (pauseTimer) {
        core::TimerManager::Pause(timerId_);
      } else {
        core::TimerManager::Stop(timerId_);
        timerId_ = 0;
      }
    }
    completeTaskQue_.clear();
  }
  {
    const std::lock_guard lock(downloadLock_);
    downloadTaskList_.clear();
  }
  {
    const std::unique_lock lock(tablesLock_);
    fileInfoDict_.Clear();
    baseFileInfoDict_.Clear();
  }
  if (downloadByJava_) {
    const std::lock_guard lock(javaDownloadLock_);
    javaDownloadTaskQue_.clear();
    Guard("DownloadManager", [] {
      if (engine::AndroidPlugin::HasApi("DownloadManager")) engine::AndroidPlugin::ClearDownloadQueue();
    });
  }
  checkForce_ = checkMd5_ = false;
  threadSleepMilSec_ = 1;
  checkCallback_ = nullptr;
  completeCallback_ = nullptr;
  moveCallback_ = nullptr;
  startDownload_ = startCheck_ = startDelete_ = startMove_ = false;
}

void DownloadManager::Restart() { EndSession(false); }

// Background threads use this object, so it must not go away before they are joined. EndSession
// comes first because its ended flag lets the clean-up loops skip their remaining files. A second
// call, such as the destructor's after an explicit one, finds the thread lists empty.
void DownloadManager::Destroy() {
  EndSession(true);
  std::vector<std::thread> threads;
  {
    const std::lock_guard lock(threadsLock_);
    threads.swap(backgroundThreads_);
  }
  for (std::thread& thread : threads) thread.join();
}

void DownloadManager::NewUpdate() {
  std::vector<int> deltas;
  {
    const std::lock_guard lock(progressLock_);
    // The swap keeps the lock short: workers can go on adding sizes while the callbacks run, and
    // what they add waits for the next call.
    deltas.swap(addSizes_);
  }
  for (const int delta : deltas) progressCallback_(delta);
  if (!downloadByJava_) return;
  // Queued entries are handed to the platform downloader here, with the lock held until the queue
  // is empty, so an entry added meanwhile waits for the next call.
  const std::lock_guard lock(javaDownloadLock_);
  while (!javaDownloadTaskQue_.empty()) {
    const FileInfoPtr info = std::move(javaDownloadTaskQue_.front());
    javaDownloadTaskQue_.pop_front();
    engine::AndroidPlugin::DownLoadFile(GetResUrl(*info), GetFullPath(*info), info->json.path, info->json.md5,
                                        info->unzip);
  }
}

FileInfoPtr DownloadManager::Find(const std::string& path) const {
  const std::shared_lock lock(tablesLock_);
  return fileInfoDict_.Find(path);
}

// The path depends on filePathType at the moment of the call: the same entry gives a staged path
// before a commit and an update path after it. A DEFAULT entry's path is used as it stands, with
// no folder put before it.
std::string DownloadManager::GetFullPath(const FileInfo& info) const {
  switch (info.filePathType) {
    case FilePathType::UPDAB:
      return (paths_.updateAssetBundles / info.json.path).string();
    case FilePathType::TEMPAB:
      return (paths_.tempAssetBundles / info.json.path).string();
    case FilePathType::DEFAULT:
      break;
  }
  return info.json.path;
}

// The session is tested when the timer fires and not when it is set, so a restart during the delay
// drops the call.
void DownloadManager::CallOnMainThread(const std::shared_ptr<Session>& session, float delay,
                                       void (DownloadManager::*call)()) {
  core::TimerManager::AddTimer(delay, 0, 1, [this, session, call] {
    if (!session->ended) (this->*call)();
  });
}

void DownloadManager::LoadBaseConfigLua(Callback callback) {
  core::CoroutineManager::Instance().EnqueueAction(LoadBaseConfig(std::move(callback)));
}

engine::Routine DownloadManager::LoadBaseConfig(Callback callback) {
  return LoadBaseConfigJob(this, std::move(callback));
}

// The callback is taken by value because the coroutine suspends for a frame; its own copy lives in
// the coroutine frame, while a reference could outlast the caller's object.
engine::Routine DownloadManager::LoadBaseConfigJob(DownloadManager* self, Callback callback) {
  co_await engine::NextFrame();
  self->ReadBaseConfig(callback);
}

void DownloadManager::LoadConfigLua(Callback callback) {
  core::CoroutineManager::Instance().EnqueueAction(LoadConfig(std::move(callback)));
}

engine::Routine DownloadManager::LoadConfig(Callback callback) {
  return LoadConfigJob(this, std::move(callback));
}

engine::Routine DownloadManager::LoadConfigJob(DownloadManager* self, Callback callback) {
  co_await engine::NextFrame();
  self->ReadConfig(callback);
}

void DownloadManager::ReadBaseConfig(const Callback& callback) {
  const auto bytes = FileUtil::ReadAllBytes(paths_.packageList);
  // A missing or empty package list still calls back, so a script waiting for the load can go on
  // with an empty base table.
  if (!bytes || bytes->empty()) {
    callback();
    Logger::LogError("[Log]<color=#00BFFF>~~~~~~~~~~~~~~~~~~~~~Load Base Config null</color> ");
    return;
  }
  const Bytes plain = QvEncryptDecryptTool::Decrypt(*bytes, QvEncryptDecryptTool::Key);
  const std::string text(plain.begin(), plain.end());
  // The callback comes whatever the list holds: entries read before a fault stay, and the check judges
  // the rest by what the device holds.
  try {
    if (!text.empty()) AddBaseEntries(ParseResourceList(text));
  } catch (...) {
    Logger::LogError("[Log] download manager load base config cannot read " + paths_.packageList + ": " +
                     CurrentErrorText());
  }
  callback();
}

void DownloadManager::AddBaseEntries(std::vector<JsonInfo> entries) {
  for (JsonInfo& json : entries) {
    auto info = std::make_shared<FileInfo>();
    info->json = std::move(json);
    const std::unique_lock lock(tablesLock_);
    // Add fails only when the path is already there, and the lock is still held, so the Find below
    // cannot return null.
    if (baseFileInfoDict_.Add(info)) continue;
    // A second load of the same list adds nothing; a list that names a path twice keeps the first entry.
    if (baseFileInfoDict_.Find(info->json.path)->json.md5 != info->json.md5)
      Logger::LogWarn("[Log] download manager load base config have same key:" + info->json.path);
  }
}

void DownloadManager::ReadConfig(const Callback& callback) {
  const fs::path staged = paths_.tempAssetBundles / "resource.json";
  // The staged list comes first because it describes the update not yet committed; the installed
  // list is read only when none is staged.
  const fs::path list = fs::exists(staged) ? staged : paths_.updateAssetBundles / "resource.json";
  const auto text = FileUtil::ReadAllText(list.string());
  std::vector<JsonInfo> entries;
  if (text && !text->empty()) {
    // The list came from a content server: one that does not read leaves the update list as it was, and
    // the scripts, called back as always, find nothing more to fetch.
    try {
      entries = ParseResourceList(*text);
    } catch (const std::exception& error) {
      Logger::LogWarn("[Log] download manager load config cannot read " + list.string() + ": " +
                      error.what());
    }
  }
  {
    const int miniGameId = core::ConfigManager::MiniGameId();
    for (JsonInfo& json : entries) {
      auto info = std::make_shared<FileInfo>();
      info->json = std::move(json);
      // With a mini game running, entries marked "999" are moved out of the early groups: with
      // pack 8 and level 888, a request for packs 0 to 1 no longer takes them by pack number, nor
      // one for 0 to 0 by level.
      if (miniGameId > 0 && info->json.mini == "999") {
        info->json.level = 888;
        info->json.pack = 8;
        info->json.sort = 20000;
      }
      // The path is later joined to the update folders to form file names, so one that leads
      // outside them must not enter the table.
      if (!IsContainedPath(info->json.path)) {
        Logger::LogWarn("[Log] download manager load config skips a path outside its folder:" +
                        info->json.path);
        continue;
      }
      const std::unique_lock lock(tablesLock_);
      if (!fileInfoDict_.Add(info)) {
        Logger::LogWarn("[Log] download manager load config have same key:" + info->json.path);
      }
    }
  }
  callback();
}

// The new callback and md5 setting also reach a check that is already running: Judge reads
// checkMd5_ for each entry, and the callback is read only at the end. The force setting is copied
// once by each thread as it starts.
void DownloadManager::StartCheckFileLua(int threadCount, Callback callback, bool md5, bool force) {
  checkCallback_ = std::move(callback);
  checkMd5_ = md5;
  checkForce_ = force;
  // A running check keeps its own thread count, so that its last thread still knows it is the last.
  if (!startCheck_) maxCheckThreadCount_ = BoundedThreadCount(threadCount, "a check");
  core::CoroutineManager::Instance().EnqueueAction(StartCheckFile());
}

engine::Routine DownloadManager::StartCheckFile() { return CheckJob(this); }

engine::Routine DownloadManager::CheckJob(DownloadManager* self) {
  // Tested on both sides of the frame's wait, because two requests in one frame would both pass
  // the first test.
  if (self->startCheck_) co_return;
  co_await engine::NextFrame();
  if (self->startCheck_) co_return;  // a check queued earlier started meanwhile
  self->StartCheckThreads();
}

// hardware_concurrency may answer 0 when the number is unknown; the clamp then gives
// kMinThreadLimit.
int DownloadManager::ThreadLimit() {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors * kThreadsPerProcessor, kMinThreadLimit, kMaxThreadLimit);
}

int DownloadManager::BoundedThreadCount(int requested, std::string_view what) {
  const int limit = ThreadLimit();
  // Zero and negative requests become one thread, since a check with no threads would never count
  // itself done or call back.
  if (requested <= limit) return std::max(1, requested);
  Logger::LogWarn(fmt::format("[DownloadManager] {} asked for {} threads; this machine starts at most {}",
                              what, requested, limit));
  return limit;
}

// Every thread of the last check has counted itself done, so each is at most returning.
void DownloadManager::JoinCheckThreads() {
  std::vector<std::thread> threads;
  {
    const std::lock_guard lock(threadsLock_);
    threads.swap(checkThreads_);
  }
  for (std::thread& thread : threads) thread.join();
}

void DownloadManager::StartCheckThreads() {
  JoinCheckThreads();
  // The stored count must equal the number of threads started below, because CheckThread compares
  // against it to find the last one. The done count is reset before the first thread can raise it.
  const int threads = BoundedThreadCount(maxCheckThreadCount_.load(), "a check");
  maxCheckThreadCount_ = threads;
  completeCheckThreadCount_ = 0;
  startCheck_ = true;
  std::vector<FileInfoPtr> entries;
  {
    const std::shared_lock lock(tablesLock_);
    // Each thread gets its own copy of this list, so it can walk the entries without holding
    // tablesLock_; the FileInfo objects behind the pointers stay shared.
    entries = fileInfoDict_.entries();
  }
  const std::lock_guard lock(threadsLock_);
  for (int i = 0; i < threads; ++i) {
    checkThreads_.emplace_back([this, session = session_, entries] { CheckThread(session, entries); });
  }
}

void DownloadManager::CheckThread(std::shared_ptr<Session> session, std::vector<FileInfoPtr> entries) {
  Guard("[DownloadManager](CheckThread)", [&] {
    const bool force = checkForce_;
    for (const FileInfoPtr& info : entries) {
      if (session->ended) return;
      if (!force) {
        // The lock makes test and change one step, so each INIT entry is claimed by one thread:
        // the first turns it to CHECK and the others pass on. With force this is skipped, and each
        // thread judges the entries whatever their status.
        const std::lock_guard lock(statusLock_);
        if (info->status != FileStatus::INIT) continue;
        info->status = FileStatus::CHECK;
      }
      Judge(*info);
    }
  });
  // An ended session's thread must not count itself, since the counters may already belong to the
  // next check.
  if (session->ended) return;
  // Only the thread whose increment reaches the full count reports: of four threads, the one that
  // gets 4. It clears startCheck_ before setting the timer, so the callback may start another
  // check.
  if (++completeCheckThreadCount_ == maxCheckThreadCount_) {
    startCheck_ = false;
    CallOnMainThread(session, kCheckCallbackDelay, &DownloadManager::CallCheckCallback);
  }
}

void DownloadManager::CallCheckCallback() {
  if (!startCheck_) JoinCheckThreads();  // a check started since then joins them itself before it starts
  // A copy, because the callback may itself start a check and so replace checkCallback_ while it
  // is running.
  const Callback callback = checkCallback_;
  callback();
}

void DownloadManager::Judge(FileInfo& info) const {
  FileInfoPtr base;
  {
    const std::shared_lock lock(tablesLock_);
    base = baseFileInfoDict_.Find(info.json.path);
  }
  // A package entry with the same md5 settles it without touching the disk, and the file is looked
  // at, and perhaps hashed, only when that fails.
  const bool present =
      (base && base->json.md5 == info.json.md5) || HoldsContent(GetFullPath(info), info.json, checkMd5_);
  // A transfer that finished meanwhile has the last word.
  FileStatus expected = info.status.load();
  // A failed exchange loads the current status into expected, so the loop tests for DOWNLOAD again
  // before each new try and does not overwrite it.
  while (expected != FileStatus::DOWNLOAD &&
         !info.status.compare_exchange_weak(expected, present ? FileStatus::NEW : FileStatus::OLD)) {
  }
}

// Goes from cheap to costly: the recorded status, then the package's md5, then the file itself. A
// path the update list does not name is never current. The result is not written back to the
// status.
bool DownloadManager::IsCurrentFile(const std::string& path) const {
  FileInfoPtr info, base;
  {
    const std::shared_lock lock(tablesLock_);
    info = fileInfoDict_.Find(path);
    base = baseFileInfoDict_.Find(path);
  }
  if (!info) return false;
  if (info->status == FileStatus::NEW) return true;
  if (base && base->json.md5 == info->json.md5) return true;
  return HoldsContent(GetFullPath(*info), info->json, false);
}

// An asset counts as newest only when its bundle and each bundle GetRelys lists for it are
// current; one that cannot be resolved to a file makes the answer false. The relys' own relys are
// not followed here.
bool DownloadManager::IsNewestAsset(const std::string& assetPath) const {
  const std::optional<std::string> bundle = LoaderHelper::GetAssetABName(assetPath);
  if (!bundle || !LoaderHelper::HasABPath(*bundle)) {
    Logger::Log("[Log] not found ab path " + assetPath);
    return false;
  }
  const std::optional<std::string> file = LoaderHelper::GetABPathWithOutMD5(*bundle);
  if (!file || !IsCurrentFile(*file)) return false;
  const std::vector<AssetBundleIndex>* relys = LoaderHelper::GetRelys(*bundle);
  if (!relys) return true;
  for (const AssetBundleIndex& rely : *relys) {
    const std::optional<std::string> name = LoaderHelper::GetABName(rely.index);
    const std::optional<std::string> needed = name ? LoaderHelper::GetABPathWithOutMD5(*name) : std::nullopt;
    if (!needed || !IsCurrentFile(*needed)) return false;
  }
  return true;
}

int DownloadManager::GetTotal() const { return static_cast<int>(fileInfoDict_.entries().size()); }

// Counts OLD entries only, so one being transferred leaves this number and appears in
// GetLeftByDownloading.
int DownloadManager::GetLeftTotal() const {
  return static_cast<int>(
      std::count_if(fileInfoDict_.entries().begin(), fileInfoDict_.entries().end(),
                    [](const FileInfoPtr& info) { return info->status == FileStatus::OLD; }));
}

int DownloadManager::GetLeftByDownloading() const {
  return static_cast<int>(
      std::count_if(fileInfoDict_.entries().begin(), fileInfoDict_.entries().end(),
                    [](const FileInfoPtr& info) { return info->status == FileStatus::DOWNLOAD; }));
}

// An entry passes by its pack number, by naming the running mini game when the range ends at 1 or
// lower, or by level 0 when the range ends at 0 or lower bounds aside, exactly at 0.
bool DownloadManager::PassesPackRule(const FileInfo& info, int low, int high) const {
  const JsonInfo& json = info.json;
  if (low <= json.pack && json.pack <= high) return true;
  const int miniGameId = core::ConfigManager::MiniGameId();
  if (high <= 1 && miniGameId >= 1 && !json.mini.empty()) {
    // The field is a list split by '#': with mini game 305, "12#305" gives 12, then 305, and
    // passes. An empty or non-numeric part gives 0, which cannot match because the id is at least
    // 1.
    std::string_view rest = json.mini;
    for (;;) {
      const auto hash = rest.find('#');
      const std::string_view part = rest.substr(0, hash);
      int id = 0;
      for (const char c : part) {
        // The limit stops overflow: an id of at most 100000000 becomes at most 1000000009 with one
        // more digit, which fits an int, and a larger one is given up.
        if (c < '0' || c > '9' || id > 100000000) {
          id = 0;
          break;
        }
        id = id * 10 + (c - '0');
      }
      if (id == miniGameId) return true;
      if (hash == std::string_view::npos) break;
      rest.remove_prefix(hash + 1);
    }
  }
  return high == 0 && json.level == 0;
}

int DownloadManager::GetLeftByPack(int low, int high) const {
  int count = 0;
  for (const FileInfoPtr& info : fileInfoDict_.entries()) {
    const FileStatus status = info->status;
    if ((status == FileStatus::OLD || status == FileStatus::DOWNLOAD) && PassesPackRule(*info, low, high))
      ++count;
  }
  return count;
}

// Takes the same entries as GetLeftByPack, so count and size describe one set. Entries in transfer
// add their full size, whatever has already arrived.
double DownloadManager::GetLeftSizeByPack(int low, int high) const {
  double size = 0;
  for (const FileInfoPtr& info : fileInfoDict_.entries()) {
    const FileStatus status = info->status;
    if ((status == FileStatus::OLD || status == FileStatus::DOWNLOAD) && PassesPackRule(*info, low, high)) {
      size += info->json.size;
    }
  }
  return size;
}

// Uses the pack range alone, without the mini game and level rules: an entry with pack 5 and level
// 0 counts as left for the range 0 to 0, but not in this total.
int DownloadManager::GetTotalByPack(int low, int high) const {
  return static_cast<int>(std::count_if(
      fileInfoDict_.entries().begin(), fileInfoDict_.entries().end(),
      [&](const FileInfoPtr& info) { return low <= info->json.pack && info->json.pack <= high; }));
}

int DownloadManager::GetLeftByLevel(int low, int high) const {
  return static_cast<int>(std::count_if(
      fileInfoDict_.entries().begin(), fileInfoDict_.entries().end(), [&](const FileInfoPtr& info) {
        return info->status == FileStatus::OLD && low <= info->json.level && info->json.level <= high;
      }));
}

int DownloadManager::GetTotalByLevel(int low, int high) const {
  return static_cast<int>(std::count_if(
      fileInfoDict_.entries().begin(), fileInfoDict_.entries().end(),
      [&](const FileInfoPtr& info) { return low <= info->json.level && info->json.level <= high; }));
}

int DownloadManager::GetDownloadCount() const {
  const std::lock_guard lock(downloadLock_);
  return static_cast<int>(downloadTaskList_.size());
}

void DownloadManager::SetFileStatus(const std::string& path, int status) {
  // The range is tested before the cast so that no number without a status gets in. DOWNLOAD
  // serves as the upper bound, so a status added after it would be refused until this test
  // changes.
  if (status < 0 || status > static_cast<int>(FileStatus::DOWNLOAD)) return;
  if (const FileInfoPtr info = fileInfoDict_.Find(path)) info->status = static_cast<FileStatus>(status);
}

}  // namespace ormo::resources
