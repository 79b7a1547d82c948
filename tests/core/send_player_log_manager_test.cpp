#include "core/logging/send_player_log_manager.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/logger.h"
#include "core/timing/timer_manager.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "tests/core/test_folder.h"
#include "tests/core/upload_server.h"

namespace ormo::core {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::Optional;
using ::testing::Pair;
using ::testing::StartsWith;
using Text = SendPlayerLogManager::Text;

struct Report {
  bool called = false;
  Text response, error, note;
};

class SendPlayerLogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    engine::Log::SetEnabled(false);
    fs::create_directories(logs());
    TimerManager::Instance();
  }
  void TearDown() override {
    engine::Log::SetEnabled(true);
    ResetGlobals();
  }

  fs::path logs() const { return data.path() / "logs"; }
  // Files made one after another, so that their creation times differ; names run the other way.
  void MakeLogs(int count) {
    for (int i = 0; i < count; ++i) {
      std::ofstream(logs() / fmt::format("{}.log", static_cast<char>('z' - i))) << "log " << i << "\r\n";
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
  }
  SendPlayerLogManager::Handler Into(Report& report) {
    return [&report](Text response, Text error, Text note) {
      report = {true, std::move(response), std::move(error), std::move(note)};
    };
  }
  // Steps frame passes until the report arrives, for up to five seconds.
  static bool Await(const Report& report) {
    for (int i = 0; i < 500 && !report.called; ++i) {
      TimerManager::Instance().Update(0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return report.called;
  }
  std::vector<std::string> Run(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    char line[512];
    while (pipe && std::fgets(line, sizeof line, pipe)) lines.emplace_back(line, std::strcspn(line, "\n"));
    exit_status = pipe ? ::pclose(pipe) : -1;
    return lines;
  }

  TestFolder data;
  int exit_status = 0;
};

TEST_F(SendPlayerLogManagerTest, PostsTheNewestLogsAsAZipThatUnzipAccepts) {
  Logger::SetDataFolder(data.path());  // the logger's own file is the oldest
  MakeLogs(5);
  UploadServer server(200, "stored");
  Report report;
  SendPlayerLogManager::Instance().SendLog("player", 3, server.Url(), {{"role", "7"}, {"zone", "a b"}},
                                           Into(report));
  ASSERT_TRUE(Await(report));
  EXPECT_EQ(report.response, Text("stored"));
  EXPECT_EQ(report.error, std::nullopt);
  EXPECT_EQ(report.note, std::nullopt);

  ASSERT_TRUE(server.WaitFor(1));
  const auto parts = server.requests().front().Parts();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_THAT(parts[0], Pair("role", Field(&ReceivedRequest::Part::content, "7")));
  EXPECT_THAT(parts[1], Pair("zone", Field(&ReceivedRequest::Part::content, "a b")));
  EXPECT_EQ(parts[2].first, "upload_file");
  EXPECT_THAT(parts[2].second.fileName, testing::MatchesRegex("player_[0-9]{4}(-[0-9]{2}){5}\\.zip"));

  const fs::path received = data.path() / "received.zip";
  std::ofstream(received, std::ios::binary) << parts[2].second.content;
  Run("unzip -tq " + received.string());
  EXPECT_EQ(exit_status, 0) << "unzip -t rejects the archive";
  EXPECT_THAT(Run("unzip -Z1 " + received.string()), ElementsAre("v.log", "w.log", "x.log"));
  EXPECT_THAT(Run("unzip -p " + received.string() + " v.log"), ElementsAre("log 4\r"));
  // Every entry, in its local header and its directory entry, marks its (plain ASCII) name as UTF-8.
  const std::string& zip = parts[2].second.content;
  int marked = 0;
  for (const std::string_view signature : {std::string_view("PK\3\4"), std::string_view("PK\1\2")}) {
    const std::size_t flags = signature[2] == 3 ? 6 : 8;
    for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4)) {
      EXPECT_TRUE(static_cast<std::uint8_t>(zip[at + flags + 1]) & 0x08) << "entry header at " << at;
      ++marked;
    }
  }
  EXPECT_EQ(marked, 6);

  // The archive is gone from the log folder.
  for (const auto& entry : fs::directory_iterator(logs())) EXPECT_NE(entry.path().extension(), ".zip");
}

TEST_F(SendPlayerLogManagerTest, ReportsFailuresAsErrors) {
  Logger::SetDataFolder(data.path());
  UploadServer refusing(201);
  Report created;
  SendPlayerLogManager::Instance().SendLog("log", 1, refusing.Url(), {}, Into(created));
  ASSERT_TRUE(refusing.WaitFor(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int archives = 0;
  for (const auto& entry : fs::directory_iterator(logs())) archives += entry.path().extension() == ".zip";
  EXPECT_EQ(archives, 1) << "the archive stays until the main thread finishes the upload";
  ASSERT_TRUE(Await(created));
  EXPECT_EQ(created.response, std::nullopt);
  EXPECT_EQ(created.error, Text("httpPost error with code 201"));

  Report unreachable;
  SendPlayerLogManager::Instance().SendLog("log", 1, "http://127.0.0.1:1/upload", {}, Into(unreachable));
  ASSERT_TRUE(Await(unreachable));
  EXPECT_THAT(unreachable.error, Optional(testing::Not(testing::IsEmpty())));
  for (const auto& entry : fs::directory_iterator(logs())) EXPECT_NE(entry.path().extension(), ".zip");
}

TEST_F(SendPlayerLogManagerTest, OverlappingUploadsEachReportToTheirOwnCallback) {
  Logger::SetDataFolder(data.path());
  UploadServer ok(200, "first"), refusing(500);
  Report first, second;
  SendPlayerLogManager::Instance().SendLog("a", 1, ok.Url(), {}, Into(first));
  SendPlayerLogManager::Instance().SendLog("b", 1, refusing.Url(), {}, Into(second));
  ASSERT_TRUE(Await(first));
  ASSERT_TRUE(Await(second));
  EXPECT_EQ(first.response, Text("first"));
  EXPECT_EQ(second.error, Text("httpPost error with code 500"));
}

TEST_F(SendPlayerLogManagerTest, NothingToSendOrNoFolder) {
  Logger::SetDataFolder(data.path());
  Report none;
  SendPlayerLogManager::Instance().SendLog("log", 0, "http://127.0.0.1:1/", {}, Into(none));
  EXPECT_TRUE(none.called);
  EXPECT_EQ(none.note, Text("null"));
  EXPECT_EQ(none.error, std::nullopt);

  fs::remove_all(logs());
  Logger::ms_kRec().Dispose();
  Report never;
  EXPECT_THAT(
      [&] { SendPlayerLogManager::Instance().SendLog("log", 3, "http://127.0.0.1:1/", {}, Into(never)); },
      testing::ThrowsMessage<Error>(
          testing::AllOf(StartsWith("Directory "), HasSubstr("logs/ does not exist."))));
  EXPECT_FALSE(never.called);
}

}  // namespace
}  // namespace ormo::core
