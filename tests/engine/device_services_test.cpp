// The small device services: the crash reporter writes to the log, the URL opener refuses what would read as
// an option, and host messages wait for the frame.
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/host_messages.h"
#include "engine/device/url_opener.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace ormo::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Listener : public Component {
 public:
  std::vector<std::string> heard;
  void Answer(const std::string& text) { heard.push_back(text); }
  void Bare() { heard.push_back("bare"); }

  static void Describe(auto& type) {
    type.Named("HostMessageListener");
    type.Base(of<Component>);
    type.Method("Answer", &Listener::Answer);
    type.Method("Bare", &Listener::Bare);
  }
};

TEST(DeviceServicesTest, CrashReportsReachTheLog) {
  std::vector<std::string> log;
  Log::SetEnabled(false);
  const int listener = Log::AddListener([&](const LogRecord& record) { log.emplace_back(record.text); });
  CrashReporter::Current()->Report("sendData", "the socket broke");
  auto recording = std::make_shared<RecordingCrashReporter>();
  CrashReporter::SetCurrent(recording);
  CrashReporter::Current()->Report("connect", "refused");
  Log::RemoveListener(listener);
  Log::SetEnabled(true);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_THAT(log[0], HasSubstr("crash report (sendData): the socket broke"));
  EXPECT_THAT(recording->reports(), ElementsAre(std::pair<std::string, std::string>("connect", "refused")));
  ResetGlobals();
}

TEST(DeviceServicesTest, UrlsThatReadAsOptionsOrHoldControlsAreRefused) {
  RecordingUrlOpener opener;
  for (const std::string& url : {std::string("-n"), std::string("--help"), std::string(),
                                 std::string("https://a\n-x"), std::string("a\0b", 3)})
    EXPECT_FALSE(opener.Open(url)) << url;
  EXPECT_TRUE(opener.Open("https://127.0.0.1/a?b=-c"));
  EXPECT_THAT(opener.opened, ElementsAre("https://127.0.0.1/a?b=-c"));
}

TEST(DeviceServicesTest, HostMessagesArriveBetweenFramesInTheOrderSent) {
  SceneObject* app = SceneObject::Create("App");
  Listener* listener = app->AddComponent<Listener>();
  HostMessages::Join();
  HostMessages::Join();
  HostMessages::Send("App", "Answer", "one");
  HostMessages::Send("App", "Bare", "ignored");
  HostMessages::Send("App", "Missing", "x");
  HostMessages::Send("Elsewhere", "Answer", "x");
  HostMessages::Send("App", "Answer");
  EXPECT_TRUE(listener->heard.empty());
  World::RunFrame(0.02);
  EXPECT_THAT(listener->heard, ElementsAre("one", "bare", ""));
  World::RunFrame(0.02);
  EXPECT_EQ(listener->heard.size(), 3u) << "delivered once";
  World::Clear();
  ResetGlobals();
}

}  // namespace
}  // namespace ormo::engine
