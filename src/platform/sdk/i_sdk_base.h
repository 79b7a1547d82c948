// The operations of the publisher's SDK as the game sees them: account, payment, event logs, screen and
// application control, customer service, permissions, the clipboard and named host APIs. GameSdkManager
// forwards every script call to the one implementation, AndroidSdk. Main thread only.
#pragma once

#include <string>

#include "engine/base/callback.h"

namespace ormo::platform {

using SdkFlagHandler = engine::Callback<void(bool)>;
using SdkTextHandler = engine::Callback<void(std::string)>;
using SdkFloatHandler = engine::Callback<void(float)>;
using SdkHandler = engine::Callback<void()>;

// Splits the SDK's operations by the way they answer: a method either returns its value to the
// caller or takes a handler, whose type says what it delivers, a flag, a text, a number or
// nothing. Every operation except the destructor is pure virtual, so one added or changed here
// leaves an implementation abstract until it overrides the new form. The odd spellings belong to
// that contract, and an override has to repeat them letter for letter.
class ISdkBase {
 public:
  // Lets an implementation be deleted through an ISdkBase pointer; without a virtual destructor
  // that would be undefined behaviour.
  virtual ~ISdkBase() = default;

  virtual void InitSDK(SdkFlagHandler handler) = 0;
  virtual void LoinSdk(const std::string& customInfo, SdkTextHandler handler) = 0;
  // Both ids are plain strings, so a call with the two swapped still compiles; gameId comes first.
  virtual void InstallSdk(const std::string& gameId, const std::string& appId, SdkTextHandler handler) = 0;
  virtual void OnLoginVerifyed(const std::string& customInfo) = 0;
  virtual bool HasExitDialog() = 0;
  virtual void Logout() = 0;
  virtual void ShowExitDialog() = 0;
  virtual std::string GetGameChannelId() = 0;
  virtual std::string GetChannelParameter1() = 0;
  virtual std::string GetChannelParameter2() = 0;
  virtual bool HasChannelCenter() = 0;
  virtual void ShowChannelCenter() = 0;
  virtual void RegisterShowGameExitListener(SdkHandler handler) = 0;
  virtual void RegisterSdkEitSuccListener(SdkFlagHandler handler) = 0;
  virtual void RegisterGetRealNameInfoListener(SdkTextHandler handler) = 0;
  virtual bool HasSwitchAccount() = 0;
  virtual void SwitchAccount() = 0;
  virtual void RegisterLogoutListener(SdkFlagHandler handler) = 0;
  virtual bool HasLogoutFuc() = 0;
  virtual void ExitSdk() = 0;
  virtual void Chong(const std::string& orderJson, SdkTextHandler handler) = 0;
  virtual void CreateRoleLog(const std::string& json) = 0;
  virtual void EnterSceneLog(const std::string& json) = 0;
  virtual void RoleLvUpgradeLog(const std::string& json) = 0;
  virtual void BuyItemLog(const std::string& custom) = 0;
  virtual void QuitkApp() = 0;
  // The delay counts in milliseconds: 1500 stands for one and a half seconds.
  virtual void RestartApp(int delayMilliseconds) = 0;
  virtual std::string GetPackageName() = 0;
  // The brightness comes through the float handler; the returned bool is a separate answer and not
  // the level.
  virtual bool GetSreenBrightness(SdkFloatHandler handler) = 0;
  virtual bool SetSreenBrightness(float brightness) = 0;
  virtual int GetFringeHeight() = 0;
  virtual void GetRealNameInfo() = 0;
  virtual float GetProcessMemory() = 0;
  virtual float GetDeviceTotalMemory() = 0;
  virtual void NotifySKDCheckCallback() = 0;
  virtual bool SdkHasControlCheckStatusFunct() = 0;
  virtual int GetSdkCheckStatus() = 0;
  virtual void OnServerCheckFinish(const std::string& json) = 0;
  virtual void OnChongServerCheckFinish(const std::string& json) = 0;
  virtual std::string GetCurrencyStr() = 0;
  virtual std::string GetCheckDes() = 0;
  virtual std::string GetCheckChongLev() = 0;
  virtual void CopyMsgToClipboard(const std::string& text) = 0;
  virtual std::string GetClipboardMsg() = 0;
  virtual void OpenUrl(const std::string& url) = 0;
  // TMGManager::IsGVoiceAvailable asks this through GameSdkManager once the "gvoice" API is known
  // to exist. A false answer is not final there, as it then asks the voice service for its own
  // view of the permission.
  virtual bool CheckRecorderPermission() = 0;
  virtual bool CheckPhotosAlbumPermission() = 0;
  virtual bool CheckPhotosAlbumPermissionOnly() = 0;
  // Named calls come in several shapes: API answers through a handler, Query returns its text
  // directly, and RegisterApiListener ties a handler to a name without passing arguments.
  virtual void API(const std::string& name, const std::string& json, SdkTextHandler handler) = 0;
  virtual std::string Query(const std::string& name, const std::string& json) = 0;
  virtual void RegisterApiListener(const std::string& name, SdkTextHandler handler) = 0;
  virtual void APICallback(const std::string& json) = 0;
  virtual std::string BuildValue() = 0;
  virtual std::string GetFileInfo() = 0;
  virtual void ScanFile(const std::string& path) = 0;
  virtual void Clear() = 0;
  virtual void ShowCafe() = 0;
  virtual void ShowFeedback() = 0;
  virtual void SetAccessToken(const std::string& token) = 0;
  virtual void ResetAccessToken() = 0;
  virtual void ConnectChannel(SdkTextHandler handler) = 0;
  virtual void DisconnectChannel() = 0;
  virtual void FetchVerifyStatus(SdkTextHandler handler) = 0;
  virtual void UpdateVerifyStatus(SdkTextHandler handler) = 0;
  // Shares its name with the form below that has an int channel in the middle, and the argument
  // list picks between them. The answers differ as well: a flag here, a text there.
  virtual void SendText(const std::string& text, SdkFlagHandler handler) = 0;
  virtual void SendImage(SdkTextHandler handler) = 0;
  // The handler precedes the day count here, while the channel log methods below take it last.
  virtual void SendLog(SdkTextHandler handler, int recentDays) = 0;
  virtual void FetchHistoryMessage(int page, int limit, SdkTextHandler handler) = 0;
  virtual void FetchCsInfo(SdkTextHandler handler) = 0;
  virtual void RegisterKfConnectionStatus(SdkTextHandler handler) = 0;
  virtual void SendShowVideo(SdkTextHandler handler, const std::string& codeId) = 0;
  virtual void RegisterVipChannel(SdkTextHandler handler) = 0;
  virtual void UnregisterVipChannel(SdkTextHandler handler) = 0;
  virtual void RegisterPubChannel(SdkTextHandler handler) = 0;
  virtual void UnregisterPubChannel(SdkTextHandler handler) = 0;
  // A class that overrides just one overload of a name hides the other for callers using that
  // class's own type, so an implementation should declare both.
  virtual void SendText(const std::string& content, int channel, SdkTextHandler handler) = 0;
  virtual void SendImage(int channel, SdkTextHandler handler) = 0;
  // Has no path parameter despite its name; the caller gives just the channel and the handler.
  virtual void SendLogWithPath(int channel, SdkTextHandler handler) = 0;
  // Day and channel are both ints, so swapping them compiles without a warning: (3, 1) means day 3
  // on channel 1.
  virtual void SendLogUntilDay(int untilDay, int channel, SdkTextHandler handler) = 0;
  virtual void SendLogRecentDay(int recentDays, int channel, SdkTextHandler handler) = 0;
  virtual void SendQualityReview(const std::string& sessionId, int star, int channel,
                                 SdkTextHandler handler) = 0;
  virtual void GetHistoryMsg(int page, int limit, SdkTextHandler handler) = 0;
  virtual void GetKfInfo(int channel, SdkTextHandler handler) = 0;
  virtual void GetVipChannelStatus(SdkTextHandler handler) = 0;
  virtual void UpdateVipChannelStatus(SdkTextHandler handler) = 0;
  virtual void GetRobotNavConf(SdkTextHandler handler) = 0;
  virtual void GetRobotKfInfo(SdkTextHandler handler) = 0;
  virtual void GetRobotTransformConf(SdkTextHandler handler) = 0;
  virtual void RegisterRobotMsgCallback(SdkTextHandler handler) = 0;
  // Takes no handler, unlike the two channel unregister methods above, so the caller cannot say
  // which registration it means.
  virtual void UnregisterRobotMsgCallback() = 0;
  virtual void SetLogger(SdkTextHandler handler) = 0;
  virtual void OnShowVipChatView() = 0;
  virtual void OnDismissVipChatView() = 0;
  virtual void OnShowPubChatView() = 0;
  virtual void OnDismissPubChatView() = 0;
  virtual void GetRobotFaqConf(SdkTextHandler handler) = 0;
};

}  // namespace ormo::platform
