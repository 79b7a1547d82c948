/*
 * Carries requests from the game to the Android host activity and hands the host's answers back to
 * the game's handlers. Most requests go through Call, or through Store when a customer-service
 * handler waits in a numbered slot. Answers come in later as plain text to the CallBack methods,
 * ServiceAnswer and APICallback, which find the handler by field, slot or name. A handler is
 * stored before the host is called, so even an immediate answer finds it. There is one place per
 * kind of request, so a newer handler replaces the older one, and an answer with no handler is
 * dropped. Init, brightness and named API handlers serve once; the others stay until replaced or
 * cleared.
 */
#include "platform/sdk/android_sdk.h"

#include <fmt/format.h>

#include <charconv>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "core/text/json_util.h"
#include "engine/device/android_plugin.h"
#include "engine/device/host_messages.h"
#include "engine/device/url_opener.h"
#include "resources/update/download_manager.h"

namespace ormo::platform {
namespace {

using core::Logger;
using engine::HostArgument;

// How a customer-service answer is logged at the sys level: the prefix, followed by the text when asked;
// only when a handler is stored unless `always`.
struct ServiceLog {
  // A view of a string literal in LogOf, so it needs no owner. Empty means that the answer is not
  // logged at all.
  std::string_view prefix;
  bool with_text = true;
  bool always = false;
};

ServiceLog LogOf(AndroidSdk::Service slot) {
  using enum AndroidSdk::Service;
  switch (slot) {
    case kConnectChannel:
      return {"ConnectChannelCallBack:"};
    case kFetchVerifyStatus:
      return {"Android FetchVerifyStatusCallBack:"};
    case kUpdateVerifyStatus:
      // The text is left out of the log here, and the line is written even when nobody waits for
      // the answer.
      return {"Android UpdateVerifyStatusCallBack", false, true};
    case kFetchCsInfo:
      return {"FetchCsInfoCallBack:"};
    case kRegisterKfConnectionStatus:
      return {"RegisterKfConnectionStatusCallBack:"};
    // The other slots get an empty prefix, which ServiceAnswer takes as "do not log". A new slot
    // is silent until it gets a case here.
    default:
      return {};
  }
}

// A decimal number, as the whole text (surrounding spaces aside), read without the locale.
template <class T>
std::optional<T> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars refuses a leading plus, so it is taken off first: " +7 " is trimmed to "+7",
  // then "7", and reads as 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end must be reached, or "12px" would pass as 12. A value outside the range of T gives
  // nothing too: "3000000000" is no 32-bit int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An answer of the named API: an object of texts, numbers and booleans, each read as its text. Nothing for
// anything else.
std::optional<std::map<std::string, std::string>> ApiAnswer(const std::string& json) {
  Json parsed;
  // A malformed text makes the parser throw. It is caught here, so that a bad answer from the host
  // ends as "no answer" and not as an exception in APICallback.
  try {
    parsed = core::JsonUtil::Parse(json);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!parsed.is_object()) return std::nullopt;
  std::map<std::string, std::string> members;
  for (const auto& [key, value] : parsed.items()) {
    // A string is taken by value because dump() would keep its quotes. Numbers and booleans have
    // none, so dump() gives their plain text: {"key":"share","code":0,"ok":true} becomes
    // key=share, code=0, ok=true.
    if (value.is_string()) {
      members[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      members[key] = value.dump();
    } else {
      // One null, array or nested object refuses the whole answer, not just that member:
      // {"key":"share","data":[]} gives nothing, and the listener for "share" keeps waiting.
      return std::nullopt;
    }
  }
  return members;
}

// A handler is copied before it is called, since the call may replace it.
template <class Handler, class... Args>
void Hand(const Handler& slot, Args&&... args) {
  // An empty slot is passed over in silence, so callers need their own test only when they log or
  // do other work first.
  const Handler handler = slot;
  if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

// Cuts the text at each separator and keeps empty pieces, so a field's position never shifts. The
// result has at least one field: an empty text gives one empty string, and a separator at the very
// end adds an empty last field. The fields are copies and may outlive the text.
std::vector<std::string> AndroidSdk::SplitFields(std::string_view text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at = text.find(Seperator); at != std::string_view::npos; at = text.find(Seperator, start)) {
    fields.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  // The rest after the last separator, or the whole text when there was none.
  fields.emplace_back(text.substr(start));
  return fields;
}

void AndroidSdk::OnCreated() {
  ComponentSingleton::OnCreated();
  engine::HostMessages::Join();
}

// The way to the host for requests that need no service slot. The activity is looked up on first
// use and kept in activity_, which Store shares. Each argument becomes a HostArgument, so its C++
// type decides what the host receives. The answer is the host's direct return value; results that
// come later arrive through the CallBack methods.
template <class... Args>
engine::HostAnswer AndroidSdk::Call(std::string_view method, Args&&... args) {
  if (!activity_) activity_ = engine::AndroidHost::Current();
  const std::vector<HostArgument> arguments{HostArgument(std::forward<Args>(args))...};
  return activity_->CallActivity(method, arguments);
}

// Like Call, but puts the handler in its slot first. The order matters: a host that answers during
// the call would otherwise reach the previous handler or none. An empty handler clears the slot,
// and the request is still sent. Answers are not matched to single requests, so two quick requests
// on one slot both answer to the second handler.
void AndroidSdk::Store(Service slot, SdkTextHandler handler, std::string_view method,
                       std::vector<HostArgument> args) {
  services_[static_cast<size_t>(slot)] = std::move(handler);
  if (!activity_) activity_ = engine::AndroidHost::Current();
  activity_->CallActivity(method, args);
}

// True while a handler is stored in a field or service slot, or once the map of API listeners has
// been made. The map counts even when its last listener has been taken out; Clear removes the map
// itself.
bool AndroidSdk::HasHandlers() const {
  // The handlers have different types and cannot share an array, so a fold tests each one as a
  // bool.
  const auto any = [](const auto&... slots) { return (static_cast<bool>(slots) || ...); };
  if (any(_payCB, _initSdkCB, _loginSkdCB, _logoutCB, _SdkExitCB, _installSdkCB, _screenBrightnessCB,
          _showGameExitCB, _getRealNameInfoCB, _sendTextCB))
    return true;
  for (const SdkTextHandler& handler : services_)
    if (handler) return true;
  return _apiCB.has_value();
}

// Account, payment and application.

void AndroidSdk::InitSDK(SdkFlagHandler handler) {
  _initSdkCB = std::move(handler);
  Call("initSdk");
  // Sent after initSdk, and only when the configuration asks for logs; otherwise the host hears
  // nothing about logging.
  if (core::ConfigManager::ShowLog() == 1) Call("Showlog", true);
}

void AndroidSdk::LoinSdk(const std::string& customInfo, SdkTextHandler handler) {
  _loginSkdCB = std::move(handler);
  Call("loginSdk", customInfo);
}

void AndroidSdk::InstallSdk(const std::string& gameId, const std::string& appId, SdkTextHandler handler) {
  _installSdkCB = std::move(handler);
  Call("installSdk", gameId, appId);
}

void AndroidSdk::OnLoginVerifyed(const std::string& customInfo) { Call("onLoginVerifyed", customInfo); }
bool AndroidSdk::HasExitDialog() { return engine::AnswerBool(Call("hasExitDialog")); }
// Takes no handler: LogoutSdkCallBack serves the one set by RegisterLogoutListener, which must be
// there before the answer comes.
void AndroidSdk::Logout() { Call("logout"); }

// Asks the host first, so a channel without its own dialog shows nothing; a caller that needs a
// fallback has to check HasExitDialog itself.
void AndroidSdk::ShowExitDialog() {
  if (HasExitDialog()) Call("showExitDialog");
}

// An answer without text becomes an empty string, so callers cannot tell "no channel id" from "no
// answer".
std::string AndroidSdk::GetGameChannelId() {
  return engine::AnswerText(Call("getGameChannelId")).value_or("");
}
std::string AndroidSdk::GetChannelParameter1() {
  return engine::AnswerText(Call("getChannelParameter1")).value_or("");
}
std::string AndroidSdk::GetChannelParameter2() {
  return engine::AnswerText(Call("getChannelParameter2")).value_or("");
}
bool AndroidSdk::HasChannelCenter() { return engine::AnswerBool(Call("hasChannelCenter")); }

void AndroidSdk::ShowChannelCenter() {
  if (HasChannelCenter()) Call("openChannelCenter");
}

// The Register methods here only store a handler and send nothing to the host. An empty handler
// unregisters.
void AndroidSdk::RegisterShowGameExitListener(SdkHandler handler) { _showGameExitCB = std::move(handler); }
void AndroidSdk::RegisterSdkEitSuccListener(SdkFlagHandler handler) { _SdkExitCB = std::move(handler); }
void AndroidSdk::RegisterGetRealNameInfoListener(SdkTextHandler handler) {
  _getRealNameInfoCB = std::move(handler);
}
bool AndroidSdk::HasSwitchAccount() { return engine::AnswerBool(Call("hasSwitchAccount")); }
void AndroidSdk::SwitchAccount() { Call("switchAccount"); }
void AndroidSdk::RegisterLogoutListener(SdkFlagHandler handler) { _logoutCB = std::move(handler); }
bool AndroidSdk::HasLogoutFuc() { return engine::AnswerBool(Call("hasLogout")); }
void AndroidSdk::ExitSdk() { Call("exitGame"); }

// One handler serves all payments. A second order started before the first is answered takes over
// the first one's answer as well.
void AndroidSdk::Chong(const std::string& orderJson, SdkTextHandler handler) {
  _payCB = std::move(handler);
  Call("payNew", orderJson);
}

void AndroidSdk::CreateRoleLog(const std::string& json) { Call("CreateRoleLog", json); }
void AndroidSdk::EnterSceneLog(const std::string& json) { Call("EnterSceneLog", json); }
void AndroidSdk::RoleLvUpgradeLog(const std::string& json) { Call("RoleLvUpgradeLog", json); }
void AndroidSdk::BuyItemLog(const std::string& custom) { Call("buyItemLog", custom); }
void AndroidSdk::QuitkApp() { Call("quitkApp"); }
void AndroidSdk::RestartApp(int delayMilliseconds) { Call("doRestartApp", std::int32_t{delayMilliseconds}); }

// The result says only that the request was sent. The level comes later, through
// GetScreenBrightnessCallBack.
bool AndroidSdk::GetSreenBrightness(SdkFloatHandler handler) {
  _screenBrightnessCB = std::move(handler);
  Call("GetSreenBrightness");
  return true;
}

bool AndroidSdk::SetSreenBrightness(float brightness) {
  Call("SetSreenBrightness", brightness);
  return true;
}

int AndroidSdk::GetFringeHeight() { return static_cast<int>(engine::AnswerInt(Call("GetFringeHeight"))); }
// The answer goes to the handler set by RegisterGetRealNameInfoListener, so register that one
// first.
void AndroidSdk::GetRealNameInfo() { Call("getRealNameInfo"); }

// Clipboard, links, permissions, media, named APIs.

void AndroidSdk::CopyMsgToClipboard(const std::string& text) { Call("copyTextToClipboard", text); }
std::string AndroidSdk::GetClipboardMsg() {
  return engine::AnswerText(Call("getTextFromClipboard")).value_or("");
}

void AndroidSdk::OpenUrl(const std::string& url) {
  if (!url.empty()) engine::UrlOpener::Current()->Open(url);
}

bool AndroidSdk::CheckRecorderPermission() { return engine::AnswerBool(Call("checkRecorderPermission")); }

bool AndroidSdk::CheckPhotosAlbumPermission() {
  // A host without this method counts as having the permission, so the caller goes on as if it
  // were granted.
  if (!engine::AndroidPlugin::HasApi("checkPhotosAlbumPermission")) return true;
  return engine::AnswerBool(Call("checkPhotosAlbumPermission"));
}

bool AndroidSdk::CheckPhotosAlbumPermissionOnly() {
  if (!engine::AndroidPlugin::HasApi("checkPhotosAlbumPermissionOnly")) return true;
  return engine::AnswerBool(Call("checkPhotosAlbumPermissionOnly"));
}

void AndroidSdk::ScanFile(const std::string& path) { engine::AndroidPlugin::ScanFile(path); }

// On a host without "API" nothing is stored or sent, and the handler is never called. Otherwise
// the listener is registered under the name before the request goes out. An empty name stores no
// listener, yet the request is still sent.
void AndroidSdk::API(const std::string& name, const std::string& json, SdkTextHandler handler) {
  if (!engine::AndroidPlugin::HasApi("API")) return;
  RegisterApiListener(name, std::move(handler));
  Call("API", name, json);
}

// The direct counterpart of API: the answer is the return value and no listener is involved. Empty
// means either that the host lacks "Query" or that it gave no text.
std::string AndroidSdk::Query(const std::string& name, const std::string& json) {
  if (!engine::AndroidPlugin::HasApi("Query")) return {};
  return engine::AnswerText(Call("Query", name, json)).value_or("");
}

// Keeps at most one listener per name. A handler adds or replaces it, an empty handler removes it,
// and an empty name is ignored because APICallback could never match it.
void AndroidSdk::RegisterApiListener(const std::string& name, SdkTextHandler handler) {
  if (name.empty()) return;
  if (!_apiCB) _apiCB.emplace();
  const auto found = _apiCB->find(name);
  if (found != _apiCB->end()) {
    if (handler) {
      found->second = std::move(handler);
    } else {
      _apiCB->erase(found);
    }
  } else if (handler) {
    _apiCB->emplace(name, std::move(handler));
  }
}

// Finds the listener by the answer's "key" member, which must equal the name given to API. The
// listener gets the original JSON, not the members read here. An answer that cannot be read, or
// that has no key or an unknown one, is dropped and leaves the listeners as they are.
void AndroidSdk::APICallback(const std::string& json) {
  const auto members = ApiAnswer(json);
  if (!members) return;
  const auto key = members->find("key");
  if (key == members->end() || key->second.empty() || !_apiCB) return;
  const auto found = _apiCB->find(key->second);
  if (found == _apiCB->end()) return;
  // Out before the call: a listener that asks again from inside keeps the new listener.
  const SdkTextHandler listener = std::move(found->second);
  _apiCB->erase(found);
  Hand(listener, json);
}

// Drops the handlers on this side only; the host is not told. Answers to requests still under way
// then find empty slots and go nowhere. A new handler field has to be added here and in
// HasHandlers.
void AndroidSdk::Clear() {
  _payCB = {};
  _initSdkCB = {};
  _loginSkdCB = {};
  _logoutCB = {};
  _SdkExitCB = {};
  _installSdkCB = {};
  _screenBrightnessCB = {};
  _showGameExitCB = {};
  _getRealNameInfoCB = {};
  _sendTextCB = {};
  for (SdkTextHandler& handler : services_) handler = {};
  _apiCB.reset();
}

// Customer service.

void AndroidSdk::ShowCafe() { Call("showCafe"); }
void AndroidSdk::ShowFeedback() { Call("showFeedback"); }

void AndroidSdk::SetAccessToken(const std::string& token) {
  // Logs that the call was made but not the token, which must stay out of the log.
  Logger::LogSys("Android SetAccessToken");
  Call("setAccessToken", token);
}

void AndroidSdk::ResetAccessToken() { Call("resetAccessToken"); }
void AndroidSdk::ConnectChannel(SdkTextHandler handler) {
  Store(Service::kConnectChannel, std::move(handler), "connectChannel", {});
}
void AndroidSdk::DisconnectChannel() { Call("disconnectChannel"); }

void AndroidSdk::FetchVerifyStatus(SdkTextHandler handler) {
  Logger::LogSys("Android FetchVerifyStatus");
  Store(Service::kFetchVerifyStatus, std::move(handler), "fetchVerifyStatus", {});
}

void AndroidSdk::UpdateVerifyStatus(SdkTextHandler handler) {
  Logger::LogSys("Android UpdateVerifyStatus");
  Store(Service::kUpdateVerifyStatus, std::move(handler), "updateVerifyStatus", {});
}

// Shares the host method "sendText" with the overload that takes a channel, but keeps its handler
// in a field of its own, so the two do not replace each other's handlers.
void AndroidSdk::SendText(const std::string& text, SdkFlagHandler handler) {
  _sendTextCB = std::move(handler);
  Call("sendText", text);
}

void AndroidSdk::SendImage(SdkTextHandler handler) {
  Store(Service::kSendImage, std::move(handler), "sendImage", {});
}

void AndroidSdk::SendLog(SdkTextHandler handler, int recentDays) {
  Store(Service::kSendLog, std::move(handler), "sendLog", {std::int32_t{recentDays}});
}

void AndroidSdk::FetchHistoryMessage(int page, int limit, SdkTextHandler handler) {
  Store(Service::kFetchHistoryMessage, std::move(handler), "FetchHistoryMessage",
        {std::int32_t{page}, std::int32_t{limit}});
}

void AndroidSdk::FetchCsInfo(SdkTextHandler handler) {
  Store(Service::kFetchCsInfo, std::move(handler), "fetchCsInfo", {});
}

void AndroidSdk::RegisterKfConnectionStatus(SdkTextHandler handler) {
  Store(Service::kRegisterKfConnectionStatus, std::move(handler), "registerKfConnectionStatus", {});
}

void AndroidSdk::SendShowVideo(SdkTextHandler handler, const std::string&) {
  services_[static_cast<size_t>(Service::kVideoAdShow)] = std::move(handler);
}

void AndroidSdk::RegisterVipChannel(SdkTextHandler handler) {
  Store(Service::kRegisterVipChannel, std::move(handler), "registerVipChannel", {});
}
// Uses a slot of its own. The handler given to RegisterVipChannel stays in its slot until it is
// replaced or Clear runs.
void AndroidSdk::UnregisterVipChannel(SdkTextHandler handler) {
  Store(Service::kUnregisterVipChannel, std::move(handler), "unregisterVipChannel", {});
}
void AndroidSdk::RegisterPubChannel(SdkTextHandler handler) {
  Store(Service::kRegisterPubChannel, std::move(handler), "registerPubChannel", {});
}
void AndroidSdk::UnregisterPubChannel(SdkTextHandler handler) {
  Store(Service::kUnregisterPubChannel, std::move(handler), "unregisterPubChannel", {});
}

void AndroidSdk::SendText(const std::string& content, int channel, SdkTextHandler handler) {
  Store(Service::kSendText2, std::move(handler), "sendText", {content, std::int32_t{channel}});
}

// The host method is the same as for SendImage without a channel; the argument list tells them
// apart. The separate slot lets both wait at the same time.
void AndroidSdk::SendImage(int channel, SdkTextHandler handler) {
  Store(Service::kSendImage2, std::move(handler), "sendImage", {std::int32_t{channel}});
}

void AndroidSdk::SendLogWithPath(int channel, SdkTextHandler handler) {
  Store(Service::kSendLogWithPath, std::move(handler), "sendLogWithPath", {std::int32_t{channel}});
}

void AndroidSdk::SendLogUntilDay(int untilDay, int channel, SdkTextHandler handler) {
  Store(Service::kSendLogUntilDay, std::move(handler), "sendLogUntilDay",
        {std::int32_t{untilDay}, std::int32_t{channel}});
}

void AndroidSdk::SendLogRecentDay(int recentDays, int channel, SdkTextHandler handler) {
  Store(Service::kSendLogRecentDay, std::move(handler), "sendLogRecentDay",
        {std::int32_t{recentDays}, std::int32_t{channel}});
}

void AndroidSdk::SendQualityReview(const std::string& sessionId, int star, int channel,
                                   SdkTextHandler handler) {
  Store(Service::kSendQualityReview, std::move(handler), "sendQualityReview",
        {sessionId, std::int32_t{star}, std::int32_t{channel}});
}

void AndroidSdk::GetHistoryMsg(int page, int limit, SdkTextHandler handler) {
  Store(Service::kGetHistoryMsg, std::move(handler), "getHistoryMsg",
        {std::int32_t{page}, std::int32_t{limit}});
}

void AndroidSdk::GetKfInfo(int channel, SdkTextHandler handler) {
  Store(Service::kGetKfInfo, std::move(handler), "getKfInfo", {std::int32_t{channel}});
}

void AndroidSdk::GetVipChannelStatus(SdkTextHandler handler) {
  Store(Service::kGetVipChannelStatus, std::move(handler), "getVipChannelStatus", {});
}
void AndroidSdk::UpdateVipChannelStatus(SdkTextHandler handler) {
  Store(Service::kUpdateVipChannelStatus, std::move(handler), "updateVipChannelStatus", {});
}
void AndroidSdk::GetRobotNavConf(SdkTextHandler handler) {
  Store(Service::kGetRobotNavConf, std::move(handler), "getRobotNavConf", {});
}
void AndroidSdk::GetRobotKfInfo(SdkTextHandler handler) {
  Store(Service::kGetRobotKfInfo, std::move(handler), "getRobotKfInfo", {});
}
void AndroidSdk::GetRobotTransformConf(SdkTextHandler handler) {
  Store(Service::kGetRobotTransformConf, std::move(handler), "getRobotTransformConf", {});
}
// ServiceAnswer does not empty the slot, so this handler hears each message that arrives for it,
// not just the first. The same goes for SetLogger.
void AndroidSdk::RegisterRobotMsgCallback(SdkTextHandler handler) {
  Store(Service::kRegisterRobotMsgCallback, std::move(handler), "registerRobotMsgCallback", {});
}
void AndroidSdk::SetLogger(SdkTextHandler handler) {
  Store(Service::kSetLogger, std::move(handler), "setLogger", {});
}
void AndroidSdk::OnShowVipChatView() { Call("onShowVipChatView"); }
void AndroidSdk::OnDismissVipChatView() { Call("onDismissVipChatView"); }
void AndroidSdk::OnShowPubChatView() { Call("onShowPubChatView"); }
void AndroidSdk::OnDismissPubChatView() { Call("onDismissPubChatView"); }
void AndroidSdk::GetRobotFaqConf(SdkTextHandler handler) {
  Store(Service::kGetRobotFaqConf, std::move(handler), "getRobotFaqConf", {});
}

// Answers.

void AndroidSdk::InitSdkCallBack(const std::string& text) {
  if (!_initSdkCB) return;
  // Serves once. The slot is emptied before the call, so a handler that calls InitSDK again from
  // inside keeps its new handler. The explicit reset is needed because a moved-from handler need
  // not be empty.
  const SdkFlagHandler handler = std::move(_initSdkCB);
  _initSdkCB = {};
  handler(text == SUCCESS);
}

void AndroidSdk::LoginSdkCallBack(const std::string& text) {
  if (!_loginSkdCB) return;
  // The answer carries the player's credentials: it is handed on, never logged.
  Logger::LogSys("LoginSdkCallBack:");
  Hand(_loginSkdCB, text);
}

void AndroidSdk::InstallSdkCallBack(const std::string& text) {
  if (!_installSdkCB) return;
  Logger::LogSys("Android _installSdkCB:" + text);
  Hand(_installSdkCB, text);
}

// Reads "suc" or "err" from the first field. "suc" with exactly one more field hands that field
// on; "suc" alone or with more fields, and "err", hand on an empty text. Any other first field
// calls nobody, and the handler stays for a later answer.
void AndroidSdk::SDKPayResultCallBack(const std::string& text) {
  const std::vector<std::string> fields = SplitFields(text);
  if (fields.empty() || !_payCB) return;
  if (fields[0] == "suc") {
    Hand(_payCB, fields.size() == 2 ? fields[1] : std::string());
  } else if (fields[0] == "err") {
    Hand(_payCB, std::string());
  }
}

// An empty text is reported as true and any other text as false.
void AndroidSdk::LogoutSdkCallBack(const std::string& text) { Hand(_logoutCB, text.empty()); }
void AndroidSdk::SdkEitSuccessCallBack(const std::string&) { Hand(_SdkExitCB, true); }

void AndroidSdk::ShowGameExitCallBack() {
  if (!_showGameExitCB) return;
  Logger::LogSys("ShowGameExitCallBack");
  Hand(_showGameExitCB);
}

void AndroidSdk::GetRealNameInfoCallBack(const std::string& text) { Hand(_getRealNameInfoCB, text); }

void AndroidSdk::GetScreenBrightnessCallBack(const std::string& text) {
  if (!_screenBrightnessCB) return;
  const std::optional<float> level = Number<float>(text);
  // An unreadable level leaves the handler in place, so the next readable answer still reaches it.
  if (!level) return;
  // From here it serves once; the slot is emptied first so that the handler may ask for the
  // brightness again.
  const SdkFloatHandler handler = std::move(_screenBrightnessCB);
  _screenBrightnessCB = {};
  handler(*level);
}

// The first field names the task, the second is its result code, where only "0" counts as success:
// fields "a.zip" and "0" complete "a.zip" with true, "a.zip" and "404" with false. Short answers,
// and those that come while no download manager exists, are dropped.
void AndroidSdk::DownloadFileCallBack(const std::string& text) {
  const std::vector<std::string> fields = SplitFields(text);
  if (fields.size() < 2 || !resources::DownloadManager::HasInstance()) return;
  resources::DownloadManager::Instance().PutCompleteTask(fields[0], fields[1] == "0");
}

void AndroidSdk::DownloadFileProgressCallBack(const std::string& text) {
  const std::vector<std::string> fields = SplitFields(text);
  if (fields.size() < 2 || !resources::DownloadManager::HasInstance()) return;
  // Only the second field is used. One that is not a whole int is skipped, and progress simply
  // waits for the next answer.
  if (const std::optional<int> bytes = Number<int>(fields[1]))
    resources::DownloadManager::Instance().OnDownloadProgress(*bytes);
}

// No failure text is defined for the host's answer: a send counts as done.
void AndroidSdk::SendTextCallBack(const std::string&) { Hand(_sendTextCB, true); }

// The common end for the service slots: logs as LogOf says, then hands the text on. With a handler
// stored, kFetchCsInfo and the text "x" log "FetchCsInfoCallBack:x"; without one they log nothing.
// The handler stays in its slot for further answers.
void AndroidSdk::ServiceAnswer(Service slot, const std::string& text) {
  const SdkTextHandler& handler = services_[static_cast<size_t>(slot)];
  const ServiceLog log = LogOf(slot);
  if (!log.prefix.empty() && (handler || log.always))
    Logger::LogSys(log.with_text ? std::string(log.prefix) + text : std::string(log.prefix));
  Hand(handler, text);
}

}  // namespace ormo::platform
