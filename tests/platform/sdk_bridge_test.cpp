// The SDK bridge from Lua against a scripted host: requests reach the host by their exact names and typed
// arguments; answers, sent as host messages from any thread, reach their handlers between frames; empty,
// malformed, doubled and unasked-for answers crash nothing.
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <thread>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/android_host.h"
#include "engine/device/android_plugin.h"
#include "engine/device/application.h"
#include "engine/device/host_messages.h"
#include "engine/device/url_opener.h"
#include "engine/scene/world.h"
#include "platform/sdk/game_sdk_manager.h"
#include "resources/update/download_manager.h"
#include "script/binding/machine.h"
#include "tests/support/file_tree.h"

namespace ormo::platform {
namespace {

using engine::HostAnswer;
using engine::HostArgument;
using engine::HostMessages;
using testing::ElementsAre;
using testing::HasSubstr;

// A call as text: texts quoted, 32-bit integers bare, 64-bit integers with L, floats with f.
std::string Shown(const engine::ScriptedAndroidHost::Call& call) {
  // Types are matched exactly, so the text shows which one the bridge handed over: 7 as a 32-bit
  // integer gives 7, as a 64-bit one 7L, and -1 as a float gives -1f. Quotes inside a text are not
  // escaped.
  std::string text = call.method + "(";
  for (size_t i = 0; i < call.arguments.size(); ++i) {
    if (i) text += ", ";
    std::visit(
        [&](const auto& value) {
          using V = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<V, std::string>) text += "\"" + value + "\"";
          if constexpr (std::is_same_v<V, std::int32_t>) text += std::to_string(value);
          if constexpr (std::is_same_v<V, std::int64_t>) text += std::to_string(value) + "L";
          if constexpr (std::is_same_v<V, float>) text += fmt::format("{}f", value);
          if constexpr (std::is_same_v<V, bool>) text += value ? "true" : "false";
          if constexpr (std::is_same_v<V, engine::HostActivity>) text += "activity";
          if constexpr (std::is_same_v<V, engine::HostTextList>)
            text += "[" + fmt::format("{}", fmt::join(value, ", ")) + "]";
          if constexpr (std::is_same_v<V, std::nullptr_t>) text += "null";
        },
        call.arguments[i]);
  }
  return text + ")";
}

// Plays the phone for the bridge: Lua sends requests to a scripted host, Answer queues what the
// phone would send back, and Frame delivers it. Calls and Logged then show what reached the host
// and the log.
class SdkBridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetPaths(test::FreshFolder("sdk").string(), test::FreshFolder("sdk_data").string());
    core::Logger::SetShowLog(true, false);
    // Switching the log off does not cut off the listener, which still receives the records that
    // Logged counts.
    engine::Log::SetEnabled(false);
    listener_ =
        engine::Log::AddListener([this](const engine::LogRecord& record) { log.emplace_back(record.text); });
    // A method has to be registered here before a request can reach it. One that is missing, such
    // as showCafe, fails the script's call.
    host = std::make_shared<engine::ScriptedAndroidHost>();
    // Every request the tests make is known; queries answer what a phone might.
    for (const char* method : {"initSdk",
                               "loginSdk",
                               "payNew",
                               "logout",
                               "doRestartApp",
                               "SetSreenBrightness",
                               "GetSreenBrightness",
                               "sendText",
                               "sendImage",
                               "sendQualityReview",
                               "FetchHistoryMessage",
                               "sendLog",
                               "copyTextToClipboard",
                               "setAccessToken",
                               "connectChannel",
                               "updateVerifyStatus",
                               "registerRobotMsgCallback",
                               "API",
                               "getRealNameInfo",
                               "installSdk",
                               "sendLogUntilDay",
                               "getKfInfo",
                               "Showlog"})
      host->OnActivity(method, [](auto) { return HostAnswer{}; });
    host->OnActivity("hasLogout", [](auto) { return HostAnswer{true}; });
    // Because of this false, ShowExitDialog asks and then goes no further.
    host->OnActivity("hasExitDialog", [](auto) { return HostAnswer{false}; });
    // A 64-bit integer from the host has to arrive in Lua as plain 44.
    host->OnActivity("GetFringeHeight", [](auto) { return HostAnswer{std::int64_t{44}}; });
    host->OnActivity("getGameChannelId", [](auto) { return HostAnswer{std::string("channel-7")}; });
    host->OnActivity("getTextFromClipboard", [](auto) { return HostAnswer{std::string("copied")}; });
    // The probe reads api_ at the moment it is asked, so a test can switch the named API on later.
    // The bridge remembers the answer, though, which is why that test also resets the globals.
    host->On("AndroidAPIChecker", "hasAPI", [this](std::span<const HostArgument> args) {
      return HostAnswer{std::get<std::string>(args[0]) == "API" && api_};
    });
    engine::AndroidHost::SetCurrent(host);
    engine::UrlOpener::SetCurrent(opener);
    // The machine comes last, when the paths, the log, the host and the opener are in place for
    // its scripts.
    machine = std::make_unique<script::Machine>();
  }
  void TearDown() override {
    // The machine goes first, while the world and the globals its scripts have used still exist.
    machine.reset();
    // The listener captured this fixture, so it must be removed before the fixture is gone; a
    // later record would otherwise write into a dead log.
    engine::Log::RemoveListener(listener_);
    engine::Log::SetEnabled(true);
    engine::World::Clear();
    ResetGlobals();
  }

  void Lua(std::string_view code) { machine->Run(code); }
  // Addresses the object named App, where the bridge receives its answers. The message waits in
  // the queue until the next Frame, whichever thread sent it.
  static void Answer(const std::string& method, const std::string& text = {}) {
    HostMessages::Send("App", method, text);
  }
  static void Frame() { engine::World::RunFrame(0.02); }
  // Calls on a named host class, such as the hasAPI probe and the media scanner, are left out, so
  // the expectations list activity calls alone, in the order they were made.
  std::vector<std::string> Calls() const {
    std::vector<std::string> shown;
    for (const auto& call : host->Calls())
      if (call.hostClass.empty()) shown.push_back(Shown(call));
    return shown;
  }
  // Counts the lines that contain the part, however often it occurs in one of them. An expected 0
  // shows that a token or an account stayed out of the log.
  int Logged(std::string_view part) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    }));
  }

  std::shared_ptr<engine::ScriptedAndroidHost> host;
  std::shared_ptr<engine::RecordingUrlOpener> opener = std::make_shared<engine::RecordingUrlOpener>();
  std::unique_ptr<script::Machine> machine;
  std::vector<std::string> log;
  // While this is false the host denies having the API method, and the bridge sends it no named
  // requests.
  bool api_ = false;

 private:
  int listener_ = 0;
};

TEST_F(SdkBridgeTest, RequestsReachTheHostWithTheirExactNamesAndArguments) {
  // SendLog takes its handler before the number and the other requests after their arguments; the
  // host gets the plain arguments and no handler. Unregistering the robot callback, the video
  // advert and the queries from GetPackageName to CheckPhotosAlbumPermission make no activity
  // call, so the list below has no entry for them.
  Lua(R"(
    local sdk = GameSdkManager.Instance
    sdk:InitSDK(function(ok) end)
    sdk:LoinSdk("custom", function(text) end)
    sdk:Chong('{"order":1}', function(text) end)
    sdk:Logout()
    sdk:RestartApp(1500)
    sdk:SetSreenBrightness(-1)
    sdk:SendText("hello", function(ok) end)
    sdk:SendText("hello", 3, function(text) end)
    sdk:SendImage(function(text) end)
    sdk:SendImage(2, function(text) end)
    sdk:SendQualityReview("session", 5, 2, function(text) end)
    sdk:FetchHistoryMessage(1, 20, function(text) end)
    sdk:SendLog(function(text) end, 7)
    sdk:SendLogUntilDay(20240101, 1, nil)
    sdk:CopyMsgToClipboard("to copy")
    sdk:SetAccessToken("secret-token")
    sdk:ShowExitDialog()
    sdk:UnregisterRobotMsgCallback()
    sdk:SendShowVideo(function(text) end, "code")
    assert(sdk:HasLogoutFuc() == true and sdk:HasExitDialogFuc() == false)
    assert(sdk:GetFringeHeight() == 44)
    assert(sdk:GetGameChannelId() == "channel-7" and sdk:GetClipboardMsg() == "copied")
    assert(sdk:GetPackageName() == "" and sdk:GetFileInfo() == "files" and sdk:BuildValue() == "0")
    assert(sdk:GetProcessMemory() == 0 and sdk:GetSdkCheckStatus() == 0 and sdk:GetCurrencyStr() == "")
    assert(sdk:CheckPhotosAlbumPermission() == true)
    sdk:OpenUrl("")
    sdk:OpenUrl("https://127.0.0.1/help")
  )");
  // The brightness must arrive as a float though Lua wrote -1, while 1500 stays an integer. Of the
  // two hasExitDialog calls the first comes from ShowExitDialog and the second from the query
  // itself.
  EXPECT_THAT(Calls(), ElementsAre("initSdk()", "loginSdk(\"custom\")", "payNew(\"{\"order\":1}\")",
                                   "logout()", "doRestartApp(1500)", "SetSreenBrightness(-1f)",
                                   "sendText(\"hello\")", "sendText(\"hello\", 3)", "sendImage()",
                                   "sendImage(2)", "sendQualityReview(\"session\", 5, 2)",
                                   "FetchHistoryMessage(1, 20)", "sendLog(7)", "sendLogUntilDay(20240101, 1)",
                                   "copyTextToClipboard(\"to copy\")", "setAccessToken(\"secret-token\")",
                                   "hasExitDialog()", "hasLogout()", "hasExitDialog()", "GetFringeHeight()",
                                   "getGameChannelId()", "getTextFromClipboard()"));
  // An empty address opens nothing, so of the two OpenUrl calls one is recorded.
  EXPECT_THAT(opener->opened, ElementsAre("https://127.0.0.1/help"));
  // The request is logged by its name, without the token it carried.
  EXPECT_EQ(Logged("Android SetAccessToken"), 1);
  EXPECT_EQ(Logged("secret-token"), 0);
}

TEST_F(SdkBridgeTest, InitialisationAsksTheHostToShowItsLogWhenTheConfigurationSaysSo) {
  // A configuration that switches the log on.
  struct Source : core::GameConfigSource {
    std::string GetGameConfigPath() override { return "game.json"; }
    std::string GetPersistentDataPath() override { return engine::Application::persistentDataPath(); }
    std::string GetTestLuaPath() override { return GetPersistentDataPath() + "/LuaScript/"; }
    // Both ways of reading give the same text, so the result does not depend on which one the
    // configuration takes.
    std::optional<std::string> ReadEncryptText(const std::string& path) override { return ReadText(path); }
    std::optional<std::string> ReadText(const std::string&) override { return R"({"showLog": 1})"; }
  };
  // The source has to be set before InitGameConfig reads from it. The assertion ends the test if
  // the setting did not get through, since a missing Showlog would then say nothing about the
  // bridge.
  core::ConfigManager::SetSource(std::make_shared<Source>());
  core::ConfigManager::InitGameConfig();
  ASSERT_EQ(core::ConfigManager::ShowLog(), 1);
  GameSdkManager::Instance().InitSDK({});
  // Showlog follows initSdk and carries the bool true for the configured 1. Without this
  // configuration, as in the test before, initSdk comes without it.
  EXPECT_THAT(Calls(), ElementsAre("initSdk()", "Showlog(true)"));
}

TEST_F(SdkBridgeTest, AnswersReachTheirHandlersBetweenFramesNeverInsideTheRequest) {
  // This host answers inside the request, and from another thread.
  host->AnswerActivity("initSdk", "InitSdkCallBack", "success");
  // The init answer is already queued when InitSDK returns, and still got must be empty, because
  // handlers wait for the frame. The second LoinSdk takes over the slot of the first, so the one
  // login answer goes to b.
  Lua(R"(
    got = {}
    local sdk = GameSdkManager.Instance
    sdk:InitSDK(function(ok) got[#got + 1] = "init " .. tostring(ok) end)
    assert(#got == 0, "answered inside the request")
    sdk:LoinSdk("a", function(text) got[#got + 1] = "first " .. text end)
    sdk:LoinSdk("b", function(text) got[#got + 1] = "login " .. text end)
  )");
  // Joining the thread makes sure that the login answer is queued before the count is read; with
  // the init answer that makes two.
  std::thread([] { Answer("LoginSdkCallBack", "account-and-token"); }).join();
  EXPECT_EQ(HostMessages::pending(), 2u);
  Frame();
  Answer("InitSdkCallBack", "success");  // doubled: the slot is empty now
  Frame();
  Lua(R"(
    assert(#got == 2, #got)
    assert(got[1] == "init true", got[1])
    assert(got[2] == "login account-and-token", got[2])
  )");
  EXPECT_EQ(Logged("LoginSdkCallBack:"), 1);
  EXPECT_EQ(Logged("account-and-token"), 0) << "credentials never reach the log";

  // Init with a capital letter fails; a request from inside a one-shot handler keeps its handler.
  host->AnswerActivity("initSdk", "InitSdkCallBack", "Success");
  // The slot has to be emptied before its handler runs. Emptied afterwards, it would lose the
  // handler that the inner InitSDK has just put there, and got[2] would stay nil.
  Lua(R"(
    got = {}
    GameSdkManager.Instance:InitSDK(function(ok)
      got[#got + 1] = tostring(ok)
      GameSdkManager.Instance:InitSDK(function(again) got[#got + 1] = "again " .. tostring(again) end)
    end)
  )");
  // The inner request is made and answered during the first of these frames, so its answer may
  // have to wait for the second.
  Frame();
  Frame();
  Lua(R"(assert(got[1] == "false" and got[2] == "again false", tostring(got[2])))");
}

TEST_F(SdkBridgeTest, PaymentLogoutAndBrightnessAnswersReadTheirFields) {
  Lua(R"(
    paid, logout, bright = {}, {}, {}
    local sdk = GameSdkManager.Instance
    sdk:Chong("{}", function(text) paid[#paid + 1] = "[" .. text .. "]" end)
    sdk:RegisterLogoutListener(function(ok) logout[#logout + 1] = ok end)
    sdk:GetSreenBrightness(function(v) bright[#bright + 1] = v end)
  )");
  // A string rather than the bare character: adding a char to a literal moves a pointer instead of
  // joining texts.
  const std::string s(1, AndroidSdk::Seperator);
  // One Chong hears several answers, so the payment handler is not one-shot. Of these seven texts
  // five reach it, and order-1 is the one field passed on; the other four calls get an empty text.
  for (const std::string& text :
       {"suc" + s + "order-1", std::string("suc"), "suc" + s + "a" + s + "b", "err" + s + "why",
        std::string("other") + s + "x", std::string(), "suc" + s})
    Answer("SDKPayResultCallBack", text);
  // An empty text reads as a successful logout and failed as an unsuccessful one. The listener
  // stays registered and hears both.
  Answer("LogoutSdkCallBack", "");
  Answer("LogoutSdkCallBack", "failed");
  Answer("GetScreenBrightnessCallBack", "bright");  // no number: nothing, and the handler waits
  Answer("GetScreenBrightnessCallBack", "0.75");
  Answer("GetScreenBrightnessCallBack", "0.5");  // one-shot
  Frame();
  Lua(R"(
    assert(table.concat(paid, ",") == "[order-1],[],[],[],[]", table.concat(paid, ","))
    assert(#logout == 2 and logout[1] == true and logout[2] == false)
    assert(#bright == 1 and bright[1] == 0.75, tostring(bright[1]))
  )");
}

TEST_F(SdkBridgeTest, ALaterRequestReplacesTheHandlerAndClearDropsThemAll) {
  // Fills a payment slot, a login slot and a registered listener, so that Clear has different
  // kinds of handler to drop.
  Lua(R"(
    got = {}
    local sdk = GameSdkManager.Instance
    sdk:Chong("{}", function(text) got[#got + 1] = "pay " .. text end)
    sdk:LoinSdk("x", function(text) got[#got + 1] = "login " .. text end)
    sdk:RegisterGetRealNameInfoListener(function(text) got[#got + 1] = "name " .. text end)
  )");
  GameSdkManager::Instance().Clear();
  EXPECT_FALSE(GameSdkManager::Instance().component()->HasHandlers());
  const std::string s(1, AndroidSdk::Seperator);
  // These answers are well formed and would have reached their handlers before Clear, so an empty
  // got shows that the slots themselves are empty.
  Answer("SDKPayResultCallBack", "suc" + s + "late");
  Answer("LoginSdkCallBack", "late");
  Answer("GetRealNameInfoCallBack", "late");
  // Unasked-for, unknown and wrongly shaped answers go nowhere.
  Answer("ConnectChannelCallBack", "nobody asked");
  Answer("NoSuchCallBack", "x");
  Answer("ShowGameExitCallBack", "an argument it does not take");
  // The method exists on the bridge, but no object has this name, so the message finds no
  // receiver.
  HostMessages::Send("Nowhere", "LoginSdkCallBack", "x");
  Frame();
  Lua(R"(assert(#got == 0, got[1]))");
}

TEST_F(SdkBridgeTest, CustomerServiceAnswersPassTheirTextAndLogTheirLines) {
  // The handlers add to got in the order in which the answers below are sent, not the order of
  // these requests, which here is the same.
  Lua(R"(
    got = {}
    local sdk = GameSdkManager.Instance
    sdk:ConnectChannel(function(text) got[#got + 1] = "connect " .. text end)
    sdk:SendText("hi", function(ok) got[#got + 1] = "sent " .. tostring(ok) end)
    sdk:RegisterRobotMsgCallback(function(text) got[#got + 1] = "robot " .. text end)
    sdk:UnregisterRobotMsgCallback()
    sdk:SendShowVideo(function(text) got[#got + 1] = "video " .. text end, "ad")
    sdk:RegisterShowGameExitListener(function() got[#got + 1] = "exit" end)
    sdk:GetKfInfo(4, function(text) got[#got + 1] = "kf " .. text end)
  )");
  Answer("ConnectChannelCallBack", "linked");
  // The text is not judged: SendText without a number tells its handler true even for this answer.
  Answer("SendTextCallBack", "error: not sent");
  // The handler is still there although UnregisterRobotMsgCallback ran after it was registered, so
  // hello is expected in got.
  Answer("RegisterRobotMsgCBCallBack", "hello");
  Answer("VideoAdShowCallBack", "shown");
  Answer("ShowGameExitCallBack");
  Answer("GetKfInfoCallBack", "agent");
  // No handler was given for this answer, and its line is expected in the log all the same:
  // logging does not depend on a handler.
  Answer("UpdateVerifyStatusCallBack", "no handler");
  Frame();
  Lua(R"(
    assert(table.concat(got, ",") == "connect linked,sent true,robot hello,video shown,exit,kf agent",
           table.concat(got, ","))
  )");
  EXPECT_EQ(Logged("ConnectChannelCallBack:linked"), 1);
  EXPECT_EQ(Logged("Android UpdateVerifyStatusCallBack"), 1);
  EXPECT_EQ(Logged("ShowGameExitCallBack"), 1);
  EXPECT_TRUE(host->CallsOf("sendImage").empty()) << "a video advert asks nothing of the host";
}

// The media scanner gets the activity, the one path in a list, no MIME types and no listener; a host without
// the scanner fails the script's call.
TEST_F(SdkBridgeTest, AScanHandsTheMediaScannerTheActivityAndAOnePathList) {
  host->On("android.media.MediaScannerConnection", "scanFile", [](auto) { return HostAnswer{}; });
  Lua(R"(GameSdkManager.Instance:ScanFile("/sdcard/Pictures/shot.png"))");
  // Calls leaves out named host classes, so the scan is looked up by its method name and checked
  // for its class separately.
  const auto scans = host->CallsOf("scanFile");
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].hostClass, "android.media.MediaScannerConnection");
  EXPECT_EQ(Shown(scans[0]), "scanFile(activity, [/sdcard/Pictures/shot.png], null, null)");
}

TEST_F(SdkBridgeTest, NamedApisAreAnsweredOnceByKeyAndOnlyOnHostsThatHaveThem) {
  // This host denies having the API method, so the request is not sent and its handler is not kept
  // either: the answer with the key pay finds nobody.
  Lua(R"(
    got = {}
    GameSdkManager.Instance:API("pay", "{}", function(text) got[#got + 1] = "lost " .. text end)
  )");
  EXPECT_TRUE(host->CallsOf("API").empty());
  Answer("APICallback", R"({"key": "pay"})");
  Frame();
  Lua("assert(#got == 0)");

  ResetGlobals();  // a fresh probe cache and bridge
  // Has to be set before the new machine makes its first request, because the probe's answer is
  // remembered from then on.
  api_ = true;
  engine::AndroidHost::SetCurrent(host);
  machine = std::make_unique<script::Machine>();
  // The second request for pay replaces the handler of the first, and registering nil for share
  // takes its handler away. The pay handler registers a new one while it runs, which lasts because
  // the slot is emptied before the call.
  Lua(R"(
    got = {}
    local sdk = GameSdkManager.Instance
    sdk:API("pay", '{"sum":3}', function(text) got[#got + 1] = "first " .. text end)
    sdk:API("pay", '{"sum":4}', function(text)
      got[#got + 1] = "pay " .. text
      sdk:RegisterApiListener("pay", function(again) got[#got + 1] = "again" end)
    end)
    sdk:API("share", "{}", function(text) got[#got + 1] = "share" end)
    sdk:RegisterApiListener("share", nil)
    sdk:RegisterApiListener("", function() end)
  )");
  EXPECT_THAT(Shown(host->CallsOf("API").back()), "API(\"share\", \"{}\")");
  // None of these may use up the one-shot pay handler. The third names pay but holds a nested
  // object, which the bridge does not accept; the last is well formed, but share has no listener
  // left.
  for (const char* bad : {"not json", R"(["pay"])", R"({"key": "pay", "nested": {"a": 1}})", R"({"key": ""})",
                          R"({"other": "pay"})", R"({"key": "share"})"})
    Answer("APICallback", bad);
  // A flat object with a text, a number and a bool is accepted. The handler gets the whole text as
  // it was sent, with its key and its spaces.
  const std::string answer = R"({"key": "pay", "code": 0, "ok": true})";
  Answer("APICallback", answer);
  Answer("APICallback", answer);  // the listener registered inside the first answer
  Answer("APICallback", answer);  // nobody left
  Frame();
  Lua(R"(assert(table.concat(got, ",") == 'pay {"key": "pay", "code": 0, "ok": true},again', table.concat(got, ",")))");
}

TEST_F(SdkBridgeTest, AHostWithoutAMethodFailsTheScriptCallAndDownloadAnswersReachTheDownloader) {
  EXPECT_THROW(Lua("GameSdkManager.Instance:ShowCafe()"), script::ScriptError);
  try {
    // Runs the call again to read the message, which must name the host's method showCafe; the Lua
    // name ShowCafe alone would not match.
    Lua("GameSdkManager.Instance:ShowCafe()");
  } catch (const script::ScriptError& error) {
    EXPECT_THAT(error.what(), HasSubstr("showCafe"));
  }

  std::vector<int> progress;
  resources::DownloadManager::Instance().RegistProgressCallback(
      [&](int delta) { progress.push_back(delta); });
  const std::string s(1, AndroidSdk::Seperator);
  GameSdkManager::Instance();
  // Two of the four texts hold a number behind a separator, 128 and -3. The x is no number and 64
  // has no separator, so both are dropped, while the negative step is passed on as it is.
  for (const std::string& text : {"file" + s + "128", "file" + s + "x", std::string("64"), "file" + s + "-3"})
    Answer("DownloadFileProgressCallBack", text);
  // The first answer belongs to a download that was not started here and the second has no
  // separator; the downloader has to get past both.
  Answer("DownloadFileCallBack", "unknown/path.ab" + s + "0");
  Answer("DownloadFileCallBack", "no separator");
  Frame();
  resources::DownloadManager::Instance().NewUpdate();  // which hands progress on
  EXPECT_THAT(progress, ElementsAre(128, -3));
}

}  // namespace
}  // namespace ormo::platform

namespace ormo::platform {
namespace {

TEST_F(SdkBridgeTest, TheDesktopKnowsEveryMethodAndFailsLoginAndPayment) {
  auto desktop = std::make_shared<engine::DesktopAndroidHost>(engine::Application::streamingAssetsPath());
  engine::AndroidHost::SetCurrent(desktop);
  // A method the host did not know would raise a script error, so reaching the end shows that it
  // knows each one called here. Requests with a nil handler must go through as well, and got stays
  // empty until the frame, as with the scripted host.
  Lua(R"(
    got = {}
    local sdk = GameSdkManager.Instance
    local function text(name) return function(t) got[#got + 1] = name .. "=" .. tostring(t) end end
    sdk:InitSDK(text("init"))
    sdk:LoinSdk("x", text("login"))
    sdk:Chong("{}", text("pay"))
    sdk:InstallSdk("g", "a", text("install"))
    sdk:GetSreenBrightness(text("brightness"))
    sdk:SetSreenBrightness(0.25)
    sdk:OnLoginVerifyed("x") sdk:Logout() sdk:ShowExitDialog() sdk:ShowChannelCenter() sdk:GetRealNameInfo()
    sdk:CreateRoleLog("{}") sdk:EnterSceneLog("{}") sdk:RoleLvUpgradeLog("{}") sdk:BuyItemLog("x")
    sdk:RestartApp(10) sdk:ShowCafe() sdk:ShowFeedback() sdk:SetAccessToken("t") sdk:ResetAccessToken()
    sdk:ConnectChannel(nil) sdk:DisconnectChannel() sdk:FetchVerifyStatus(nil) sdk:UpdateVerifyStatus(nil)
    sdk:SendText("t", nil) sdk:SendImage(nil) sdk:SendLog(nil, 1) sdk:FetchHistoryMessage(1, 2, nil)
    sdk:FetchCsInfo(nil) sdk:RegisterKfConnectionStatus(nil) sdk:RegisterVipChannel(nil)
    sdk:UnregisterVipChannel(nil) sdk:RegisterPubChannel(nil) sdk:UnregisterPubChannel(nil)
    sdk:SendText("t", 1, nil) sdk:SendImage(1, nil) sdk:SendLogWithPath(1, nil) sdk:SendLogUntilDay(1, 1, nil)
    sdk:SendLogRecentDay(1, 1, nil) sdk:SendQualityReview("s", 1, 1, nil) sdk:GetHistoryMsg(1, 1, nil)
    sdk:GetKfInfo(1, nil) sdk:GetVipChannelStatus(nil) sdk:UpdateVipChannelStatus(nil) sdk:GetRobotNavConf(nil)
    sdk:GetRobotKfInfo(nil) sdk:GetRobotTransformConf(nil) sdk:RegisterRobotMsgCallback(nil)
    sdk:SetLogger(nil) sdk:GetRobotFaqConf(nil) sdk:OnShowVipChatView() sdk:OnDismissVipChatView()
    sdk:OnShowPubChatView() sdk:OnDismissPubChatView() sdk:API("a", "{}", nil) sdk:ScanFile("/tmp/x.png")
    assert(sdk:Query("a", "{}") == "" and sdk:HasLogoutFuc() == false and sdk:HasChannelCenterFuc() == false)
    assert(sdk:CheckRecorderPermission() and sdk:CheckPhotosAlbumPermission() and sdk:GetFringeHeight() == 0)
    assert(sdk:GetGameChannelId() == "" and sdk:GetChannelParameter1() == "" and sdk:GetChannelParameter2() == "")
    sdk:CopyMsgToClipboard("copied text")
    assert(sdk:GetClipboardMsg() == "copied text")
    assert(#got == 0)
  )");
  EXPECT_FALSE(engine::AndroidPlugin::HasApi("DownloadManager"));
  EXPECT_FALSE(engine::AndroidPlugin::HasApi("ObbDownloadManager"));
  EXPECT_FLOAT_EQ(desktop->brightness(), 0.25f);
  Frame();
  // The answers come in the order of the requests. Login, payment and install get an empty text,
  // and the brightness is 1 because it was asked for before 0.25 was set.
  Lua(R"(
    local all = table.concat(got, ",")
    assert(all == "init=true,login=,pay=,install=,brightness=1", all)
  )");
  // Logout, ShowExitDialog and RestartApp have run by now without asking the application to quit;
  // QuitkApp does ask.
  EXPECT_FALSE(engine::Application::quitRequested());
  Lua("GameSdkManager.Instance:QuitkApp()");
  EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
}  // namespace ormo::platform
