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

// Handlers are taken by value and moved on, so a forwarder adds no copy of its own. The forwarders
// reach the component through sdk(), so after its destruction they raise instead of using a dead
// object. Account switching and APICallback have no forwarder here.
class GameSdkManager {
 public:
  // The first call has side effects: it may create the app object and add the component to it,
  // though it does not start the SDK, which is InitSDK's work. The check for an existing instance
  // takes no lock. Don't keep the reference across a reset of the globals.
  static GameSdkManager& Instance();

  // The implementation; raises when its component has been destroyed.
  ISdkBase& sdk() const;
  // Gives the concrete type, for members outside ISdkBase such as HasHandlers and the host's
  // answer methods. It takes the pointer from the handle directly, without going through sdk().
  AndroidSdk* component() const { return sdk_.get(); }

  // The handler is used for one answer. A later start of the SDK has to bring its own.
  void InitSDK(SdkFlagHandler handler) { sdk().InitSDK(std::move(handler)); }
  // The handler receives the answer as raw text, not as a success flag, so judging the login is
  // left to the caller.
  void LoinSdk(const std::string& customInfo, SdkTextHandler handler) {
    sdk().LoinSdk(customInfo, std::move(handler));
  }
  void InstallSdk(const std::string& gameId, const std::string& appId, SdkTextHandler handler) {
    sdk().InstallSdk(gameId, appId, std::move(handler));
  }
  // Belongs after the answer to LoinSdk, once the game server has accepted the login. There is no
  // handler, so the caller gets no confirmation.
  void OnLoginVerifyed(const std::string& customInfo) { sdk().OnLoginVerifyed(customInfo); }
  // The interface calls this HasExitDialog; the longer name here is the one scripts know.
  // HasChannelCenterFuc differs from its interface name in the same way.
  bool HasExitDialogFuc() { return sdk().HasExitDialog(); }
  // Takes no handler: the result goes to the listener set with RegisterLogoutListener. That has to
  // be registered first, because an answer without a listener is dropped.
  void Logout() { sdk().Logout(); }
  void ShowExitDialog() { sdk().ShowExitDialog(); }
  std::string GetGameChannelId() { return sdk().GetGameChannelId(); }
  std::string GetChannelParameter1() { return sdk().GetChannelParameter1(); }
  std::string GetChannelParameter2() { return sdk().GetChannelParameter2(); }
  bool HasChannelCenterFuc() { return sdk().HasChannelCenter(); }
  void ShowChannelCenter() { sdk().ShowChannelCenter(); }
  // Answers a request that starts on the host's side, not a call made here. Without a listener the
  // request is dropped and the game shows no dialog.
  void RegisterShowGameExitListener(SdkHandler handler) {
    sdk().RegisterShowGameExitListener(std::move(handler));
  }
  void RegisterSdkEitSuccListener(SdkFlagHandler handler) {
    sdk().RegisterSdkEitSuccListener(std::move(handler));
  }
  // Register before calling GetRealNameInfo, which has no handler parameter of its own.
  void RegisterGetRealNameInfoListener(SdkTextHandler handler) {
    sdk().RegisterGetRealNameInfoListener(std::move(handler));
  }
  // The listener stays registered after a logout, so one registration serves later logouts too.
  void RegisterLogoutListener(SdkFlagHandler handler) { sdk().RegisterLogoutListener(std::move(handler)); }
  bool HasLogoutFuc() { return sdk().HasLogoutFuc(); }
  void ExitSdk() { sdk().ExitSdk(); }
  // The order is passed as JSON text and is not looked into here. Wait for the answer before
  // starting another payment, since both would share one handler slot.
  void Chong(const std::string& orderJson, SdkTextHandler handler) {
    sdk().Chong(orderJson, std::move(handler));
  }
  // This and the next three are one-way reports: they return nothing and take no handler, so a
  // script can't learn from them whether the SDK accepted the text.
  void CreateRoleLog(const std::string& json) { sdk().CreateRoleLog(json); }
  void EnterSceneLog(const std::string& json) { sdk().EnterSceneLog(json); }
  void RoleLvUpgradeLog(const std::string& json) { sdk().RoleLvUpgradeLog(json); }
  void BuyItemLog(const std::string& custom) { sdk().BuyItemLog(custom); }
  void QuitkApp() { sdk().QuitkApp(); }
  // The delay is in milliseconds, so 1500 asks for a restart after one and a half seconds. The
  // call returns nothing, and the restart itself is up to the host.
  void RestartApp(int delayMilliseconds) { sdk().RestartApp(delayMilliseconds); }
  // With AndroidSdk the result is the empty text, so callers must not build paths or identifiers
  // from it without a check.
  std::string GetPackageName() { return sdk().GetPackageName(); }
  // Two results at two times: the bool is returned at once, while the brightness reaches the
  // handler in a later answer.
  bool GetSreenBrightness(SdkFloatHandler handler) { return sdk().GetSreenBrightness(std::move(handler)); }
  // The value -1 is a command and not a level: it ends the game's own setting and returns control
  // to the system.
  bool SetSreenBrightness(float brightness) { return sdk().SetSreenBrightness(brightness); }
  int GetFringeHeight() { return sdk().GetFringeHeight(); }
  void GetRealNameInfo() { sdk().GetRealNameInfo(); }
  // With AndroidSdk this and the device total are both 0. A script that divides one by the other
  // to get a share computes 0 / 0, which is not a number in floating point.
  float GetProcessMemory() { return sdk().GetProcessMemory(); }
  float GetDeviceTotalMemory() { return sdk().GetDeviceTotalMemory(); }
  // AndroidSdk has empty bodies or constants for this call and the four after it. The forwarders
  // still let scripts make the same calls whatever implementation stands behind ISdkBase.
  void NotifySKDCheckCallback() { sdk().NotifySKDCheckCallback(); }
  bool SdkHasControlCheckStatusFunct() { return sdk().SdkHasControlCheckStatusFunct(); }
  int GetSdkCheckStatus() { return sdk().GetSdkCheckStatus(); }
  void OnServerCheckFinish(const std::string& json) { sdk().OnServerCheckFinish(json); }
  void OnChongServerCheckFinish(const std::string& json) { sdk().OnChongServerCheckFinish(json); }
  // This and the next two give the empty text with AndroidSdk, so a script that shows them needs a
  // text of its own to fall back on.
  std::string GetCurrencyStr() { return sdk().GetCurrencyStr(); }
  std::string GetCheckDes() { return sdk().GetCheckDes(); }
  std::string GetCheckChongLev() { return sdk().GetCheckChongLev(); }
  void CopyMsgToClipboard(const std::string& text) { sdk().CopyMsgToClipboard(text); }
  std::string GetClipboardMsg() { return sdk().GetClipboardMsg(); }
  void OpenUrl(const std::string& url) { sdk().OpenUrl(url); }
  bool CheckRecorderPermission() { return sdk().CheckRecorderPermission(); }
  // This check may lead the host to ask the player. Use the variant below where a prompt would be
  // out of place, for example when only drawing a button's state.
  bool CheckPhotosAlbumPermission() { return sdk().CheckPhotosAlbumPermission(); }
  bool CheckPhotosAlbumPermissionOnly() { return sdk().CheckPhotosAlbumPermissionOnly(); }
  // If the host lacks the operation the handler is not called, so a script must not block its flow
  // on the answer without another way out.
  void API(const std::string& name, const std::string& json, SdkTextHandler handler) {
    sdk().API(name, json, std::move(handler));
  }
  // Answers at once, so it needs no handler. A host without the query and a query whose answer is
  // empty both give "", and the caller can't tell them apart.
  std::string Query(const std::string& name, const std::string& json) { return sdk().Query(name, json); }
  // An absent or empty name does nothing.
  void RegisterApiListener(const std::optional<std::string>& name, SdkTextHandler handler) {
    // The optional is tested because reading an absent one is undefined behaviour. An empty name
    // passes this test and goes on to the implementation, so the check for it lies there and not
    // here.
    if (name) sdk().RegisterApiListener(*name, std::move(handler));
  }
  std::string BuildValue() { return sdk().BuildValue(); }
  std::string GetFileInfo() { return sdk().GetFileInfo(); }
  void ScanFile(const std::string& path) { sdk().ScanFile(path); }
  // Drops listeners as well as waiting requests. Whoever still wants logout, exit or API messages
  // afterwards has to register again, and answers still under way find empty slots.
  void Clear() { sdk().Clear(); }
  void ShowCafe() { sdk().ShowCafe(); }
  void ShowFeedback() { sdk().ShowFeedback(); }
  // The token is a credential: keep it out of logs and error messages when changing this path.
  // ResetAccessToken is its counterpart.
  void SetAccessToken(const std::string& token) { sdk().SetAccessToken(token); }
  void ResetAccessToken() { sdk().ResetAccessToken(); }
  void ConnectChannel(SdkTextHandler handler) { sdk().ConnectChannel(std::move(handler)); }
  void DisconnectChannel() { sdk().DisconnectChannel(); }
  void FetchVerifyStatus(SdkTextHandler handler) { sdk().FetchVerifyStatus(std::move(handler)); }
  void UpdateVerifyStatus(SdkTextHandler handler) { sdk().UpdateVerifyStatus(std::move(handler)); }
  // The handler gets a flag, and AndroidSdk passes true whatever the answer's text says, so it
  // marks the arrival of an answer and not a checked delivery.
  void SendText(const std::string& text, SdkFlagHandler handler) { sdk().SendText(text, std::move(handler)); }
  void SendImage(SdkTextHandler handler) { sdk().SendImage(std::move(handler)); }
  // The handler comes first and the day count second, so SendLog(handler, 3) asks for the last
  // three days. The channel forms below take the handler last.
  void SendLog(SdkTextHandler handler, int recentDays) { sdk().SendLog(std::move(handler), recentDays); }
  // Both numbers are int, so swapping them compiles. With page 2 and limit 20 the host is asked
  // for page 2 at up to 20 messages.
  void FetchHistoryMessage(int page, int limit, SdkTextHandler handler) {
    sdk().FetchHistoryMessage(page, limit, std::move(handler));
  }
  void FetchCsInfo(SdkTextHandler handler) { sdk().FetchCsInfo(std::move(handler)); }
  // The handler is kept after a report, so one registration follows the connection through later
  // changes of status.
  void RegisterKfConnectionStatus(SdkTextHandler handler) {
    sdk().RegisterKfConnectionStatus(std::move(handler));
  }
  // Stores the handler and does not start the video. Something else has to show the advertisement,
  // and this call has to come before its report, or the report is dropped.
  void SendShowVideo(SdkTextHandler handler, const std::string& codeId) {
    sdk().SendShowVideo(std::move(handler), codeId);
  }
  void RegisterVipChannel(SdkTextHandler handler) { sdk().RegisterVipChannel(std::move(handler)); }
  void UnregisterVipChannel(SdkTextHandler handler) { sdk().UnregisterVipChannel(std::move(handler)); }
  void RegisterPubChannel(SdkTextHandler handler) { sdk().RegisterPubChannel(std::move(handler)); }
  void UnregisterPubChannel(SdkTextHandler handler) { sdk().UnregisterPubChannel(std::move(handler)); }
  // The extra channel argument selects this overload. Its answer has a slot apart from the form
  // without a channel, so the two don't replace each other's handlers.
  void SendText(const std::string& content, int channel, SdkTextHandler handler) {
    sdk().SendText(content, channel, std::move(handler));
  }
  void SendImage(int channel, SdkTextHandler handler) { sdk().SendImage(channel, std::move(handler)); }
  void SendLogWithPath(int channel, SdkTextHandler handler) {
    sdk().SendLogWithPath(channel, std::move(handler));
  }
  // Two int arguments in a row: the day comes first, the channel second. SendLogRecentDay uses the
  // same order but counts days back instead of naming an end.
  void SendLogUntilDay(int untilDay, int channel, SdkTextHandler handler) {
    sdk().SendLogUntilDay(untilDay, channel, std::move(handler));
  }
  void SendLogRecentDay(int recentDays, int channel, SdkTextHandler handler) {
    sdk().SendLogRecentDay(recentDays, channel, std::move(handler));
  }
  // The two numbers are easy to swap: (id, 5, 1) gives five stars on channel 1, while (id, 1, 5)
  // gives one star on channel 5, and both compile.
  void SendQualityReview(const std::string& sessionId, int star, int channel, SdkTextHandler handler) {
    sdk().SendQualityReview(sessionId, star, channel, std::move(handler));
  }
  // Has the same parameters as FetchHistoryMessage but a different host request and handler slot,
  // so the two can be waiting at the same time.
  void GetHistoryMsg(int page, int limit, SdkTextHandler handler) {
    sdk().GetHistoryMsg(page, limit, std::move(handler));
  }
  // The channel goes to the host but does not select a slot. Asking for channel 1 and then channel
  // 2 before the first answer leaves the second handler to receive both.
  void GetKfInfo(int channel, SdkTextHandler handler) { sdk().GetKfInfo(channel, std::move(handler)); }
  void GetVipChannelStatus(SdkTextHandler handler) { sdk().GetVipChannelStatus(std::move(handler)); }
  void UpdateVipChannelStatus(SdkTextHandler handler) { sdk().UpdateVipChannelStatus(std::move(handler)); }
  void GetRobotNavConf(SdkTextHandler handler) { sdk().GetRobotNavConf(std::move(handler)); }
  void GetRobotKfInfo(SdkTextHandler handler) { sdk().GetRobotKfInfo(std::move(handler)); }
  void GetRobotTransformConf(SdkTextHandler handler) { sdk().GetRobotTransformConf(std::move(handler)); }
  // Stays in force for message after message. Registering again replaces the handler, so messages
  // go to the latest one.
  void RegisterRobotMsgCallback(SdkTextHandler handler) {
    sdk().RegisterRobotMsgCallback(std::move(handler));
  }
  void UnregisterRobotMsgCallback() { sdk().UnregisterRobotMsgCallback(); }
  // The handler runs once per log line the host sends, so it should be quick and must not rely on
  // being called a single time.
  void SetLogger(SdkTextHandler handler) { sdk().SetLogger(std::move(handler)); }
  // Pairs with OnDismissVipChatView, as the public chat calls below pair with each other. Send
  // both halves, or the host goes on believing that the chat is open.
  void OnShowVipChatView() { sdk().OnShowVipChatView(); }
  void OnDismissVipChatView() { sdk().OnDismissVipChatView(); }
  void OnShowPubChatView() { sdk().OnShowPubChatView(); }
  void OnDismissPubChatView() { sdk().OnDismissPubChatView(); }
  void GetRobotFaqConf(SdkTextHandler handler) { sdk().GetRobotFaqConf(std::move(handler)); }

  // Publishes the class to scripts. The quoted names are what scripts call, odd spellings
  // included, so correcting one here breaks scripts that use it, while the C++ name behind it can
  // change freely. The texts are for readers and have no part in the call.
  static void Describe(auto& type) {
    type.Named("GameSdkManager");
    // The function's address is registered and not its result, so describing the class creates
    // neither the manager nor the SDK component.
    type.StaticProperty("Instance", &GameSdkManager::Instance,
                        engine::Says("the one SDK bridge, made on first use"));
    type.Method("InitSDK", &GameSdkManager::InitSDK,
                engine::Says("handler", "starts the publisher SDK; handler(ok)"));
    type.Method("LoinSdk", &GameSdkManager::LoinSdk,
                engine::Says("customInfo, handler", "opens the SDK's login; handler(answer text)"));
    type.Method("InstallSdk", &GameSdkManager::InstallSdk,
                engine::Says("gameId, appId, handler",
                             "installs the SDK for the game and app ids; handler(answer text)"));
    type.Method("OnLoginVerifyed", &GameSdkManager::OnLoginVerifyed,
                engine::Says("customInfo", "tells the SDK that the game server accepted the login"));
    type.Method("HasExitDialogFuc", &GameSdkManager::HasExitDialogFuc,
                engine::Says("", "true when the SDK has its own exit dialog"));
    type.Method("Logout", &GameSdkManager::Logout,
                engine::Says("", "logs out of the SDK; the logout listener hears the answer"));
    type.Method("ShowExitDialog", &GameSdkManager::ShowExitDialog,
                engine::Says("", "shows the SDK's exit dialog, when it has one"));
    type.Method("GetGameChannelId", &GameSdkManager::GetGameChannelId,
                engine::Says("", "the publishing channel's id"));
    type.Method("GetChannelParameter1", &GameSdkManager::GetChannelParameter1,
                engine::Says("", "the channel's first parameter"));
    type.Method("GetChannelParameter2", &GameSdkManager::GetChannelParameter2,
                engine::Says("", "the channel's second parameter"));
    type.Method("HasChannelCenterFuc", &GameSdkManager::HasChannelCenterFuc,
                engine::Says("", "true when the channel has a user centre"));
    type.Method("ShowChannelCenter", &GameSdkManager::ShowChannelCenter,
                engine::Says("", "opens the channel's user centre, when it has one"));
    type.Method("RegisterShowGameExitListener", &GameSdkManager::RegisterShowGameExitListener,
                engine::Says("handler", "handler() when the host asks the game to show its exit dialog"));
    type.Method("RegisterSdkEitSuccListener", &GameSdkManager::RegisterSdkEitSuccListener,
                engine::Says("handler", "handler(true) when the SDK was left"));
    type.Method("RegisterGetRealNameInfoListener", &GameSdkManager::RegisterGetRealNameInfoListener,
                engine::Says("handler", "handler(text) with the real-name answer"));
    type.Method("RegisterLogoutListener", &GameSdkManager::RegisterLogoutListener,
                engine::Says("handler", "handler(ok) when the SDK logs out"));
    type.Method("HasLogoutFuc", &GameSdkManager::HasLogoutFuc,
                engine::Says("", "true when the SDK can log out"));
    type.Method("ExitSdk", &GameSdkManager::ExitSdk, engine::Says("", "leaves the game through the SDK"));
    type.Method("Chong", &GameSdkManager::Chong,
                engine::Says("orderJson, handler", "pays for an order given as JSON; handler(answer)"));
    type.Method("CreateRoleLog", &GameSdkManager::CreateRoleLog,
                engine::Says("json", "reports a created role to the SDK"));
    type.Method("EnterSceneLog", &GameSdkManager::EnterSceneLog,
                engine::Says("json", "reports entering the game world to the SDK"));
    type.Method("RoleLvUpgradeLog", &GameSdkManager::RoleLvUpgradeLog,
                engine::Says("json", "reports a role's level-up to the SDK"));
    type.Method("BuyItemLog", &GameSdkManager::BuyItemLog,
                engine::Says("custom", "reports a purchase to the SDK"));
    type.Method("QuitkApp", &GameSdkManager::QuitkApp,
                engine::Says("", "asks the host to quit the application"));
    type.Method(
        "RestartApp", &GameSdkManager::RestartApp,
        engine::Says("delayMilliseconds", "asks the host to restart the application after the delay"));
    type.Method("GetPackageName", &GameSdkManager::GetPackageName,
                engine::Says("", "the application's package name"));
    type.Method("GetSreenBrightness", &GameSdkManager::GetSreenBrightness,
                engine::Says("handler", "asks the host for the screen brightness; handler(brightness)"));
    type.Method("SetSreenBrightness", &GameSdkManager::SetSreenBrightness,
                engine::Says("brightness", "sets the screen brightness; -1 gives it back to the system"));
    type.Method("GetFringeHeight", &GameSdkManager::GetFringeHeight,
                engine::Says("", "the height of the screen's notch, in pixels"));
    type.Method("GetRealNameInfo", &GameSdkManager::GetRealNameInfo,
                engine::Says("", "asks for the real-name information; its listener hears the answer"));
    // For operations with a fixed result the description is simply that result. It repeats what
    // AndroidSdk's inline bodies return, so a change there needs a change here.
    type.Method("GetProcessMemory", &GameSdkManager::GetProcessMemory, engine::Says("", "0"));
    type.Method("GetDeviceTotalMemory", &GameSdkManager::GetDeviceTotalMemory, engine::Says("", "0"));
    type.Method("NotifySKDCheckCallback", &GameSdkManager::NotifySKDCheckCallback,
                engine::Says("", "nothing"));
    type.Method("SdkHasControlCheckStatusFunct", &GameSdkManager::SdkHasControlCheckStatusFunct,
                engine::Says("", "false"));
    type.Method("GetSdkCheckStatus", &GameSdkManager::GetSdkCheckStatus, engine::Says("", "0"));
    type.Method("OnServerCheckFinish", &GameSdkManager::OnServerCheckFinish, engine::Says("json", "nothing"));
    type.Method("OnChongServerCheckFinish", &GameSdkManager::OnChongServerCheckFinish,
                engine::Says("json", "nothing"));
    // The escaped quotes make the description read as an empty text in quotes, which is different
    // from having no description.
    type.Method("GetCurrencyStr", &GameSdkManager::GetCurrencyStr, engine::Says("", "\"\""));
    type.Method("GetCheckDes", &GameSdkManager::GetCheckDes, engine::Says("", "\"\""));
    type.Method("GetCheckChongLev", &GameSdkManager::GetCheckChongLev, engine::Says("", "\"\""));
    type.Method("CopyMsgToClipboard", &GameSdkManager::CopyMsgToClipboard,
                engine::Says("text", "copies the text to the clipboard"));
    type.Method("GetClipboardMsg", &GameSdkManager::GetClipboardMsg,
                engine::Says("", "the clipboard's text"));
    type.Method("OpenUrl", &GameSdkManager::OpenUrl,
                engine::Says("url", "opens the address with the system's handler; \"\" does nothing"));
    type.Method("CheckRecorderPermission", &GameSdkManager::CheckRecorderPermission,
                engine::Says("", "true when the game may record sound"));
    type.Method("CheckPhotosAlbumPermission", &GameSdkManager::CheckPhotosAlbumPermission,
                engine::Says("", "true when the game may use the photo album, asking when the host can"));
    type.Method("CheckPhotosAlbumPermissionOnly", &GameSdkManager::CheckPhotosAlbumPermissionOnly,
                engine::Says("", "the same, without asking"));
    type.Method(
        "API", &GameSdkManager::API,
        engine::Says(
            "name, json, handler",
            "calls the host's named operation with JSON; handler(answer); nothing when the host lacks it"));
    type.Method("Query", &GameSdkManager::Query,
                engine::Says(
                    "name, json",
                    "asks the host's named query with JSON and gives its text, \"\" when the host lacks it"));
    // A nil handler acts as the removal command, so a script that passes a variable which happens
    // to be nil takes its listener away.
    type.Method(
        "RegisterApiListener", &GameSdkManager::RegisterApiListener,
        engine::Says("name, handler",
                     "stores, replaces or (with nil) removes the listener of API answers of that name"));
    type.Method("BuildValue", &GameSdkManager::BuildValue, engine::Says("", "\"0\""));
    type.Method("GetFileInfo", &GameSdkManager::GetFileInfo, engine::Says("", "\"files\""));
    type.Method("ScanFile", &GameSdkManager::ScanFile,
                engine::Says("path", "has the platform's media scanner add the file"));
    type.Method("Clear", &GameSdkManager::Clear, engine::Says("", "forgets every stored handler"));
    type.Method("ShowCafe", &GameSdkManager::ShowCafe,
                engine::Says("", "opens the publisher's community page"));
    type.Method("ShowFeedback", &GameSdkManager::ShowFeedback,
                engine::Says("", "opens the publisher's feedback page"));
    type.Method("SetAccessToken", &GameSdkManager::SetAccessToken,
                engine::Says("token", "hands the customer-service login token to the host (never logged)"));
    type.Method("ResetAccessToken", &GameSdkManager::ResetAccessToken,
                engine::Says("", "drops the customer-service token"));
    type.Method("ConnectChannel", &GameSdkManager::ConnectChannel,
                engine::Says("handler", "connects to customer service; handler(answer)"));
    type.Method("DisconnectChannel", &GameSdkManager::DisconnectChannel,
                engine::Says("", "disconnects from customer service"));
    type.Method("FetchVerifyStatus", &GameSdkManager::FetchVerifyStatus,
                engine::Says("handler", "asks for the verification status; handler(answer)"));
    type.Method("UpdateVerifyStatus", &GameSdkManager::UpdateVerifyStatus,
                engine::Says("handler", "updates the verification status; handler(answer)"));
    // SendText is overloaded, so its bare address is ambiguous and would not compile here. The
    // cast names the exact signature, and it has to be changed together with the method's
    // parameters.
    type.Method(
        "SendText",
        static_cast<void (GameSdkManager::*)(const std::string&, SdkFlagHandler)>(&GameSdkManager::SendText),
        engine::Says("text, handler",
                     "sends a text to customer service, on a channel when given; handler(answer)"));
    // The cast picks the form that takes a handler alone; the form with a channel is registered
    // further down under the same script name.
    type.Method(
        "SendImage", static_cast<void (GameSdkManager::*)(SdkTextHandler)>(&GameSdkManager::SendImage),
        engine::Says("handler",
                     "sends a picture to customer service, on a channel when given; handler(answer)"));
    type.Method("SendLog", &GameSdkManager::SendLog,
                engine::Says("handler, recentDays",
                             "sends the last recentDays of logs to customer service; handler(answer)"));
    type.Method(
        "FetchHistoryMessage", &GameSdkManager::FetchHistoryMessage,
        engine::Says("page, limit, handler", "fetches a page of customer-service messages; handler(answer)"));
    type.Method("FetchCsInfo", &GameSdkManager::FetchCsInfo,
                engine::Says("handler", "fetches the customer-service details; handler(answer)"));
    type.Method("RegisterKfConnectionStatus", &GameSdkManager::RegisterKfConnectionStatus,
                engine::Says("handler", "handler(status) as the service connection changes"));
    type.Method("SendShowVideo", &GameSdkManager::SendShowVideo,
                engine::Says("handler, codeId",
                             "stores the handler of a video advertisement's answer; asks the host nothing"));
    type.Method("RegisterVipChannel", &GameSdkManager::RegisterVipChannel,
                engine::Says("handler", "joins the VIP channel; handler(answer)"));
    type.Method("UnregisterVipChannel", &GameSdkManager::UnregisterVipChannel,
                engine::Says("handler", "leaves the VIP channel; handler(answer)"));
    type.Method("RegisterPubChannel", &GameSdkManager::RegisterPubChannel,
                engine::Says("handler", "joins the public channel; handler(answer)"));
    type.Method("UnregisterPubChannel", &GameSdkManager::UnregisterPubChannel,
                engine::Says("handler", "leaves the public channel; handler(answer)"));
    // The second entry named "SendText". The two differ in their argument count, two against
    // three, and share one description, which is why both mention the optional channel.
    type.Method("SendText",
                static_cast<void (GameSdkManager::*)(const std::string&, int, SdkTextHandler)>(
                    &GameSdkManager::SendText),
                engine::Says("text, channel, handler",
                             "sends a text to customer service, on a channel when given; handler(answer)"));
    // Registered with two arguments, where the first "SendImage" entry has one. A change to the
    // shared description has to be made in both places.
    type.Method(
        "SendImage", static_cast<void (GameSdkManager::*)(int, SdkTextHandler)>(&GameSdkManager::SendImage),
        engine::Says("channel, handler",
                     "sends a picture to customer service, on a channel when given; handler(answer)"));
    type.Method("SendLogWithPath", &GameSdkManager::SendLogWithPath,
                engine::Says("channel, handler", "sends the logs on a channel; handler(answer)"));
    type.Method("SendLogUntilDay", &GameSdkManager::SendLogUntilDay,
                engine::Says("untilDay, channel, handler",
                             "sends the logs up to a day on a channel; handler(answer)"));
    type.Method("SendLogRecentDay", &GameSdkManager::SendLogRecentDay,
                engine::Says("recentDays, channel, handler",
                             "sends the recent days' logs on a channel; handler(answer)"));
    type.Method("SendQualityReview", &GameSdkManager::SendQualityReview,
                engine::Says("sessionId, star, channel, handler",
                             "rates a service session with star stars; handler(answer)"));
    type.Method("GetHistoryMsg", &GameSdkManager::GetHistoryMsg,
                engine::Says("page, limit, handler", "fetches a page of messages; handler(answer)"));
    type.Method("GetKfInfo", &GameSdkManager::GetKfInfo,
                engine::Says("channel, handler", "fetches a channel's service details; handler(answer)"));
    type.Method("GetVipChannelStatus", &GameSdkManager::GetVipChannelStatus,
                engine::Says("handler", "asks for the VIP channel's status; handler(answer)"));
    type.Method("UpdateVipChannelStatus", &GameSdkManager::UpdateVipChannelStatus,
                engine::Says("handler", "updates the VIP channel's status; handler(answer)"));
    type.Method("GetRobotNavConf", &GameSdkManager::GetRobotNavConf,
                engine::Says("handler", "fetches the service robot's menu; handler(answer)"));
    type.Method("GetRobotKfInfo", &GameSdkManager::GetRobotKfInfo,
                engine::Says("handler", "fetches the service robot's details; handler(answer)"));
    type.Method("GetRobotTransformConf", &GameSdkManager::GetRobotTransformConf,
                engine::Says("handler", "fetches the robot's hand-over settings; handler(answer)"));
    type.Method("RegisterRobotMsgCallback", &GameSdkManager::RegisterRobotMsgCallback,
                engine::Says("handler", "handler(message) for each message of the service robot"));
    // Registered although it has no effect, so scripts that pair it with RegisterRobotMsgCallback
    // run without an error.
    type.Method("UnregisterRobotMsgCallback", &GameSdkManager::UnregisterRobotMsgCallback,
                engine::Says("", "does nothing; the robot handler stays"));
    type.Method("SetLogger", &GameSdkManager::SetLogger,
                engine::Says("handler", "handler(line) for the SDK's log lines"));
    type.Method("OnShowVipChatView", &GameSdkManager::OnShowVipChatView,
                engine::Says("", "tells the host that the game shows the VIP chat"));
    type.Method("OnDismissVipChatView", &GameSdkManager::OnDismissVipChatView,
                engine::Says("", "tells the host that the game closed the VIP chat"));
    type.Method("OnShowPubChatView", &GameSdkManager::OnShowPubChatView,
                engine::Says("", "tells the host that the game shows the public chat"));
    type.Method("OnDismissPubChatView", &GameSdkManager::OnDismissPubChatView,
                engine::Says("", "tells the host that the game closed the public chat"));
    type.Method("GetRobotFaqConf", &GameSdkManager::GetRobotFaqConf,
                engine::Says("handler", "fetches the robot's questions and answers; handler(answer)"));
  }

 private:
  // Private, so that no second manager can be made beside the one that Instance keeps.
  GameSdkManager();
  // This declaration names a struct in the namespace ormo::platform itself. Its definition
  // therefore can't move into an unnamed namespace, where it would be a different type without
  // access to the constructor.
  friend struct GameSdkManagerSlot;

  // A handle and not an owner: the component belongs to the app object and can be destroyed with
  // it. The handle is set once, in the constructor, so after such a loss this manager does not
  // look for a new component.
  engine::Handle<AndroidSdk> sdk_;
};

}  // namespace ormo::platform
