/*
 * Checks where a log record ends up: in the log file, on stderr, with the engine log's listeners
 * and in the in-game console. The fixture gives Logger a temporary folder and a recording console
 * and adds an engine listener, so a test can log once and compare the destinations. Switches, file
 * and console are global state that ResetGlobals clears, so the fixture attaches its own after the
 * reset. Records from other threads reach the console only through DrainConsole, while the file
 * and the listeners have them as soon as the worker is joined.
 */
#include "core/logger.h"

#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/device/stack_trace.h"
#include "tests/core/test_folder.h"

namespace ormo::core {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

struct ConsoleLine {
  std::string level, text, color;
  bool operator==(const ConsoleLine&) const = default;
};

// Stores each call under the name of the method that received it, so a test can tell the level as
// well as the text. The views are copied into strings because the caller's text need not outlive
// the call.
class RecordingConsole : public LogConsole {
 public:
  void TextOutNormal(std::string_view text) override { lines.push_back({"normal", std::string(text), ""}); }
  void TextOutWarning(std::string_view text) override { lines.push_back({"warning", std::string(text), ""}); }
  void TextOutError(std::string_view text) override { lines.push_back({"error", std::string(text), ""}); }
  void TextOutSys(std::string_view text) override { lines.push_back({"sys", std::string(text), ""}); }
  void TextOutColor(std::string_view text, std::string_view color) override {
    lines.push_back({"color", std::string(text), std::string(color)});
  }
  std::vector<ConsoleLine> lines;
};

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset has to come first: it closes the log file and restores the switches, and would
    // undo the folder set on the next line.
    ResetGlobals();
    Logger::SetDataFolder(folder.path());
    Logger::AttachConsole(&console);
    listener = engine::Log::AddListener([this](const engine::LogRecord& record) {
      // Listeners run for records of worker threads too, so the shared vector is filled under a
      // lock. Tests read it without the lock, which is sound only after the workers are joined.
      const std::lock_guard lock(engine_mutex);
      engine_lines.emplace_back(record.text);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to go before the fixture is destroyed. The
    // engine log is switched on again because some tests turn it off.
    engine::Log::RemoveListener(listener);
    engine::Log::SetEnabled(true);
    ResetGlobals();
  }

  // The messages of the file's records, without tag and time, after checking each record's form.
  std::vector<std::string> FileRecords(std::string_view tag = {}) {
    std::ifstream in(Logger::ms_kRec().path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The body may hold bare line feeds but no carriage return, so a stack text of many lines
    // still counts as one record. The first group is the tag, the second the message.
    const std::regex record("\\[(INFO|WARN|ERROR|SYS|COLOR)：\\d\\d:\\d\\d:\\d\\d\\]([^\\r]*)\\r\\n");
    std::vector<std::string> messages;
    // The match iterators point into this string, so it has to stay alive and unchanged throughout
    // the loop.
    const std::string all = text.str();
    auto begin = std::sregex_iterator(all.begin(), all.end(), record);
    // Adds up the length of all matches. The search skips whatever does not match, so a torn or
    // interleaved record would go unnoticed without this sum: three stray bytes leave it three
    // short of the file's size.
    std::size_t covered = 0;
    for (auto match = begin; match != std::sregex_iterator(); ++match) {
      covered += match->length();
      if (tag.empty() || (*match)[1].str() == tag) messages.push_back((*match)[2]);
    }
    EXPECT_EQ(covered, all.size()) << "the file holds text that is not a record:\n" << all;
    return messages;
  }

  TestFolder folder;
  RecordingConsole console;
  int listener = 0;
  std::mutex engine_mutex;
  std::vector<std::string> engine_lines;
};

// Five levels are logged and three arrive. A coloured record differs by destination: the file gets
// the bare text, the listeners get it wrapped in colour markup, and the console gets text and
// colour separately.
TEST_F(LoggerTest, DefaultsSilenceNormalAndWarningOnly) {
  Logger::Log("normal");
  Logger::LogWarn("warning");
  Logger::LogError("error", false, false);
  Logger::LogSys("sys", false);
  Logger::LogColor("color", "#FF00FF", false);

  EXPECT_THAT(FileRecords(), ElementsAre("error", "sys", "color"));
  EXPECT_THAT(engine_lines, ElementsAre("error", "sys", "<color=#FF00FF>color</color>"));
  EXPECT_THAT(console.lines, ElementsAre(ConsoleLine{"error", "error", ""}, ConsoleLine{"sys", "sys", ""},
                                         ConsoleLine{"color", "color", "#FF00FF"}));
  EXPECT_THAT(FileRecords("COLOR"), ElementsAre("color"));
}

TEST_F(LoggerTest, ShowLogOffKeepsErrorsInTheFileOnly) {
  Logger::SetShowLog(false, false);
  // Hiding the log also turns the engine log off. An error is still written to the file, but
  // neither stderr nor the console shows it, and a normal record is dropped everywhere.
  EXPECT_FALSE(engine::Log::enabled());

  testing::internal::CaptureStderr();
  Logger::LogError("x", false, false);
  Logger::Log("nothing");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), IsEmpty());

  EXPECT_THAT(FileRecords("ERROR"), ElementsAre("x"));
  EXPECT_THAT(FileRecords(), SizeIs(1));
  EXPECT_THAT(console.lines, IsEmpty());
  EXPECT_FALSE(Logger::ENABLE_LUATRACE);
}

TEST_F(LoggerTest, ShowLogOnEnablesEverythingAndEachFlagStillGates) {
  Logger::SetShowLog(true, true);
  Logger::Log("normal");
  Logger::LogWarn("warning");
  // Clearing one flag after SetShowLog is enough to silence that level, in the plain form of
  // LogError and in the form that takes an exception.
  Logger::ENABLE_ERROR = false;
  Logger::LogError("gone", false, false);
  Logger::LogError("gone too", std::runtime_error("boom"));

  EXPECT_THAT(FileRecords(), ElementsAre("normal", "warning"));
  EXPECT_THAT(console.lines,
              ElementsAre(ConsoleLine{"normal", "normal", ""}, ConsoleLine{"warning", "warning", ""}));
}

// The engine layer's records are the logger's: in the file, on the console once, in the in-game console, each
// under the logger's switch of its level. What the switches leave out still reaches the log's listeners.
TEST_F(LoggerTest, EngineRecordsAreTheLoggersOwn) {
  testing::internal::CaptureStderr();
  engine::Log::Error("engine error {}", 1);
  engine::Log::Warning("engine warning");
  // The warning is missing here, in the file and on the console because warnings are off by
  // default. The listeners still receive it, as the check of engine_lines shows.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: engine error 1\n");
  EXPECT_THAT(FileRecords(), ElementsAre("engine error 1"));
  EXPECT_THAT(FileRecords("ERROR"), ElementsAre("engine error 1"));
  EXPECT_THAT(console.lines, ElementsAre(ConsoleLine{"error", "engine error 1", ""}));
  EXPECT_THAT(engine_lines, ElementsAre("engine error 1", "engine warning"));

  // With the log hidden, the engine's error takes the same way as one from LogError: to the file,
  // but not to stderr.
  Logger::SetShowLog(false, false);
  testing::internal::CaptureStderr();
  engine::Log::Error("while hidden");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), IsEmpty());
  EXPECT_THAT(FileRecords("ERROR"), ElementsAre("engine error 1", "while hidden"));

  Logger::SetShowLog(true, false);
  engine::Log::Info("engine info");
  EXPECT_THAT(FileRecords("INFO"), ElementsAre("engine info"));
}

// A record logged on a worker thread waits for the in-game console's own thread.
TEST_F(LoggerTest, AWorkerThreadsEngineErrorReachesTheConsoleOnlyOnItsThread) {
  std::thread([] { engine::Log::Error("from a worker"); }).join();
  EXPECT_THAT(FileRecords("ERROR"), ElementsAre("from a worker"));
  EXPECT_THAT(console.lines, IsEmpty());
  // The test's own thread plays the console's thread. Until this call the worker's record is only
  // queued.
  Logger::DrainConsole();
  EXPECT_THAT(console.lines, ElementsAre(ConsoleLine{"error", "from a worker", ""}));
}

TEST_F(LoggerTest, JoinsAnArrayIntoOneRecord) {
  Logger::ENABLE_NORMAL = true;
  const std::vector<std::string> parts{"a", "b", "c"};
  Logger::Log(parts);
  // An empty array writes nothing at all, not even a record with an empty message, so the file
  // holds just "abc".
  Logger::Log(std::span<const std::string>());
  EXPECT_THAT(FileRecords(), ElementsAre("abc"));
}

TEST_F(LoggerTest, StackRecordFollowsTheMessageInTheFileOnly) {
  // Replaces the script stack with fixed text so that the record can be compared exactly. The
  // source is global, so it is cleared again right after the call.
  engine::StackTrace::SetScriptSource([] { return std::string("frame one\nframe two\n"); });
  Logger::LogError("failed", true, true);
  engine::StackTrace::SetScriptSource({});

  std::ifstream in(Logger::ms_kRec().path(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_THAT(text.str(), testing::StartsWith("[ERROR："));
  EXPECT_THAT(text.str(),
              testing::ContainsRegex("\\]failed\r\n\\[ERROR：[0-9:]{8}\\]frame one\nframe two\n"));
  EXPECT_THAT(text.str(), testing::EndsWith("\r\n"));
  const std::string all = text.str();
  // A carriage return appears only at the end of a record, so counting them counts the records:
  // one for the message, one for the stack. The stack's own lines end in bare line feeds.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\r'), 2) << "two records";
  EXPECT_THAT(engine_lines, ElementsAre("failed"));
  EXPECT_THAT(console.lines, IsEmpty());
}

TEST_F(LoggerTest, StackTextHoldsTheNativeFrames) {
  // Test bodies are run from testing::Test::Run, so that frame is on the stack of the caller here.
  // The check also needs the frame to be given by its function name.
  EXPECT_THAT(Logger::StackText(), testing::HasSubstr("testing::Test::Run"));
}

TEST_F(LoggerTest, ExceptionFormAddsTheErrorText) {
  engine::StackTrace::SetScriptSource([] { return std::string("stack\n"); });
  Logger::LogError("load", std::runtime_error("no such file"));
  engine::StackTrace::SetScriptSource({});
  std::ifstream in(Logger::ms_kRec().path(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Unlike the stack flag's two records, this form puts the message, the error text and the stack
  // into a single one, separated by line feeds.
  EXPECT_THAT(text.str(), testing::HasSubstr("]load\nError: no such file\nstack\n"));
}

TEST_F(LoggerTest, ContinuesAFileOfTheSameSecond) {
  // Whatever second the file is opened in, it is one of these and already holds a record.
  Logger::ms_kRec().Dispose();
  const auto now = std::chrono::system_clock::now();
  // The log's name holds the local time to the second, and the clock may tick before Init opens
  // it, so files are prepared for now and the next two seconds. An output stream creates no
  // folders; the logs folder is already there from the fixture's setup. The stream also truncates,
  // so a file opened in setup within the same second starts over with the "earlier" record.
  for (int second = 0; second < 3; ++second) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(second));
    std::tm local{};
    localtime_r(&t, &local);
    std::ofstream(folder.path() / "logs" /
                      fmt::format("log_{:04}-{:02}-{:02}-{:02}-{:02}-{:02}.log", local.tm_year + 1900,
                                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec),
                  std::ios::binary)
        << "[SYS：00:00:00]earlier\r\n";
  }
  Logger::Init(true);
  // Appends to whichever prepared file was opened. Had the file been truncated on opening,
  // "earlier" would be missing.
  Logger::LogSys("later", false);
  EXPECT_THAT(FileRecords(), ElementsAre("earlier", "later"));
}

TEST_F(LoggerTest, AnUnwritableFolderLeavesTheConsolesWorking) {
  std::ofstream(folder.path() / "not-a-folder") << "x";
  // The target is a regular file, so no logs folder can be made below it. The failure is reported
  // to the engine log's listeners instead of being thrown, and the file stays closed until a
  // usable folder is set.
  Logger::SetDataFolder(folder.path() / "not-a-folder");
  EXPECT_FALSE(Logger::ms_kRec().is_open());
  EXPECT_THAT(engine_lines, ElementsAre(testing::HasSubstr("cannot be created")));

  Logger::LogError("still shown", false, false);
  EXPECT_THAT(console.lines, ElementsAre(ConsoleLine{"error", "still shown", ""}));

  Logger::SetDataFolder(folder.path());
  EXPECT_TRUE(Logger::ms_kRec().is_open());
}

// Four threads write 300 records each, so file and listeners must hold 1200. Reading them through
// FileRecords also proves that no two records were mixed, since each byte has to belong to a
// complete one.
TEST_F(LoggerTest, WorkerRecordsStayWholeAndReachTheConsoleOnItsThread) {
  constexpr int kThreads = 4;
  constexpr int kRecords = 300;
  engine::Log::SetEnabled(false);  // listeners still hear every record
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t] {
      for (int i = 0; i < kRecords; ++i) Logger::LogSys(fmt::format("worker {} record {}", t, i), false);
    });
  }
  for (std::thread& worker : workers) worker.join();

  EXPECT_THAT(FileRecords(), SizeIs(kThreads * kRecords));
  EXPECT_THAT(engine_lines, SizeIs(kThreads * kRecords));
  EXPECT_THAT(console.lines, IsEmpty());
  Logger::DrainConsole();
  // The queue for the console is bounded: of the 1200 records only kConsoleBacklog are delivered.
  // This check is fatal because front() on an empty vector would be undefined.
  ASSERT_THAT(console.lines, SizeIs(Logger::kConsoleBacklog));
  EXPECT_EQ(console.lines.front().level, "sys");
}

TEST_F(LoggerTest, FollowsTheApplicationsDataFolderUntilOneIsSet) {
  // Drops the folder the fixture has set, so that Logger has to take it from the application's
  // paths.
  ResetGlobals();
  TestFolder data;
  // Without any path there is no file to open, and the record is not written later either. The
  // first record after SetPaths opens the file, which then holds "after" alone.
  Logger::LogSys("before the paths", false);
  EXPECT_FALSE(Logger::ms_kRec().is_open());
  engine::Application::SetPaths(data.path().string(), data.path().string());
  Logger::LogSys("after", false);
  EXPECT_EQ(Logger::ms_kRec().path().parent_path(), data.path() / "logs");
  EXPECT_THAT(FileRecords(), ElementsAre("after"));
}

TEST_F(LoggerTest, ResetGlobalsRestoresTheDefaults) {
  Logger::SetShowLog(true, false);
  ResetGlobals();
  // Normal records are off by default while errors and the Lua trace are on. The reset also closes
  // the file, so the error logged below has no folder to go to.
  EXPECT_FALSE(Logger::ENABLE_NORMAL);
  EXPECT_TRUE(Logger::ENABLE_ERROR);
  EXPECT_TRUE(Logger::ENABLE_LUATRACE);
  EXPECT_FALSE(Logger::ms_kRec().is_open());
  Logger::LogError("no file yet", false, false);  // skipped by the file sink, no failure
}

}  // namespace
}  // namespace ormo::core
