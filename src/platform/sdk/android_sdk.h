// AndroidSdk: the SDK operations over the Android host, a component on the app object "App".
//
// Towards the host it calls methods of the current activity by name with typed arguments: fire-and-forget
// calls, queries answered at once, and requests, which first store their handler in the slot of their kind
// (replacing the one there) and are answered later. The host answers by sending this object's answer
// methods one text each; the engine delivers them between frames, and each answer hands the text, or a value
// read from it, to its slot's handler. Handlers stay in their slots after an answer, except the two one-shot
// kinds (initialisation, brightness), which are taken out before they are called, so that a request made
// from inside the handler keeps its own. An answer for an empty slot is dropped.
//
// Multi-field answers are split at the character with code 1; empty fields count. The first host call
// caches the current host for the life of the component. Main thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/component_singleton.h"
#include "engine/device/android_host.h"
#include "platform/sdk/i_sdk_base.h"

namespace ormo::platform {

// Two faces on one object: callers use the operations through ISdkBase, while the engine treats it
// as a component and finds the answer methods by the names registered in Describe. An operation
// with a handler and its answer method meet in a handler slot, so a change to one means checking
// the other.
class AndroidSdk : public core::ComponentSingleton<AndroidSdk>, public ISdkBase {
 public:
  // Joins the fields of an answer that carries more than one value: a path, this character and 0
  // split into two fields. Take care when writing the escape inside a string literal before a
  // digit, because it reads on: "\x010" is the single character with code 16, not this one
  // followed by a 0.
  static constexpr char Seperator = '\x01';
  // This is a plain character pointer. Comparing it with a std::string compares the text, but
  // comparing it with another character pointer compares addresses.
  static constexpr const char* SUCCESS = "success";

  // The customer-service answers that hand their text on unchanged, one slot each.
  enum class Service {
    // The values count up from 0 and serve as indexes into services_, so none of them may be given
    // an explicit value that leaves a gap or repeats another.
    kConnectChannel,
    kFetchVerifyStatus,
    kUpdateVerifyStatus,
    kSendImage,
    kSendLog,
    kFetchHistoryMessage,
    kFetchCsInfo,
    kRegisterKfConnectionStatus,
    kRegisterVipChannel,
    kUnregisterVipChannel,
    kRegisterPubChannel,
    kUnregisterPubChannel,
    // The SendText overload with a channel. The one without a channel has a flag handler instead
    // of a text handler and so keeps its own field, _sendTextCB, outside this list.
    kSendText2,
    // The SendImage overload with a channel. It is separate from kSendImage so that one request of
    // each form can wait for its answer at the same time.
    kSendImage2,
    kSendLogWithPath,
    kSendLogUntilDay,
    kSendLogRecentDay,
    kSendQualityReview,
    kGetHistoryMsg,
    kGetKfInfo,
    kGetVipChannelStatus,
    kUpdateVipChannelStatus,
    kGetRobotNavConf,
    kGetRobotKfInfo,
    kGetRobotTransformConf,
    kRegisterRobotMsgCallback,
    kSetLogger,
    kGetRobotFaqConf,
    // SendShowVideo fills this slot without sending the host a request; the report comes in
    // through VideoAdShowCallBack.
    kVideoAdShow,
    // Not a slot but the number of them: kConnectChannel is 0 and kVideoAdShow is 28, so this is
    // 29, the size of services_. New kinds go above it, or their index would lie outside the
    // array.
    kCount,
  };

  // Splits a multi-field answer; a text without a separator is one field.
  static std::vector<std::string> SplitFields(std::string_view text);

  void OnCreated() override;

  // ISdkBase.
  void InitSDK(SdkFlagHandler handler) override;
  void LoinSdk(const std::string& customInfo, SdkTextHandler handler) override;
  void InstallSdk(const std::string& gameId, const std::string& appId, SdkTextHandler handler) override;
  void OnLoginVerifyed(const std::string& customInfo) override;
  bool HasExitDialog() override;
  void Logout() override;
  void ShowExitDialog() override;
  std::string GetGameChannelId() override;
  std::string GetChannelParameter1() override;
  std::string GetChannelParameter2() override;
  bool HasChannelCenter() override;
  void ShowChannelCenter() override;
  // There is one field for this listener, so a second registration takes the place of the first
  // instead of adding to it.
  void RegisterShowGameExitListener(SdkHandler handler) override;
  void RegisterSdkEitSuccListener(SdkFlagHandler handler) override;
  void RegisterGetRealNameInfoListener(SdkTextHandler handler) override;
  bool HasSwitchAccount() override;
  void SwitchAccount() override;
  void RegisterLogoutListener(SdkFlagHandler handler) override;
  bool HasLogoutFuc() override;
  void ExitSdk() override;
  void Chong(const std::string& orderJson, SdkTextHandler handler) override;
  void CreateRoleLog(const std::string& json) override;
  void EnterSceneLog(const std::string& json) override;
  void RoleLvUpgradeLog(const std::string& json) override;
  void BuyItemLog(const std::string& custom) override;
  void QuitkApp() override;
  void RestartApp(int delayMilliseconds) override;
  // The empty text: a name would make start-up build package-specific paths outside the data folder.
  std::string GetPackageName() override { return {}; }
  // The brightness itself comes later, through GetScreenBrightnessCallBack. The handler is gone
  // from its slot after that answer, so another reading needs another call with a handler.
  bool GetSreenBrightness(SdkFloatHandler handler) override;
  bool SetSreenBrightness(float brightness) override;
  int GetFringeHeight() override;
  void GetRealNameInfo() override;
  // This zero and the next are constants, not measurements, so a caller can't judge memory
  // pressure from them.
  float GetProcessMemory() override { return 0; }
  float GetDeviceTotalMemory() override { return 0; }
  // This and the next four complete the interface with fixed results. No host call is made and no
  // handler runs, so a caller must not wait for anything to follow.
  void NotifySKDCheckCallback() override {}
  bool SdkHasControlCheckStatusFunct() override { return false; }
  int GetSdkCheckStatus() override { return 0; }
  // The parameter has no name because the text is dropped unread.
  void OnServerCheckFinish(const std::string&) override {}
  void OnChongServerCheckFinish(const std::string&) override {}
  std::string GetCurrencyStr() override { return {}; }
  std::string GetCheckDes() override { return {}; }
  std::string GetCheckChongLev() override { return {}; }
  void CopyMsgToClipboard(const std::string& text) override;
  std::string GetClipboardMsg() override;
  void OpenUrl(const std::string& url) override;
  bool CheckRecorderPermission() override;
  bool CheckPhotosAlbumPermission() override;
  bool CheckPhotosAlbumPermissionOnly() override;
  // The answer comes back through APICallback, which picks the listener by the name in the answer.
  // Requests under different names can therefore wait side by side, unlike operations that have
  // one slot.
  void API(const std::string& name, const std::string& json, SdkTextHandler handler) override;
  std::string Query(const std::string& name, const std::string& json) override;
  // Listeners are kept by name in _apiCB. A null handler removes the entry of that name, and a new
  // handler replaces it.
  void RegisterApiListener(const std::string& name, SdkTextHandler handler) override;
  // Belongs to the interface and is also registered in Describe, so the host can send it like the
  // answer methods further down.
  void APICallback(const std::string& json) override;
  std::string BuildValue() override { return "0"; }
  std::string GetFileInfo() override { return "files"; }
  void ScanFile(const std::string& path) override;
  void Clear() override;
  void ShowCafe() override;
  void ShowFeedback() override;
  void SetAccessToken(const std::string& token) override;
  void ResetAccessToken() override;
  void ConnectChannel(SdkTextHandler handler) override;
  void DisconnectChannel() override;
  void FetchVerifyStatus(SdkTextHandler handler) override;
  void UpdateVerifyStatus(SdkTextHandler handler) override;
  // Told apart from the channel form by the number of arguments, and answered differently: this
  // one gives its handler a flag, the channel form a text.
  void SendText(const std::string& text, SdkFlagHandler handler) override;
  void SendImage(SdkTextHandler handler) override;
  // The handler comes before the number here, while the other two operations that take a count or
  // limit of days put the handler last.
  void SendLog(SdkTextHandler handler, int recentDays) override;
  void FetchHistoryMessage(int page, int limit, SdkTextHandler handler) override;
  void FetchCsInfo(SdkTextHandler handler) override;
  void RegisterKfConnectionStatus(SdkTextHandler handler) override;
  void SendShowVideo(SdkTextHandler handler, const std::string& codeId) override;
  void RegisterVipChannel(SdkTextHandler handler) override;
  void UnregisterVipChannel(SdkTextHandler handler) override;
  void RegisterPubChannel(SdkTextHandler handler) override;
  void UnregisterPubChannel(SdkTextHandler handler) override;
  void SendText(const std::string& content, int channel, SdkTextHandler handler) override;
  void SendImage(int channel, SdkTextHandler handler) override;
  void SendLogWithPath(int channel, SdkTextHandler handler) override;
  void SendLogUntilDay(int untilDay, int channel, SdkTextHandler handler) override;
  void SendLogRecentDay(int recentDays, int channel, SdkTextHandler handler) override;
  void SendQualityReview(const std::string& sessionId, int star, int channel,
                         SdkTextHandler handler) override;
  void GetHistoryMsg(int page, int limit, SdkTextHandler handler) override;
  void GetKfInfo(int channel, SdkTextHandler handler) override;
  void GetVipChannelStatus(SdkTextHandler handler) override;
  void UpdateVipChannelStatus(SdkTextHandler handler) override;
  void GetRobotNavConf(SdkTextHandler handler) override;
  void GetRobotKfInfo(SdkTextHandler handler) override;
  void GetRobotTransformConf(SdkTextHandler handler) override;
  void RegisterRobotMsgCallback(SdkTextHandler handler) override;
  // The handler stays in its slot and goes on receiving robot messages until another registration
  // replaces it or Clear drops it.
  void UnregisterRobotMsgCallback() override {}
  void SetLogger(SdkTextHandler handler) override;
  void OnShowVipChatView() override;
  void OnDismissVipChatView() override;
  void OnShowPubChatView() override;
  void OnDismissPubChatView() override;
  void GetRobotFaqConf(SdkTextHandler handler) override;

  // Answers of the host, by the names it sends.
  void InitSdkCallBack(const std::string& text);
  void LoginSdkCallBack(const std::string& text);
  void InstallSdkCallBack(const std::string& text);
  void SDKPayResultCallBack(const std::string& text);
  void LogoutSdkCallBack(const std::string& text);
  void SdkEitSuccessCallBack(const std::string& text);
  // The one answer method without a parameter, because the host's request carries nothing to hand
  // on.
  void ShowGameExitCallBack();
  void GetRealNameInfoCallBack(const std::string& text);
  // The text has to be read as a number before the handler can have it, since the slot holds an
  // SdkFloatHandler.
  void GetScreenBrightnessCallBack(const std::string& text);
  // Downloads have no handler slot among the fields of this class, and neither this report nor the
  // progress report below answers an operation declared here.
  void DownloadFileCallBack(const std::string& text);
  void DownloadFileProgressCallBack(const std::string& text);
  void SendTextCallBack(const std::string& text);
  // The slot is a template argument, so each kind gives a separate member function with its own
  // address but the same signature. That lets Describe register one method per kind without a
  // handwritten body for each.
  template <Service S>
  void ServiceCallBack(const std::string& text) {
    // From here the slot is an ordinary value, so the work is done once in ServiceAnswer and not
    // repeated in each instantiation.
    ServiceAnswer(S, text);
  }

  bool HasHandlers() const;

  // The quoted names are what the host's messages are matched against. A C++ method may be renamed
  // freely as long as its quoted name stays; changing the quoted name cuts the host's answer off
  // from its method.
  static void Describe(auto& type) {
    type.Named("AndroidSdk");
    type.Base(engine::of<engine::Component>);
    // Success is a fixed word here: "success" gives true, and a text such as "Success" does not
    // match it. The handler leaves its slot before it runs, so it may call InitSDK again from
    // inside.
    type.Method(
        "InitSdkCallBack", &AndroidSdk::InitSdkCallBack,
        engine::Says("text",
                     "the host's answer to InitSDK: true to its handler when the text is \"success\""));
    type.Method("LoginSdkCallBack", &AndroidSdk::LoginSdkCallBack,
                engine::Says("text", "the host's answer to LoinSdk, handed to its handler"));
    type.Method("InstallSdkCallBack", &AndroidSdk::InstallSdkCallBack,
                engine::Says("text", "the host's answer to InstallSdk, handed to its handler"));
    type.Method("SDKPayResultCallBack", &AndroidSdk::SDKPayResultCallBack,
                engine::Says("text", "the host's answer to a payment, handed to Chong's handler"));
    // The rule is the reverse of the initialisation answer: the empty text means success here, and
    // the word "success" would not give true.
    type.Method(
        "LogoutSdkCallBack", &AndroidSdk::LogoutSdkCallBack,
        engine::Says("text",
                     "the host's report of a logout: true to the logout listener when the text is empty"));
    // The text plays no part in the result; the arrival of the message alone means that the SDK
    // was left.
    type.Method("SdkEitSuccessCallBack", &AndroidSdk::SdkEitSuccessCallBack,
                engine::Says("text", "the host's report that the SDK was left: true to its listener"));
    type.Method("ShowGameExitCallBack", &AndroidSdk::ShowGameExitCallBack,
                engine::Says("", "the host's request to show the game's exit dialog"));
    type.Method("GetRealNameInfoCallBack", &AndroidSdk::GetRealNameInfoCallBack,
                engine::Says("text", "the host's real-name answer, handed to its listener"));
    type.Method(
        "GetScreenBrightnessCallBack", &AndroidSdk::GetScreenBrightnessCallBack,
        engine::Says("text", "the host's brightness answer, as a number to GetSreenBrightness's handler"));
    // The text has two fields, so it goes through the separator: a path, the separator and 0
    // report a finished download of that path.
    type.Method(
        "DownloadFileCallBack", &AndroidSdk::DownloadFileCallBack,
        engine::Says("text",
                     "the host's report that a download ended: path and result code (\"0\" is success)"));
    // The count is a step, not a running total: reports of 100 and then 50 mean 150 bytes so far,
    // so a receiver has to add them up.
    type.Method("DownloadFileProgressCallBack", &AndroidSdk::DownloadFileProgressCallBack,
                engine::Says("text", "the host's report of bytes received since the last report"));
    type.Method("SendTextCallBack", &AndroidSdk::SendTextCallBack,
                engine::Says("text", "the host's answer to SendText: true to its handler"));
    type.Method("APICallback", &AndroidSdk::APICallback,
                engine::Says("json", "the host's answer to API, delivered to the listener it names"));
    using enum Service;
    // From here to the end each line pairs a host name with a slot by hand. All instantiations of
    // ServiceCallBack have the same type, so a wrong slot still compiles and would hand the answer
    // to another operation's handler.
    type.Method("ConnectChannelCallBack", &AndroidSdk::ServiceCallBack<kConnectChannel>,
                engine::Says("text", "the host's answer to ConnectChannel"));
    type.Method("FetchVerifyStatusCallBack", &AndroidSdk::ServiceCallBack<kFetchVerifyStatus>,
                engine::Says("text", "the host's answer to FetchVerifyStatus"));
    type.Method("UpdateVerifyStatusCallBack", &AndroidSdk::ServiceCallBack<kUpdateVerifyStatus>,
                engine::Says("text", "the host's answer to UpdateVerifyStatus"));
    type.Method("SendImageCallBack", &AndroidSdk::ServiceCallBack<kSendImage>,
                engine::Says("text", "the host's answer to SendImage"));
    type.Method("SendLogCallBack", &AndroidSdk::ServiceCallBack<kSendLog>,
                engine::Says("text", "the host's answer to SendLog"));
    type.Method("FetchHistoryMessageCallBack", &AndroidSdk::ServiceCallBack<kFetchHistoryMessage>,
                engine::Says("text", "the host's answer to FetchHistoryMessage"));
    type.Method("FetchCsInfoCallBack", &AndroidSdk::ServiceCallBack<kFetchCsInfo>,
                engine::Says("text", "the host's answer to FetchCsInfo"));
    type.Method("RegisterKfConnectionStatusCallBack",
                &AndroidSdk::ServiceCallBack<kRegisterKfConnectionStatus>,
                engine::Says("text", "the host's report of the service connection's status"));
    type.Method("RegisterVipChannelCallBack", &AndroidSdk::ServiceCallBack<kRegisterVipChannel>,
                engine::Says("text", "the host's answer to RegisterVipChannel"));
    type.Method("UnregisterVipChannelCallBack", &AndroidSdk::ServiceCallBack<kUnregisterVipChannel>,
                engine::Says("text", "the host's answer to UnregisterVipChannel"));
    type.Method("RegisterPubChannelCallBack", &AndroidSdk::ServiceCallBack<kRegisterPubChannel>,
                engine::Says("text", "the host's answer to RegisterPubChannel"));
    type.Method("UnregisterPubChannelCallBack", &AndroidSdk::ServiceCallBack<kUnregisterPubChannel>,
                engine::Says("text", "the host's answer to UnregisterPubChannel"));
    // A host message carries a method name and a text but no argument list to choose an overload
    // by, so the channel forms of SendText and SendImage need names of their own.
    type.Method("SendText2CallBack", &AndroidSdk::ServiceCallBack<kSendText2>,
                engine::Says("text", "the host's answer to SendText on a channel"));
    type.Method("SendImage2CallBack", &AndroidSdk::ServiceCallBack<kSendImage2>,
                engine::Says("text", "the host's answer to SendImage on a channel"));
    type.Method("SendLogWithPathCallBack", &AndroidSdk::ServiceCallBack<kSendLogWithPath>,
                engine::Says("text", "the host's answer to SendLogWithPath"));
    type.Method("SendLogUntilDayCallBack", &AndroidSdk::ServiceCallBack<kSendLogUntilDay>,
                engine::Says("text", "the host's answer to SendLogUntilDay"));
    type.Method("SendLogRecentDayCallBack", &AndroidSdk::ServiceCallBack<kSendLogRecentDay>,
                engine::Says("text", "the host's answer to SendLogRecentDay"));
    type.Method("SendQualityReviewCallBack", &AndroidSdk::ServiceCallBack<kSendQualityReview>,
                engine::Says("text", "the host's answer to SendQualityReview"));
    type.Method("GetHistoryMsgCallBack", &AndroidSdk::ServiceCallBack<kGetHistoryMsg>,
                engine::Says("text", "the host's answer to GetHistoryMsg"));
    type.Method("GetKfInfoCallBack", &AndroidSdk::ServiceCallBack<kGetKfInfo>,
                engine::Says("text", "the host's answer to GetKfInfo"));
    type.Method("GetVipChannelStatusCallBack", &AndroidSdk::ServiceCallBack<kGetVipChannelStatus>,
                engine::Says("text", "the host's answer to GetVipChannelStatus"));
    type.Method("UpdateVipChannelStatusCallBack", &AndroidSdk::ServiceCallBack<kUpdateVipChannelStatus>,
                engine::Says("text", "the host's answer to UpdateVipChannelStatus"));
    type.Method("GetRobotNavConfCallBack", &AndroidSdk::ServiceCallBack<kGetRobotNavConf>,
                engine::Says("text", "the host's answer to GetRobotNavConf"));
    type.Method("GetRobotKfInfoCallBack", &AndroidSdk::ServiceCallBack<kGetRobotKfInfo>,
                engine::Says("text", "the host's answer to GetRobotKfInfo"));
    type.Method("GetRobotTransformConfCallBack", &AndroidSdk::ServiceCallBack<kGetRobotTransformConf>,
                engine::Says("text", "the host's answer to GetRobotTransformConf"));
    // The host's name for this message does not follow the pattern of the others, which add
    // CallBack to the operation's name, so it can't be derived from RegisterRobotMsgCallback.
    type.Method("RegisterRobotMsgCBCallBack", &AndroidSdk::ServiceCallBack<kRegisterRobotMsgCallback>,
                engine::Says("text", "a robot message for RegisterRobotMsgCallback's handler"));
    type.Method("SetLoggerCallBack", &AndroidSdk::ServiceCallBack<kSetLogger>,
                engine::Says("text", "a log line for SetLogger's handler"));
    type.Method("GetRobotFaqConfCallBack", &AndroidSdk::ServiceCallBack<kGetRobotFaqConf>,
                engine::Says("text", "the host's answer to GetRobotFaqConf"));
    type.Method("VideoAdShowCallBack", &AndroidSdk::ServiceCallBack<kVideoAdShow>,
                engine::Says(
                    "text", "the host's report on a shown video advertisement, for SendShowVideo's handler"));
  }

 private:
  // The arguments are forwarding references, so temporaries can be passed on without a copy. The
  // HostAnswer matters to queries; fire-and-forget calls have no use for it.
  template <class... Args>
  engine::HostAnswer Call(std::string_view method, Args&&... args);
  // The common end of the ServiceCallBack instantiations. The slot is an index into services_, so
  // kCount is not a valid argument.
  void ServiceAnswer(Service slot, const std::string& text);
  // Puts the handler into its slot before the named host method is called, so the answer finds it
  // there. The arguments come as a ready vector, which keeps this an ordinary function where Call
  // is a template.
  void Store(Service slot, SdkTextHandler handler, std::string_view method,
             std::vector<engine::HostArgument> args);

  // Null until the first host call. Sharing ownership keeps the host object alive as long as this
  // component holds it.
  std::shared_ptr<engine::AndroidHost> activity_;
  // Holds Chong's handler. There is one field, so a second payment started before the first is
  // answered takes over the handler for both answers.
  SdkTextHandler _payCB;
  // One-shot: empty again once the initialisation answer has been delivered.
  SdkFlagHandler _initSdkCB;
  SdkTextHandler _loginSkdCB;
  SdkFlagHandler _logoutCB;
  SdkFlagHandler _SdkExitCB;
  SdkTextHandler _installSdkCB;
  // One-shot like _initSdkCB, which is why a handler may ask for the brightness again while it
  // runs.
  SdkFloatHandler _screenBrightnessCB;
  SdkHandler _showGameExitCB;
  SdkTextHandler _getRealNameInfoCB;
  SdkFlagHandler _sendTextCB;
  // Has 29 entries, indexed by Service cast to size_t. A scoped enum does not convert by itself,
  // so the cast is needed at each access.
  std::array<SdkTextHandler, static_cast<size_t>(Service::kCount)> services_;
  // No map and an empty map are different states, so the optional has to be tested before a
  // lookup. The transparent std::less<> lets a string_view serve as the key without building a
  // std::string.
  std::optional<std::map<std::string, SdkTextHandler, std::less<>>> _apiCB;
};

}  // namespace ormo::platform
