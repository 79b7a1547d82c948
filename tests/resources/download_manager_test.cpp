/*
 * Drives the download manager against two local HTTP servers and a fresh folder tree, and judges
 * it by the files left on disk, the requests the servers counted and the callbacks that arrived.
 * Tests write a list of paths, digests and sizes, load it, start workers, and then turn the
 * client's frame by hand until a callback or a status shows the end. The manager, the timer
 * manager and the host are process-wide, so the fixture sets them up for a test and tears them
 * down after it. Paths have to be set before the manager is used, and a list has to be loaded
 * before its entries can be looked up.
 */
#include "resources/update/download_manager.h"

#include <gmock/gmock.h>

#include <numeric>

#include "core/timing/coroutine_manager.h"
#include "core/timing/timer_manager.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/crypto/md5.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "resources/paths/path_util.h"
#include "tests/support/file_tree.h"
#include "tests/support/http_server.h"

namespace ormo::resources {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::HttpFault;

// The digest covers the exact bytes of the text, so a list entry built from it matches the served
// content and nothing else.
std::string Md5Of(const std::string& text) {
  return engine::Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The host of the serial job queue.
class Loader : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("DownloadTestLoader");
    type.Base(engine::of<engine::Component>);
  }
};

class DownloadTest : public testing::Test {
 protected:
  // The folders are set first because the PathUtil calls below give paths that depend on them. The
  // scene object comes before the owner source, and the manager is taken last, once paths, host
  // and routine owner are in place.
  void SetUp() override {
    const fs::path root = test::FreshFolder("device");
    data_ = root / "data";
    engine::Application::SetPaths((root / "package").string(), data_.string());
    engine::AndroidHost::SetCurrent(std::make_shared<engine::DesktopAndroidHost>(root / "package/assets"));
    // The six values are matched by position, so their order has to follow the order DownloadPaths
    // expects.
    paths_ = {PathUtil::GetABUpdatePath(),      PathUtil::GetTempABUpdatePath(),
              PathUtil::GetUpdateRootPath(),    PathUtil::GetTempUpdateRootPath(),
              PathUtil::GetTempUpdateRootDir(), PathUtil::GetResConfigBasePath()};
    loader_ = engine::SceneObject::Create("Loader")->AddComponent<Loader>();
    // The lambda reads loader_ when it is called, not now, and captures the fixture by pointer, so
    // it may be used only while this fixture lives.
    core::CoroutineManager::SetOwnerSource([this]() -> engine::Component* { return loader_; });
    manager_ = &DownloadManager::Instance();
    // A short limit lets a stalled transfer run through its whole series of tries well inside the
    // 10 s that PumpUntil allows. Tests that need a stall to last raise it to 30 s.
    manager_->SetTimeout(400ms);
    manager_->SetResUrl(first_.BaseUrl() + "/res");
  }
  // The manager goes first, while the host, the world and the servers it may still be using exist.
  // The servers are members and are destroyed after this method has run.
  void TearDown() override {
    manager_->Destroy();
    engine::AndroidHost::SetCurrent(nullptr);
    engine::World::Clear();
    ResetGlobals();
  }

  // One frame of the client: the engine's routines (the job queue among them), the timers, the downloader.
  void Frame() {
    engine::World::RunFrame(kFrame);
    core::TimerManager::Instance().Update(kFrame);
    manager_->NewUpdate();
  }

  // Runs a job to its end at once, frames and all.
  static void RunJob(engine::Routine job) {
    // Step returns true while work is left. No frame runs in between, so a job that waited for
    // something only Frame moves would never end here.
    while (job.Step()) {
    }
  }

  // Serves `files` from the first server and lists them in the update list.
  void List(const std::map<std::string, std::string>& files) {
    // The JSON is put together by hand, for example
    // {"a_1.ab":{"path":"a_1.ab","md5":"...","size":5}} for the content "alpha". Nothing is
    // escaped, so paths must hold no quotes or backslashes.
    std::string list = "{";
    for (const auto& [path, content] : files) {
      // Both servers get the same content, so a test can turn to the second address without
      // further setup, and a fault is then added on one server alone.
      first_.Serve("/res/" + path, content);
      second_.Serve("/res/" + path, content);
      // Only the opening brace is there before the first entry, so a longer text means that an
      // entry came before and a comma is due.
      if (list.size() > 1) list += ",";
      list += fmt::format(R"("{0}":{{"path":"{0}","md5":"{1}","size":{2}}})", path, Md5Of(content),
                          content.size());
    }
    // The list is written and read in the same call, so entries can be found as soon as List
    // returns.
    test::WriteFile(paths_.updateAssetBundles / "resource.json", list + "}");
    RunJob(manager_->LoadConfig(nullptr));
  }

  // Runs frames until done() holds. The assertion on a timeout leaves only this function, which
  // must therefore return void; the test goes on with whatever values it has, so the checks after
  // a pump still have to make sense then.
  template <class Done>
  void PumpUntil(Done&& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "timed out";
      Frame();
      // Gives the worker threads and servers real time to move on between frames.
      std::this_thread::sleep_for(1ms);
    }
  }

  // Keeps "no answer yet" apart from "answered with a failure": called turns true in both cases of
  // an answer, ok only in a good one.
  struct Outcome {
    bool called = false;
    bool ok = false;
  };

  // Turns the callback into a plain result by running frames until it comes. After a timeout the
  // result still holds its defaults, so ok is false as well.
  Outcome DownloadOne(const std::string& path) {
    Outcome outcome;
    manager_->Download(
        path,
        [&](const std::string&, bool ok, int) {
          outcome = {true, ok};
        },
        0, true);
    PumpUntil([&] { return outcome.called; });
    return outcome;
  }

  // Game time per frame, about 33 ms. It does not follow the clock: PumpUntil sleeps 1 ms between
  // frames, so timers run much faster than real time in these tests.
  static constexpr float kFrame = 1.f / 30;

  fs::path data_;
  DownloadPaths paths_;
  test::HttpServer first_, second_;
  // Not deleted by the fixture: the component was added to a scene object, and the world is
  // cleared in TearDown.
  Loader* loader_ = nullptr;
  DownloadManager* manager_ = nullptr;
};

TEST_F(DownloadTest, ChecksThenFetchesWhatIsMissingIntoTheUpdateTree) {
  List({{"a_1.ab", "alpha"}, {"ui/b_2.ab", std::string(200000, 'b')}, {"c_3.ab", "gamma"}});
  test::WriteFile(paths_.updateAssetBundles / "c_3.ab", "gamma");
  bool checked = false;
  manager_->StartCheckFileLua(
      2, [&] { checked = true; }, false, false);
  PumpUntil([&] { return checked; });
  // The total counts all three listed files, while what is left leaves out c_3.ab: 3 - 1 = 2.
  EXPECT_EQ(manager_->GetTotal(), 3);
  EXPECT_EQ(manager_->GetLeftTotal(), 2);

  std::vector<std::string> done;
  // Registered before the download starts, so that no completion can be missed; the pump below
  // needs both.
  manager_->RegistCompleteCallback([&](const std::string& path, bool ok, int) {
    EXPECT_TRUE(ok) << path;
    done.push_back(path);
  });
  manager_->StartDownloadLua(3);
  manager_->DownloadBySort();
  PumpUntil([&] { return done.size() == 2; });
  EXPECT_EQ(manager_->GetLeftTotal(), 0);
  EXPECT_EQ(test::ReadFile(paths_.updateAssetBundles / "ui/b_2.ab"), std::string(200000, 'b'));
  EXPECT_EQ(test::ReadTree(paths_.updateAssetBundles).size(), 4u);  // three bundles and the list, no ".temp"
  // No request at all shows that the check's verdict was used and the held file was not fetched
  // again.
  EXPECT_EQ(first_.Requests("/res/c_3.ab"), 0);
}

// Runs six kinds of fault through the same two rounds: first only the first address is bad, then
// both are.
TEST_F(DownloadTest, EachFaultCostsTheTriesThenTheSecondAddressAndNoBadFileStands) {
  manager_->SetResUrl2(second_.BaseUrl() + "/res");
  RunJob(manager_->StartDownload(2));
  // The number is the HTTP status to answer with. It matters for the Status fault; the other kinds
  // pass 0.
  const std::pair<HttpFault, int> faults[] = {{HttpFault::Status, 404},   {HttpFault::Status, 500},
                                              {HttpFault::WrongBytes, 0}, {HttpFault::Short, 0},
                                              {HttpFault::Drop, 0},       {HttpFault::Stall, 0}};
  int index = 0;
  for (const auto& [fault, status] : faults) {
    // A new path per fault keeps the servers' request counts apart, so the count for f1_x.ab is
    // not mixed with that of f0_x.ab.
    const std::string path = fmt::format("f{}_x.ab", index++);
    const std::string content = std::string(100000, 'g') + path;
    List({{path, content}});
    // An older file stands in the place of the new one, so the test can tell replaced from
    // untouched.
    test::WriteFile(paths_.updateAssetBundles / path, "old good copy");
    // A count of -1 keeps the fault on for all requests, in contrast to a positive count, after
    // which the server answers well again.
    first_.Fail("/res/" + path, fault, -1, status);

    // The second address serves well: one series of tries on the first, then the second.
    EXPECT_TRUE(DownloadOne(path).ok) << path;
    EXPECT_EQ(first_.Requests("/res/" + path), DownloadManager::kTries) << path;
    EXPECT_EQ(test::ReadFile(paths_.updateAssetBundles / path), content) << path;

    // Both fail: a failure is reported and the file that stood there is untouched.
    test::WriteFile(paths_.updateAssetBundles / path, "old good copy");
    second_.Fail("/res/" + path, fault, -1, status);
    // The round before may have left its mark on the entry. Clearing cdn lets this round begin as
    // the first one did.
    manager_->Find(path)->cdn = false;
    EXPECT_FALSE(DownloadOne(path).ok) << path;
    EXPECT_EQ(test::ReadFile(paths_.updateAssetBundles / path), "old good copy") << path;
    // Despite its name, prefix is put behind the path, giving a name such as f0_x.ab.temp for the
    // file under transfer. It must be gone after a failure.
    EXPECT_FALSE(fs::exists(paths_.updateAssetBundles / (path + DownloadManager::prefix))) << path;
    // The entry has to go back to OLD, or it would count as fetched although the old copy still
    // stands.
    EXPECT_EQ(manager_->Find(path)->status, FileStatus::OLD);
  }
}

// How often the second address is asked depends on whether a progress callback is registered, so
// the same fault ends in failure in one mode and in success in the other.
TEST_F(DownloadTest, TheSecondAddressGetsOneTryWithoutProgressAndAWholeSeriesWithIt) {
  manager_->SetResUrl2(second_.BaseUrl() + "/res");
  RunJob(manager_->StartDownload(1));
  // A passing fault of the second address: one try there fails, a series of them gets through.
  const struct {
    // The first row must be the one without progress, because the callback registered for the
    // second row stays registered. The second address fails once: one try gives 1 request and a
    // failure, a series gives 2 requests and a success.
    bool progress;
    bool ok;
    int secondTries;
  } modes[] = {{false, false, 1}, {true, true, 2}};
  int index = 0;
  for (const auto& mode : modes) {
    const std::string path = fmt::format("s{}_1.ab", index++);
    if (mode.progress) manager_->RegistProgressCallback([](int) {});
    List({{path, "second"}});
    first_.Fail("/res/" + path, HttpFault::Status, -1, 404);
    // One failure only, so a second request to this address would get the file.
    second_.Fail("/res/" + path, HttpFault::Status, 1, 503);

    EXPECT_EQ(DownloadOne(path).ok, mode.ok) << path;
    EXPECT_EQ(first_.Requests("/res/" + path), DownloadManager::kTries) << path;
    EXPECT_EQ(second_.Requests("/res/" + path), mode.secondTries) << path;
    // The file exists exactly when success was reported; a failed download must not leave one
    // behind.
    EXPECT_EQ(fs::exists(paths_.updateAssetBundles / path), mode.ok) << path;
  }
}

TEST_F(DownloadTest, QuittingDuringAStalledTransferIsQuick) {
  // With a 30 s limit, a Destroy that waited for the transfer to time out would go far beyond the
  // 2 s checked below.
  manager_->SetTimeout(30s);
  List({{"stall_1.ab", std::string(100000, 's')}});
  first_.Fail("/res/stall_1.ab", HttpFault::Stall);
  RunJob(manager_->StartDownload(2));
  // No frame runs in this test, so the transfer has to start on the workers alone. The wait below
  // lets the request reach the server first; otherwise Destroy might find nothing to break off.
  manager_->Download("stall_1.ab", nullptr, 0, true);
  while (first_.Active() == 0) std::this_thread::sleep_for(1ms);
  const auto start = std::chrono::steady_clock::now();
  // TearDown calls Destroy once more, so a second call has to be harmless.
  manager_->Destroy();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// A session is cut off in the middle of a transfer, and then the same path is downloaded in a new
// one.
TEST_F(DownloadTest, RestartDropsWhatTheOldSessionStillReports) {
  manager_->SetTimeout(30s);
  List({{"late_1.ab", "late"}});
  first_.Fail("/res/late_1.ab", HttpFault::Stall);
  bool called = false;
  RunJob(manager_->StartDownload(1));
  manager_->Download(
      "late_1.ab", [&](const std::string&, bool, int) { called = true; }, 0, true);
  while (first_.Active() == 0) std::this_thread::sleep_for(1ms);
  // The stalled transfer is still open at this point, so whatever it reports later belongs to the
  // old session.
  manager_->Restart();
  manager_->PutCompleteTask("late_1.ab", true);  // a host report for a path of the old list
  // Twenty frames are about 0.67 s of game time, in which a late report could come through if it
  // had not been dropped.
  for (int frame = 0; frame < 20; ++frame) Frame();
  EXPECT_FALSE(called);
  EXPECT_EQ(manager_->GetTotal(), 0);

  // Takes the stall off again, so the new session can get the file.
  first_.Fail("/res/late_1.ab", HttpFault::None, 0);
  // The restart emptied the list, as the total of 0 shows, so the entry has to be listed again
  // before it can be downloaded.
  List({{"late_1.ab", "late"}});
  RunJob(manager_->StartDownload(1));
  core::TimerManager::Instance()
      .Restart();  // a timer manager restart under the downloader's completion timer
  EXPECT_TRUE(DownloadOne("late_1.ab").ok);
}

// The sum of the reported deltas must equal the bytes that really arrived for good. Three files
// show this: one that succeeds, one with wrong content, and one that transfers well but cannot be
// moved into place.
TEST_F(DownloadTest, WithAProgressCallbackEveryFailedTryTakesBackWhatItReported) {
  // The sizes differ, so a delta of -200000 can only come from the bad file.
  const std::string good(300000, 'p'), bad(200000, 'q');
  List({{"good_1.ab", good}, {"bad_2.ab", bad}, {"blocked_3.ab", "blocked"}});
  first_.Fail("/res/bad_2.ab", HttpFault::WrongBytes);
  // The place of the final file is taken by a folder: the move into place fails after the transfer.
  fs::create_directories(paths_.updateAssetBundles / "blocked_3.ab/inside");
  std::vector<int> deltas;
  manager_->RegistProgressCallback([&](int delta) { deltas.push_back(delta); });
  RunJob(manager_->StartDownload(1));
  // Adds up what has been reported since the last clear; each case clears the list first and is
  // judged by itself.
  const auto sum = [&] { return std::accumulate(deltas.begin(), deltas.end(), 0); };

  EXPECT_TRUE(DownloadOne("good_1.ab").ok);
  Frame();  // progress reaches the script in the downloader's frame step
  EXPECT_EQ(sum(), int(good.size()));
  // A clean transfer never steps back, so there is no negative delta.
  EXPECT_TRUE(std::all_of(deltas.begin(), deltas.end(), [](int delta) { return delta > 0; }));

  deltas.clear();
  EXPECT_FALSE(DownloadOne("bad_2.ab").ok);
  Frame();
  EXPECT_EQ(first_.Requests("/res/bad_2.ab"), DownloadManager::kTries);
  // Each try transfers all 200000 bytes before the digest shows them wrong, then reports them back
  // as a single -200000. The sum therefore ends at 0 after all tries.
  EXPECT_EQ(std::count(deltas.begin(), deltas.end(), -int(bad.size())), DownloadManager::kTries)
      << "each try takes back its bytes";
  EXPECT_EQ(sum(), 0);

  std::vector<std::string> errors;
  // The listener writes into a local vector, so it has to be removed before the test ends.
  const int listener = engine::Log::AddListener([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.emplace_back(record.text);
  });
  deltas.clear();
  EXPECT_FALSE(DownloadOne("blocked_3.ab").ok);
  engine::Log::RemoveListener(listener);
  Frame();
  // The bytes had all arrived, but without the move the download does not count, so they are taken
  // back too.
  EXPECT_EQ(sum(), 0);
  EXPECT_FALSE(
      fs::exists(paths_.updateAssetBundles / (std::string("blocked_3.ab") + DownloadManager::prefix)));
  ASSERT_FALSE(errors.empty());
  // Only the first error is looked at. It has to end with the digest of the content, which ties it
  // to this file.
  EXPECT_THAT(errors.front(), testing::StartsWith("[Log] callback error:"));
  EXPECT_THAT(errors.front(), testing::EndsWith(" " + Md5Of("blocked")));
}

TEST_F(DownloadTest, DownloadFileGivesUpAfterThreeFailedCompletions) {
  RunJob(manager_->StartDownload(1));
  first_.Fail("/cfg/list.json", HttpFault::Status, -1, 404);
  int calls = 0;
  // Starts as true, so that false afterwards can only have come from the callback.
  bool result = true;
  const std::string target = (data_ / "cfg/list.json").string();
  // The target path also serves as the key of the entry: Find(target) looks it up below.
  manager_->DownloadFile(target, first_.BaseUrl() + "/cfg/list.json", "", false,
                         [&](const std::string&, bool ok) {
                           ++calls;
                           result = ok;
                         });
  PumpUntil([&] { return calls > 0; });
  EXPECT_FALSE(result);
  // A failed completion starts the entry again, up to three completions, and each of them is a
  // full series of kTries requests.
  EXPECT_EQ(first_.Requests("/cfg/list.json"), 3 * DownloadManager::kTries);
  manager_->DownloadBySort();  // a failed DownloadFile entry keeps its own path
  EXPECT_EQ(manager_->Find(target)->filePathType, FilePathType::DEFAULT);
}

// A content server that answers garbage for the staged list leaves the update list as it was, and the
// caller still hears that the list was read.
TEST_F(DownloadTest, AStagedListThatDoesNotReadKeepsTheListAndStillCallsBack) {
  List({{"a_1.ab", "alpha"}});
  // Three ways of being unreadable: no JSON at all, JSON that is not an object, and an entry whose
  // path is a number instead of a text.
  for (const char* garbage : {"<html>Bad gateway</html>", "[1, 2]", R"({"a": {"path": 7}})"}) {
    test::WriteFile(paths_.tempAssetBundles / "resource.json", garbage);
    bool called = false;
    RunJob(manager_->LoadConfig([&] { called = true; }));
    EXPECT_TRUE(called) << garbage;
    // Still the one entry from List: nothing of the staged list was taken over.
    EXPECT_EQ(manager_->GetTotal(), 1) << garbage;
  }
}

// Takes a file through both halves of a staged update: download into the temporary tree, then the
// commit that moves it into the update tree.
TEST_F(DownloadTest, StagedEntriesCommitAndMoveToTheUpdateTree) {
  List({{"s_1.ab", "staged"}});
  RunJob(manager_->StartDownload(1));
  // Marks the entry as outdated, so that the pack download has something to fetch.
  manager_->SetFileStatus("s_1.ab", static_cast<int>(FileStatus::OLD));
  manager_->DownloadByPack(0, 0, true);
  PumpUntil([&] { return manager_->Find("s_1.ab")->status == FileStatus::NEW; });
  EXPECT_EQ(test::ReadFile(paths_.tempAssetBundles / "s_1.ab"), "staged");
  // Stays empty until the callback comes, so a commit that failed is not mistaken for one that has
  // not ended.
  std::optional<bool> committed;
  manager_->StartMoveTempUpdateFileLua([&](bool ok) { committed = ok; });
  PumpUntil([&] { return committed.has_value(); });
  EXPECT_TRUE(*committed);
  EXPECT_EQ(test::ReadFile(paths_.updateAssetBundles / "s_1.ab"), "staged");
  EXPECT_FALSE(fs::exists(paths_.tempFolder));
  // The entry has to follow its file, so that it points to the update tree once the stage is gone.
  EXPECT_EQ(manager_->Find("s_1.ab")->filePathType, FilePathType::UPDAB);
}

TEST_F(DownloadTest, ACommitWhoseMarkerCannotBeWrittenFailsAndLeavesTheStageAlone) {
  // The same bundle lies in both trees with different content, so a move, even a partial one,
  // would show in the checks below.
  test::WriteTree(paths_.tempRoot, {{"assetbundle/s_1.ab", "staged"}});
  test::WriteTree(paths_.updateRoot, {{"assetbundle/s_1.ab", "installed"}});
  // A folder where the marker goes: creating the marker fails as on a full disk.
  fs::create_directories(paths_.tempRoot / "finish");
  std::optional<bool> committed;
  manager_->StartMoveTempUpdateFileLua([&](bool ok) { committed = ok; });
  PumpUntil([&] { return committed.has_value(); });
  EXPECT_FALSE(*committed);
  // Both copies are where they were: the marker is needed before the first file moves, so failing
  // there changes nothing.
  EXPECT_EQ(test::ReadFile(paths_.updateAssetBundles / "s_1.ab"), "installed");
  EXPECT_EQ(test::ReadFile(paths_.tempAssetBundles / "s_1.ab"), "staged");
}

TEST_F(DownloadTest, CleanUpRemovesUnlistedBundlesAndWhatCutTransfersAndCommitsLeft) {
  List({{"keep_1.ab", "k"}, {"busy_1.ab", "b"}});
  // Two of these have to go: old_0.ab, which no list names, and ui/cut_2.ab.temp, left by a
  // transfer that no entry is running. The name assetbundle.ab is kept although it is unlisted,
  // and notes.txt is no bundle.
  test::WriteTree(paths_.updateAssetBundles, {{"keep_1.ab", "k"},
                                              {"old_0.ab", "o"},
                                              {"assetbundle.ab", "m"},
                                              {"notes.txt", "n"},
                                              {"ui/cut_2.ab.temp", "half"},
                                              {"busy_1.ab.temp", "being written"}});
  // An entry in DOWNLOAD protects its .temp file, since a worker may be writing it.
  manager_->SetFileStatus("busy_1.ab", static_cast<int>(FileStatus::DOWNLOAD));
  fs::create_directories(paths_.tempAssetBundles / "ui");
  // Adds an entry that counts as a running transfer until its status is changed below. While it
  // does, the stage must not be removed.
  manager_->DownloadFile((data_ / "x.bin").string(), first_.BaseUrl() + "/x", "", false, nullptr);
  manager_->StartDeleteFileLua();
  // One frame lets the deletion get under way. Without it, IsDeleting could be asked before the
  // work has begun.
  Frame();
  PumpUntil([&] { return !manager_->IsDeleting(); });
  EXPECT_THAT(test::ReadTree(paths_.updateAssetBundles),
              testing::UnorderedElementsAre(testing::Key("keep_1.ab"), testing::Key("assetbundle.ab"),
                                            testing::Key("notes.txt"), testing::Key("resource.json"),
                                            testing::Key("busy_1.ab.temp")));
  EXPECT_TRUE(fs::exists(paths_.tempFolder)) << "a transfer runs: the stage may be filling";

  // Ends both transfers as far as the entries tell, so the second run may take what the first had
  // to leave.
  for (const std::string& path : {std::string("busy_1.ab"), (data_ / "x.bin").string()})
    manager_->SetFileStatus(path, static_cast<int>(FileStatus::OLD));
  manager_->StartDeleteFileLua();
  Frame();
  PumpUntil([&] { return !manager_->IsDeleting(); });
  EXPECT_FALSE(fs::exists(paths_.updateAssetBundles / "busy_1.ab.temp"));
  EXPECT_FALSE(fs::exists(paths_.tempFolder)) << "a stage of empty folders is what a cut commit left";
}

// Tells two kinds of files apart: those whose name holds the digest are believed by name, and the
// others are hashed.
TEST_F(DownloadTest, TheCheckHashesFilesWhoseNamesDoNotCarryTheirMd5) {
  const std::string md5 = Md5Of("new");
  const std::string hashed = "h_" + md5 + ".ab";
  // Each case holds some content under a path whose listed content is "new", and gives the status
  // the check must reach.
  const struct {
    std::string path;
    std::string held;
    bool md5Flag;
    FileStatus status;
  } cases[] = {
      {hashed, "damaged", false, FileStatus::NEW},  // the name vouches for the content
      {hashed, "damaged", true, FileStatus::OLD},   // unless every file is to be hashed
      {"assetbundle.ab", "old", false, FileStatus::OLD},
      {"assetbundle.ab", "new", false, FileStatus::NEW},
      {"lua/kvscript64.bytes", "odd", false, FileStatus::OLD},  // same size, other content
      {"lua/kvscript64.bytes", "", false, FileStatus::OLD},
  };
  for (const auto& c : cases) {
    // Without the restart, entries of the case before would stay in the list. The folder is
    // removed as well, since it holds the old files and the old list.
    manager_->Restart();
    fs::remove_all(paths_.updateAssetBundles);
    test::WriteFile(paths_.updateAssetBundles / c.path, c.held);
    List({{c.path, "new"}});
    bool checked = false;
    manager_->StartCheckFileLua(
        1, [&] { checked = true; }, c.md5Flag, false);
    PumpUntil([&] { return checked; });
    EXPECT_EQ(manager_->Find(c.path)->status, c.status) << c.path << " holding \"" << c.held << "\"";
    // IsCurrentFile takes no flag and goes by the name, so the damaged file with the digest in its
    // name still counts as current, even in the case where the check marked it OLD.
    EXPECT_EQ(manager_->IsCurrentFile(c.path), c.status == FileStatus::NEW || c.md5Flag) << c.path;
  }
}

TEST_F(DownloadTest, ASecondLoadOfEitherListCallsBackAndAddsNothing) {
  test::WriteFile(paths_.packageList, R"({"p":{"path":"p_1.ab","md5":"1"}})");
  // This already loads the update list once, so both loads in the loop are repeats.
  List({{"a_1.ab", "a"}});
  int calls = 0;
  for (int load = 0; load < 2; ++load) {
    RunJob(manager_->LoadBaseConfig([&] { ++calls; }));
    RunJob(manager_->LoadConfig([&] { ++calls; }));
  }
  // A damaged package list still calls back.
  test::WriteFile(paths_.packageList, "{ not json");
  RunJob(manager_->LoadBaseConfig([&] { ++calls; }));
  // Two rounds with two lists give 4 calls, and the damaged package list adds the fifth.
  EXPECT_EQ(calls, 5);
  // The repeated loads did not add a_1.ab again, and the entry of the package list is not part of
  // this total.
  EXPECT_EQ(manager_->GetTotal(), 1);
}

// With a host that offers a download service, the manager passes entries on instead of
// transferring them, and completes them when the host reports.
TEST_F(DownloadTest, HostModeHandsEntriesToTheHostAndTakesItsReports) {
  auto host = std::make_shared<engine::ScriptedAndroidHost>();
  // Says yes for one API name only, which is what makes the manager turn to the host.
  host->On("AndroidAPIChecker", "hasAPI",
           [](auto args) { return engine::HostAnswer{std::get<std::string>(args[0]) == "DownloadManager"}; });
  host->On("com.quillbrook.ormo.DownloadManager", "InitDownLoadThread",
           [](auto) { return engine::HostAnswer{}; });
  host->On("com.quillbrook.ormo.DownloadManager", "AddDownloadFile",
           [](auto) { return engine::HostAnswer{}; });
  host->On("com.quillbrook.ormo.DownloadManager", "ClearDownloadQueue",
           [](auto) { return engine::HostAnswer{}; });
  engine::AndroidHost::SetCurrent(host);
  // Init runs again with the scripted host in place, since SetUp prepared the manager under
  // another one. The address is then set anew, so the test does not depend on Init keeping it.
  manager_->Init();
  manager_->SetResUrl(first_.BaseUrl() + "/res");
  List({{"h_1.ab", "host"}});
  RunJob(manager_->StartDownload(2));
  Outcome outcome;
  manager_->Download(
      "h_1.ab",
      [&](const std::string&, bool ok, int) {
        outcome = {true, ok};
      },
      0, true);
  PumpUntil([&] { return !host->CallsOf("AddDownloadFile").empty(); });
  // The host gets the full address first and the listed path third; that path is the one its
  // report carries back.
  const auto call = host->CallsOf("AddDownloadFile").front();
  EXPECT_EQ(std::get<std::string>(call.arguments[0]), first_.BaseUrl() + "/res/h_1.ab");
  EXPECT_EQ(std::get<std::string>(call.arguments[2]), "h_1.ab");
  // Plays the host's part. No file has been written, so the success below rests on the report
  // alone.
  manager_->PutCompleteTask("h_1.ab", true);
  PumpUntil([&] { return outcome.called; });
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(first_.TotalRequests(), 0);
}

TEST_F(DownloadTest, AFileIsCurrentWhenListedAndHeld) {
  EXPECT_FALSE(manager_->IsCurrentFile("a_1.ab"));  // no list read yet
  // The package list carries the digest of "p", the same as the update list below, so the packaged
  // copy counts as held.
  test::WriteFile(paths_.packageList, R"({"p":{"path":"p_1.ab","md5":")" + Md5Of("p") + R"("}})");
  RunJob(manager_->LoadBaseConfig(nullptr));
  List({{"a_1.ab", "a"}, {"b_1.ab", "b"}, {"p_1.ab", "p"}});
  EXPECT_TRUE(manager_->IsCurrentFile("p_1.ab"));  // the package holds that content
  EXPECT_FALSE(manager_->IsCurrentFile("a_1.ab"));
  test::WriteFile(paths_.updateAssetBundles / "a_1.ab", "a");
  EXPECT_TRUE(manager_->IsCurrentFile("a_1.ab"));
  // Nothing was written for b_1.ab: the status NEW is enough by itself.
  manager_->SetFileStatus("b_1.ab", static_cast<int>(FileStatus::NEW));
  EXPECT_TRUE(manager_->IsCurrentFile("b_1.ab"));
  EXPECT_FALSE(manager_->IsCurrentFile("unlisted_1.ab"));
}

}  // namespace
}  // namespace ormo::resources
