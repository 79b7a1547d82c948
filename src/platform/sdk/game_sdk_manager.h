// GameSdkManager: the scripts' one door to the publisher's SDK. Every operation forwards unchanged to the
// SDK implementation, the AndroidSdk component that the facade puts on the app object "App" when it is first
// asked for. The instance lives until the globals are reset. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/object/handle.h"
#include "platform/sdk/android_sdk.h"
#include "platform/sdk/i_sdk_base.h"

namespace ormo::platform {

class GameSdkManager {
 public:
  static GameSdkManager& Instance();

  // The implementation; raises when its component has been destroyed.
  ISdkBase& sdk() const;
  AndroidSdk* component() const { return sdk_.get(); }

  void InitSDK(SdkFlagHandler handler) { sdk().InitSDK(std::move(handler)); }
  void LoinSdk(const std::string& customInfo, SdkTextHandler handler) {
    sdk().LoinSdk(customInfo, std::move(handler));
  }
  void InstallSdk(const std::string& gameId, const std::string& appId, SdkTextHandler handler) {
    sdk().InstallSdk(gameId, appId, std::move(handler));
  }
  void OnLoginVerifyed(const std::string& customInfo) { sdk().OnLoginVerifyed(customInfo); }
  bool HasExitDialogFuc() { return sdk().HasExitDialog(); }
  void Logout() { sdk().Logout(); }
  void ShowExitDialog() { sdk().ShowExitDialog(); }
  std::string GetGameChannelId() { return sdk().GetGameChannelId(); }
  std::string GetChannelParameter1() { return sdk().GetChannelParameter1(); }
  std::string GetChannelParameter2() { return sdk().GetChannelParameter2(); }
  bool HasChannelCenterFuc() { return sdk().HasChannelCenter(); }
  void ShowChannelCenter() { sdk().ShowChannelCenter(); }
  void RegisterShowGameExitListener(SdkHandler handler) {
    sdk().RegisterShowGameExitListener(std::move(handler));
  }
  void RegisterSdkEitSuccListener(SdkFlagHandler handler) {
    sdk().RegisterSdkEitSuccListener(std::move(handler));
  }
  void RegisterGetRealNameInfoListener(SdkTextHandler handler) {
    sdk().RegisterGetRealNameInfoListener(std::move(handler));
  }
  void RegisterLogoutListener(SdkFlagHandler handler) { sdk().RegisterLogoutListener(std::move(handler)); }
  bool HasLogoutFuc() { return sdk().HasLogoutFuc(); }
  void ExitSdk() { sdk().ExitSdk(); }
  void Chong(const std::string& orderJson, SdkTextHandler handler) {
    sdk().Chong(orderJson, std::move(handler));
  }
  void CreateRoleLog(const std::string& json) { sdk().CreateRoleLog(json); }
  void EnterSceneLog(const std::string& json) { sdk().EnterSceneLog(json); }
  void RoleLvUpgradeLog(const std::string& json) { sdk().RoleLvUpgradeLog(json); }
  void BuyItemLog(const std::string& custom) { sdk().BuyItemLog(custom); }
  void QuitkApp() { sdk().QuitkApp(); }
  void RestartApp(int delayMilliseconds) { sdk().RestartApp(delayMilliseconds); }
  std::string GetPackageName() { return sdk().GetPackageName(); }
  bool GetSreenBrightness(SdkFloatHandler handler) { return sdk().GetSreenBrightness(std::move(handler)); }
  bool SetSreenBrightness(float brightness) { return sdk().SetSreenBrightness(brightness); }
  int GetFringeHeight() { return sdk().GetFringeHeight(); }
  void GetRealNameInfo() { sdk().GetRealNameInfo(); }
  float GetProcessMemory() { return sdk().GetProcessMemory(); }
  float GetDeviceTotalMemory() { return sdk().GetDeviceTotalMemory(); }
  void NotifySKDCheckCallback() { sdk().NotifySKDCheckCallback(); }
  bool SdkHasControlCheckStatusFunct() { return sdk().SdkHasControlCheckStatusFunct(); }
  int GetSdkCheckStatus() { return sdk().GetSdkCheckStatus(); }
  void OnServerCheckFinish(const std::string& json) { sdk().OnServerCheckFinish(json); }
  void OnChongServerCheckFinish(const std::string& json) { sdk().OnChongServerCheckFinish(json); }
  std::string GetCurrencyStr() { return sdk().GetCurrencyStr(); }
  std::string GetCheckDes() { return sdk().GetCheckDes(); }
  std::string GetCheckChongLev() { return sdk().GetCheckChongLev(); }
  void CopyMsgToClipboard(const std::string& text) { sdk().CopyMsgToClipboard(text); }
  std::string GetClipboardMsg() { return sdk().GetClipboardMsg(); }
  void OpenUrl(const std::string& url) { sdk().OpenUrl(url); }
  bool CheckRecorderPermission() { return sdk().CheckRecorderPermission(); }
  bool CheckPhotosAlbumPermission() { return sdk().CheckPhotosAlbumPermission(); }
  bool CheckPhotosAlbumPermissionOnly() { return sdk().CheckPhotosAlbumPermissionOnly(); }
  void API(const std::string& name, const std::string& json, SdkTextHandler handler) {
    sdk().API(name, json, std::move(handler));
  }
  std::string Query(const std::string& name, const std::string& json) { return sdk().Query(name, json); }
  // An absent or empty name does nothing.
  void RegisterApiListener(const std::optional<std::string>& name, SdkTextHandler handler) {
    if (name) sdk().RegisterApiListener(*name, std::move(handler));
  }
  std::string BuildValue() { return sdk().BuildValue(); }
  std::string GetFileInfo() { return sdk().GetFileInfo(); }
  void ScanFile(const std::string& path) { sdk().ScanFile(path); }
  void Clear() { sdk().Clear(); }
  void ShowCafe() { sdk().ShowCafe(); }
  void ShowFeedback() { sdk().ShowFeedback(); }
  void SetAccessToken(const std::string& token) { sdk().SetAccessToken(token); }
  void ResetAccessToken() { sdk().ResetAccessToken(); }
  void ConnectChannel(SdkTextHandler handler) { sdk().ConnectChannel(std::move(handler)); }
  void DisconnectChannel() { sdk().DisconnectChannel(); }
  void FetchVerifyStatus(SdkTextHandler handler) { sdk().FetchVerifyStatus(std::move(handler)); }
  void UpdateVerifyStatus(SdkTextHandler handler) { sdk().UpdateVerifyStatus(std::move(handler)); }
  void SendText(const std::string& text, SdkFlagHandler handler) { sdk().SendText(text, std::move(handler)); }
  void SendImage(SdkTextHandler handler) { sdk().SendImage(std::move(handler)); }
  void SendLog(SdkTextHandler handler, int recentDays) { sdk().SendLog(std::move(handler), recentDays); }
  void FetchHistoryMessage(int page, int limit, SdkTextHandler handler) {
    sdk().FetchHistoryMessage(page, limit, std::move(handler));
  }
  void FetchCsInfo(SdkTextHandler handler) { sdk().FetchCsInfo(std::move(handler)); }
  void RegisterKfConnectionStatus(SdkTextHandler handler) {
    sdk().RegisterKfConnectionStatus(std::move(handler));
  }
  void SendShowVideo(SdkTextHandler handler, const std::string& codeId) {
    sdk().SendShowVideo(std::move(handler), codeId);
  }
  void RegisterVipChannel(SdkTextHandler handler) { sdk().RegisterVipChannel(std::move(handler)); }
  void UnregisterVipChannel(SdkTextHandler handler) { sdk().UnregisterVipChannel(std::move(handler)); }
  void RegisterPubChannel(SdkTextHandler handler) { sdk().RegisterPubChannel(std::move(handler)); }
  void UnregisterPubChannel(SdkTextHandler handler) { sdk().UnregisterPubChannel(std::move(handler)); }
  void SendText(const std::string& content, int channel, SdkTextHandler handler) {
    sdk().SendText(content, channel, std::move(handler));
  }
  void SendImage(int channel, SdkTextHandler handler) { sdk().SendImage(channel, std::move(handler)); }
  void SendLogWithPath(int channel, SdkTextHandler handler) {
    sdk().SendLogWithPath(channel, std::move(handler));
  }
  void SendLogUntilDay(int untilDay, int channel, SdkTextHandler handler) {
    sdk().SendLogUntilDay(untilDay, channel, std::move(handler));
  }
  void SendLogRecentDay(int recentDays, int channel, SdkTextHandler handler) {
    sdk().SendLogRecentDay(recentDays, channel, std::move(handler));
  }
  void SendQualityReview(const std::string& sessionId, int star, int channel, SdkTextHandler handler) {
    sdk().SendQualityReview(sessionId, star, channel, std::move(handler));
  }
  void GetHistoryMsg(int page, int limit, SdkTextHandler handler) {
    sdk().GetHistoryMsg(page, limit, std::move(handler));
  }
  void GetKfInfo(int channel, SdkTextHandler handler) { sdk().GetKfInfo(channel, std::move(handler)); }
  void GetVipChannelStatus(SdkTextHandler handler) { sdk().GetVipChannelStatus(std::move(handler)); }
  void UpdateVipChannelStatus(SdkTextHandler handler) { sdk().UpdateVipChannelStatus(std::move(handler)); }
  void GetRobotNavConf(SdkTextHandler handler) { sdk().GetRobotNavConf(std::move(handler)); }
  void GetRobotKfInfo(SdkTextHandler handler) { sdk().GetRobotKfInfo(std::move(handler)); }
  void GetRobotTransformConf(SdkTextHandler handler) { sdk().GetRobotTransformConf(std::move(handler)); }
  void RegisterRobotMsgCallback(SdkTextHandler handler) {
    sdk().RegisterRobotMsgCallback(std::move(handler));
  }
  void UnregisterRobotMsgCallback() { sdk().UnregisterRobotMsgCallback(); }
  void SetLogger(SdkTextHandler handler) { sdk().SetLogger(std::move(handler)); }
  void OnShowVipChatView() { sdk().OnShowVipChatView(); }
  void OnDismissVipChatView() { sdk().OnDismissVipChatView(); }
  void OnShowPubChatView() { sdk().OnShowPubChatView(); }
  void OnDismissPubChatView() { sdk().OnDismissPubChatView(); }
  void GetRobotFaqConf(SdkTextHandler handler) { sdk().GetRobotFaqConf(std::move(handler)); }

  static void Describe(auto& type) {
    type.Named("GameSdkManager");
    type.StaticProperty("Instance", &GameSdkManager::Instance);
    type.Method("InitSDK", &GameSdkManager::InitSDK);
    type.Method("LoinSdk", &GameSdkManager::LoinSdk);
    type.Method("InstallSdk", &GameSdkManager::InstallSdk);
    type.Method("OnLoginVerifyed", &GameSdkManager::OnLoginVerifyed);
    type.Method("HasExitDialogFuc", &GameSdkManager::HasExitDialogFuc);
    type.Method("Logout", &GameSdkManager::Logout);
    type.Method("ShowExitDialog", &GameSdkManager::ShowExitDialog);
    type.Method("GetGameChannelId", &GameSdkManager::GetGameChannelId);
    type.Method("GetChannelParameter1", &GameSdkManager::GetChannelParameter1);
    type.Method("GetChannelParameter2", &GameSdkManager::GetChannelParameter2);
    type.Method("HasChannelCenterFuc", &GameSdkManager::HasChannelCenterFuc);
    type.Method("ShowChannelCenter", &GameSdkManager::ShowChannelCenter);
    type.Method("RegisterShowGameExitListener", &GameSdkManager::RegisterShowGameExitListener);
    type.Method("RegisterSdkEitSuccListener", &GameSdkManager::RegisterSdkEitSuccListener);
    type.Method("RegisterGetRealNameInfoListener", &GameSdkManager::RegisterGetRealNameInfoListener);
    type.Method("RegisterLogoutListener", &GameSdkManager::RegisterLogoutListener);
    type.Method("HasLogoutFuc", &GameSdkManager::HasLogoutFuc);
    type.Method("ExitSdk", &GameSdkManager::ExitSdk);
    type.Method("Chong", &GameSdkManager::Chong);
    type.Method("CreateRoleLog", &GameSdkManager::CreateRoleLog);
    type.Method("EnterSceneLog", &GameSdkManager::EnterSceneLog);
    type.Method("RoleLvUpgradeLog", &GameSdkManager::RoleLvUpgradeLog);
    type.Method("BuyItemLog", &GameSdkManager::BuyItemLog);
    type.Method("QuitkApp", &GameSdkManager::QuitkApp);
    type.Method("RestartApp", &GameSdkManager::RestartApp);
    type.Method("GetPackageName", &GameSdkManager::GetPackageName);
    type.Method("GetSreenBrightness", &GameSdkManager::GetSreenBrightness);
    type.Method("SetSreenBrightness", &GameSdkManager::SetSreenBrightness);
    type.Method("GetFringeHeight", &GameSdkManager::GetFringeHeight);
    type.Method("GetRealNameInfo", &GameSdkManager::GetRealNameInfo);
    type.Method("GetProcessMemory", &GameSdkManager::GetProcessMemory);
    type.Method("GetDeviceTotalMemory", &GameSdkManager::GetDeviceTotalMemory);
    type.Method("NotifySKDCheckCallback", &GameSdkManager::NotifySKDCheckCallback);
    type.Method("SdkHasControlCheckStatusFunct", &GameSdkManager::SdkHasControlCheckStatusFunct);
    type.Method("GetSdkCheckStatus", &GameSdkManager::GetSdkCheckStatus);
    type.Method("OnServerCheckFinish", &GameSdkManager::OnServerCheckFinish);
    type.Method("OnChongServerCheckFinish", &GameSdkManager::OnChongServerCheckFinish);
    type.Method("GetCurrencyStr", &GameSdkManager::GetCurrencyStr);
    type.Method("GetCheckDes", &GameSdkManager::GetCheckDes);
    type.Method("GetCheckChongLev", &GameSdkManager::GetCheckChongLev);
    type.Method("CopyMsgToClipboard", &GameSdkManager::CopyMsgToClipboard);
    type.Method("GetClipboardMsg", &GameSdkManager::GetClipboardMsg);
    type.Method("OpenUrl", &GameSdkManager::OpenUrl);
    type.Method("CheckRecorderPermission", &GameSdkManager::CheckRecorderPermission);
    type.Method("CheckPhotosAlbumPermission", &GameSdkManager::CheckPhotosAlbumPermission);
    type.Method("CheckPhotosAlbumPermissionOnly", &GameSdkManager::CheckPhotosAlbumPermissionOnly);
    type.Method("API", &GameSdkManager::API);
    type.Method("Query", &GameSdkManager::Query);
    type.Method("RegisterApiListener", &GameSdkManager::RegisterApiListener);
    type.Method("BuildValue", &GameSdkManager::BuildValue);
    type.Method("GetFileInfo", &GameSdkManager::GetFileInfo);
    type.Method("ScanFile", &GameSdkManager::ScanFile);
    type.Method("Clear", &GameSdkManager::Clear);
    type.Method("ShowCafe", &GameSdkManager::ShowCafe);
    type.Method("ShowFeedback", &GameSdkManager::ShowFeedback);
    type.Method("SetAccessToken", &GameSdkManager::SetAccessToken);
    type.Method("ResetAccessToken", &GameSdkManager::ResetAccessToken);
    type.Method("ConnectChannel", &GameSdkManager::ConnectChannel);
    type.Method("DisconnectChannel", &GameSdkManager::DisconnectChannel);
    type.Method("FetchVerifyStatus", &GameSdkManager::FetchVerifyStatus);
    type.Method("UpdateVerifyStatus", &GameSdkManager::UpdateVerifyStatus);
    type.Method("SendText", static_cast<void (GameSdkManager::*)(const std::string&, SdkFlagHandler)>(
                                &GameSdkManager::SendText));
    type.Method("SendImage",
                static_cast<void (GameSdkManager::*)(SdkTextHandler)>(&GameSdkManager::SendImage));
    type.Method("SendLog", &GameSdkManager::SendLog);
    type.Method("FetchHistoryMessage", &GameSdkManager::FetchHistoryMessage);
    type.Method("FetchCsInfo", &GameSdkManager::FetchCsInfo);
    type.Method("RegisterKfConnectionStatus", &GameSdkManager::RegisterKfConnectionStatus);
    type.Method("SendShowVideo", &GameSdkManager::SendShowVideo);
    type.Method("RegisterVipChannel", &GameSdkManager::RegisterVipChannel);
    type.Method("UnregisterVipChannel", &GameSdkManager::UnregisterVipChannel);
    type.Method("RegisterPubChannel", &GameSdkManager::RegisterPubChannel);
    type.Method("UnregisterPubChannel", &GameSdkManager::UnregisterPubChannel);
    type.Method("SendText", static_cast<void (GameSdkManager::*)(const std::string&, int, SdkTextHandler)>(
                                &GameSdkManager::SendText));
    type.Method("SendImage",
                static_cast<void (GameSdkManager::*)(int, SdkTextHandler)>(&GameSdkManager::SendImage));
    type.Method("SendLogWithPath", &GameSdkManager::SendLogWithPath);
    type.Method("SendLogUntilDay", &GameSdkManager::SendLogUntilDay);
    type.Method("SendLogRecentDay", &GameSdkManager::SendLogRecentDay);
    type.Method("SendQualityReview", &GameSdkManager::SendQualityReview);
    type.Method("GetHistoryMsg", &GameSdkManager::GetHistoryMsg);
    type.Method("GetKfInfo", &GameSdkManager::GetKfInfo);
    type.Method("GetVipChannelStatus", &GameSdkManager::GetVipChannelStatus);
    type.Method("UpdateVipChannelStatus", &GameSdkManager::UpdateVipChannelStatus);
    type.Method("GetRobotNavConf", &GameSdkManager::GetRobotNavConf);
    type.Method("GetRobotKfInfo", &GameSdkManager::GetRobotKfInfo);
    type.Method("GetRobotTransformConf", &GameSdkManager::GetRobotTransformConf);
    type.Method("RegisterRobotMsgCallback", &GameSdkManager::RegisterRobotMsgCallback);
    type.Method("UnregisterRobotMsgCallback", &GameSdkManager::UnregisterRobotMsgCallback);
    type.Method("SetLogger", &GameSdkManager::SetLogger);
    type.Method("OnShowVipChatView", &GameSdkManager::OnShowVipChatView);
    type.Method("OnDismissVipChatView", &GameSdkManager::OnDismissVipChatView);
    type.Method("OnShowPubChatView", &GameSdkManager::OnShowPubChatView);
    type.Method("OnDismissPubChatView", &GameSdkManager::OnDismissPubChatView);
    type.Method("GetRobotFaqConf", &GameSdkManager::GetRobotFaqConf);
  }

 private:
  GameSdkManager();
  friend struct GameSdkManagerSlot;

  engine::Handle<AndroidSdk> sdk_;
};

}  // namespace ormo::platform
