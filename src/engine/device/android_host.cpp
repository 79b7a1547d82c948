#include "engine/device/android_host.h"

#include <algorithm>
#include <fstream>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/device/clipboard.h"
#include "engine/device/host_messages.h"
#include "engine/device/system_info.h"

namespace ormo::engine {
namespace {

class NoHost : public AndroidHost {
 public:
  HostAnswer CallStatic(std::string_view hostClass, std::string_view method,
                        std::span<const HostArgument>) override {
    throw NoSuchHostApi("the host has no class {} with a method {}", hostClass, method);
  }
  HostAnswer CallActivity(std::string_view method, std::span<const HostArgument>) override {
    throw NoSuchHostApi("the host activity has no method {}", method);
  }
};

struct CurrentHost {
  std::mutex mutex;
  std::shared_ptr<AndroidHost> host = std::make_shared<NoHost>();
};
Global<CurrentHost> current;

// What the desktop answers later, by the request's method; the empty text unless named here.
struct DesktopAnswer {
  std::string_view method;
  std::string_view answer;
  std::string_view text = {};
};
constexpr DesktopAnswer kDesktopAnswers[] = {
    {"initSdk", "InitSdkCallBack", "success"},
    {"loginSdk", "LoginSdkCallBack"},
    {"installSdk", "InstallSdkCallBack"},
    {"payNew", "SDKPayResultCallBack", DesktopAndroidHost::kPaymentFailure},
    {"logout", "LogoutSdkCallBack"},
    {"getRealNameInfo", "GetRealNameInfoCallBack"},
    {"connectChannel", "ConnectChannelCallBack"},
    {"fetchVerifyStatus", "FetchVerifyStatusCallBack"},
    {"updateVerifyStatus", "UpdateVerifyStatusCallBack"},
    {"sendLog", "SendLogCallBack"},
    {"FetchHistoryMessage", "FetchHistoryMessageCallBack"},
    {"fetchCsInfo", "FetchCsInfoCallBack"},
    {"registerKfConnectionStatus", "RegisterKfConnectionStatusCallBack"},
    {"registerVipChannel", "RegisterVipChannelCallBack"},
    {"unregisterVipChannel", "UnregisterVipChannelCallBack"},
    {"registerPubChannel", "RegisterPubChannelCallBack"},
    {"unregisterPubChannel", "UnregisterPubChannelCallBack"},
    {"sendLogWithPath", "SendLogWithPathCallBack"},
    {"sendLogUntilDay", "SendLogUntilDayCallBack"},
    {"sendLogRecentDay", "SendLogRecentDayCallBack"},
    {"sendQualityReview", "SendQualityReviewCallBack"},
    {"getHistoryMsg", "GetHistoryMsgCallBack"},
    {"getKfInfo", "GetKfInfoCallBack"},
    {"getVipChannelStatus", "GetVipChannelStatusCallBack"},
    {"updateVipChannelStatus", "UpdateVipChannelStatusCallBack"},
    {"getRobotNavConf", "GetRobotNavConfCallBack"},
    {"getRobotKfInfo", "GetRobotKfInfoCallBack"},
    {"getRobotTransformConf", "GetRobotTransformConfCallBack"},
    {"registerRobotMsgCallback", "RegisterRobotMsgCBCallBack"},
    {"getRobotFaqConf", "GetRobotFaqConfCallBack"},
    {"setLogger", "SetLoggerCallBack"},
};

// Methods that the desktop accepts and that change nothing there.
constexpr std::string_view kDesktopNothing[] = {
    "Showlog",
    "onLoginVerifyed",
    "CreateRoleLog",
    "EnterSceneLog",
    "RoleLvUpgradeLog",
    "buyItemLog",
    "showCafe",
    "showFeedback",
    "setAccessToken",
    "resetAccessToken",
    "disconnectChannel",
    "onShowVipChatView",
    "onDismissVipChatView",
    "onShowPubChatView",
    "onDismissPubChatView",
    "showExitDialog",
    "openChannelCenter",
    "switchAccount",
};

// Queries that a desktop answers with a fixed value: it has none of the phone's dialogs, centres or notches,
// and may record and keep pictures.
struct DesktopQuery {
  std::string_view method;
  HostAnswer (*answer)();
};
const DesktopQuery kDesktopQueries[] = {
    {"hasExitDialog", [] { return HostAnswer{false}; }},
    {"hasChannelCenter", [] { return HostAnswer{false}; }},
    {"hasLogout", [] { return HostAnswer{false}; }},
    {"hasSwitchAccount", [] { return HostAnswer{false}; }},
    {"checkRecorderPermission", [] { return HostAnswer{true}; }},
    {"checkPhotosAlbumPermission", [] { return HostAnswer{true}; }},
    {"checkPhotosAlbumPermissionOnly", [] { return HostAnswer{true}; }},
    {"CheckExternalStorage", [] { return HostAnswer{true}; }},
    {"getGameChannelId", [] { return HostAnswer{std::string()}; }},
    {"getChannelParameter1", [] { return HostAnswer{std::string()}; }},
    {"getChannelParameter2", [] { return HostAnswer{std::string()}; }},
    {"GetPackageName", [] { return HostAnswer{std::string()}; }},
    {"GetMAC", [] { return HostAnswer{std::string()}; }},
    {"GetIMEI", [] { return HostAnswer{std::string()}; }},  // a desktop has no telephone identifiers
    {"GetMEID", [] { return HostAnswer{std::string()}; }},
    {"GetOAID", [] { return HostAnswer{std::string()}; }},
    {"GetFringeHeight", [] { return HostAnswer{std::int64_t{0}}; }},
    {"getCpuName", [] { return HostAnswer{SystemInfo::processorType()}; }},
    {"getTextFromClipboard", [] { return HostAnswer{Clipboard::Text()}; }},
};

const char* TypeName(const HostAnswer& answer) {
  static constexpr const char* kNames[] = {"nothing", "text", "bool", "int", "bytes"};
  return kNames[answer.index()];
}

template <class T>
const T& Expect(const HostAnswer& answer, const char* expected) {
  if (const T* value = std::get_if<T>(&answer)) return *value;
  throw Error("the host answered {} where {} was expected", TypeName(answer), expected);
}

std::string Key(std::string_view hostClass, std::string_view method) {
  return std::string(hostClass) + "#" + std::string(method);
}

}  // namespace

std::shared_ptr<AndroidHost> AndroidHost::Current() {
  const std::lock_guard lock(current->mutex);
  return current->host;
}

void AndroidHost::SetCurrent(std::shared_ptr<AndroidHost> host) {
  const std::lock_guard lock(current->mutex);
  current->host = host ? std::move(host) : std::make_shared<NoHost>();
}

std::optional<std::string> AnswerText(const HostAnswer& answer) {
  if (std::holds_alternative<std::monostate>(answer)) return std::nullopt;
  return Expect<std::string>(answer, "text");
}

bool AnswerBool(const HostAnswer& answer) { return Expect<bool>(answer, "a bool"); }

std::int64_t AnswerInt(const HostAnswer& answer) { return Expect<std::int64_t>(answer, "an int"); }

std::optional<HostBytes> AnswerBytes(const HostAnswer& answer) {
  if (std::holds_alternative<std::monostate>(answer)) return std::nullopt;
  return Expect<HostBytes>(answer, "bytes");
}

DesktopAndroidHost::DesktopAndroidHost(std::filesystem::path streamingRoot)
    : root_(std::move(streamingRoot)) {}

std::optional<std::filesystem::path> DesktopAndroidHost::AssetFile(
    std::span<const HostArgument> arguments) const {
  if (arguments.size() != 1) throw Error("an asset read takes one path, not {} arguments", arguments.size());
  const auto* text = std::get_if<std::string>(&arguments[0]);
  if (!text) throw Error("an asset read takes a path as text");
  const std::filesystem::path relative = std::filesystem::path(*text).lexically_normal();
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
  std::error_code error;
  const std::filesystem::path file = root_ / relative;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

HostAnswer DesktopAndroidHost::CallStatic(std::string_view hostClass, std::string_view method,
                                          std::span<const HostArgument> arguments) {
  // The desktop implements none of the optional APIs, and has no media index to tell of new files.
  if (hostClass == "AndroidAPIChecker" && method == "hasAPI") return false;
  if (hostClass == "android.media.MediaScannerConnection" && method == "scanFile") return {};
  if (hostClass == "AndroidHelper") {
    if (method == "isAssetExists") return AssetFile(arguments).has_value();
    const bool text = method == "getAssetString";
    if (text || method == "getAssetBytes") {
      const auto file = AssetFile(arguments);
      if (!file) return {};
      std::ifstream in(*file, std::ios::binary | std::ios::ate);
      if (!in) return {};
      HostBytes bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
      in.seekg(0);
      if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return {};
      if (text) return std::string(bytes.begin(), bytes.end());
      return bytes;
    }
  }
  return NoHost().CallStatic(hostClass, method, arguments);
}

float DesktopAndroidHost::brightness() const {
  const std::lock_guard lock(mutex_);
  return brightness_;
}

HostAnswer DesktopAndroidHost::CallActivity(std::string_view method,
                                            std::span<const HostArgument> arguments) {
  const auto reply = [](std::string_view answer, std::string text) {
    HostMessages::Send(HostMessages::kAppObject, std::string(answer), std::move(text));
    return HostAnswer{};
  };
  for (const DesktopQuery& query : kDesktopQueries)
    if (query.method == method) return query.answer();
  for (const DesktopAnswer& answer : kDesktopAnswers)
    if (answer.method == method) return reply(answer.answer, std::string(answer.text));
  for (std::string_view nothing : kDesktopNothing)
    if (nothing == method) return {};
  // The two customer-service sends share their method names and differ by their arguments.
  if (method == "sendText")
    return reply(arguments.size() >= 2 ? "SendText2CallBack" : "SendTextCallBack", "");
  if (method == "sendImage") return reply(arguments.empty() ? "SendImageCallBack" : "SendImage2CallBack", "");
  if (method == "GetSreenBrightness") {
    const float level = brightness();
    return reply("GetScreenBrightnessCallBack", level < 0 ? "1" : fmt::format("{}", level));
  }
  if (method == "SetSreenBrightness") {
    const auto* level = arguments.empty() ? nullptr : std::get_if<float>(&arguments[0]);
    if (!level) throw Error("SetSreenBrightness takes a float");
    const std::lock_guard lock(mutex_);
    brightness_ = *level;
    return {};
  }
  if (method == "copyTextToClipboard") {
    const auto* text = arguments.empty() ? nullptr : std::get_if<std::string>(&arguments[0]);
    if (!text) throw Error("copyTextToClipboard takes a text");
    Clipboard::SetText(*text);
    return {};
  }
  if (method == "quitkApp" || method == "exitGame") {
    Application::Quit(0);
    return {};
  }
  if (method == "doRestartApp") {
    Log::Warning("A desktop cannot restart the application; it goes on running");
    return {};
  }
  return NoHost().CallActivity(method, arguments);
}

ScriptedAndroidHost::ScriptedAndroidHost(std::shared_ptr<AndroidHost> fallback)
    : fallback_(std::move(fallback)) {}

void ScriptedAndroidHost::On(std::string hostClass, std::string method, Handler handler) {
  const std::lock_guard lock(mutex_);
  handlers_[Key(hostClass, method)] = std::make_shared<Handler>(std::move(handler));
}

void ScriptedAndroidHost::OnActivity(std::string method, Handler handler) {
  On("", std::move(method), std::move(handler));
}

void ScriptedAndroidHost::AnswerActivity(std::string method, std::string answerMethod, std::string text) {
  OnActivity(std::move(method), [answerMethod = std::move(answerMethod), text = std::move(text)](auto) {
    HostMessages::Send(HostMessages::kAppObject, answerMethod, text);
    return HostAnswer{};
  });
}

std::vector<ScriptedAndroidHost::Call> ScriptedAndroidHost::Calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<ScriptedAndroidHost::Call> ScriptedAndroidHost::CallsOf(std::string_view method) const {
  std::vector<Call> found;
  for (Call& call : Calls()) {
    if (call.method == method) found.push_back(std::move(call));
  }
  return found;
}

HostAnswer ScriptedAndroidHost::Dispatch(std::string_view hostClass, std::string_view method,
                                         std::span<const HostArgument> arguments) {
  std::shared_ptr<Handler> handler;
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back({std::string(hostClass), std::string(method), {arguments.begin(), arguments.end()}});
    if (auto found = handlers_.find(Key(hostClass, method)); found != handlers_.end())
      handler = found->second;
  }
  if (handler) return (*handler)(arguments);
  if (fallback_) {
    return hostClass.empty() ? fallback_->CallActivity(method, arguments)
                             : fallback_->CallStatic(hostClass, method, arguments);
  }
  return hostClass.empty() ? NoHost().CallActivity(method, arguments)
                           : NoHost().CallStatic(hostClass, method, arguments);
}

HostAnswer ScriptedAndroidHost::CallStatic(std::string_view hostClass, std::string_view method,
                                           std::span<const HostArgument> arguments) {
  return Dispatch(hostClass, method, arguments);
}

HostAnswer ScriptedAndroidHost::CallActivity(std::string_view method,
                                             std::span<const HostArgument> arguments) {
  return Dispatch("", method, arguments);
}

}  // namespace ormo::engine
