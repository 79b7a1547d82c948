// The script surface as the game's scripts meet it in a running client: every member listed below is there,
// as a static on its class table or as a member of its instances, and the members that take a missing or
// destroyed object, or an absent name, answer what they promise instead of refusing the call.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/device/application.h"
#include "script/binding/machine.h"
#include "script/host/lua_manager.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::TestClient;

// "Class.member" is a static (a function, a constant, an enumeration or a class-wide property);
// "Class:member" belongs to the instances alone (a method or a property), with no static of that name. A
// dotted class reaches a nested table.
constexpr const char* kMembers = R"(
CommonTool.MAP_MASK CommonTool.NODE_ID_TO_NODE_NAME CommonTool.GetGroundHeightSafe CommonTool.NavmeshRaycast
CommonTool.GetPredictMotion CommonTool.CalculateMotionOnGround CommonTool.GetFrontPos CommonTool.GetTerrainTag
CommonTool.GetEntitySquereDistance CommonTool.AngleToVector CommonTool.AngleToDirection
CommonTool.GetDirectionByAngle CommonTool.DirectionToAngle CommonTool.AngleToRotation CommonTool.InputToDirection
CommonTool.InputToAngle CommonTool.DirectionToInput CommonTool.FindChildNode CommonTool.InstantiateSceneObject
CommonTool.DetachFromParent CommonTool.SetParent CommonTool.SetParentAndSaveLocal CommonTool.SetParentAndResetLocal
CommonTool.SetLayerByTransform CommonTool.ChangeLayer CommonTool.SetTransformLayerOnly CommonTool.GetUILocalPosition
CommonTool.GetPosition CommonTool.GetForward CommonTool.SetPosition CommonTool.SetLocalPosition
CommonTool.SetLocalScale CommonTool.SetAngle CommonTool.LookAt CommonTool.AddRigidBodyForTrigger
CommonTool.PlayAnimation CommonTool.PlayAnimatioInChildrens CommonTool.PlayAnimationNcf CommonTool.ChangeGoColor

UIBinding:nodes UIBinding:QueryType UIBinding:QueryNode UIBinding:QueryNodeIndex UIBinding:NodesCount
UIBinding:ResetNode UIBinding.FindChildNodeUI UIBinding.Find UIBinding.FetchAbbrObject UIBinding.IsDestroyed
UIBinding.BindingNode
EmojiText:HexToColor EmojiText.SetEmojitIndexDic

Engine.MovementType.Unrestricted Engine.MovementType.Elastic Engine.MovementType.Clamped
Engine.ScrollbarVisibility.Permanent Engine.ScrollbarVisibility.AutoHide
Engine.ScrollbarVisibility.AutoHideAndExpandViewport
LoopScrollRect.Version LoopScrollRect:templateSource LoopScrollRect:totalCount LoopScrollRect:dataSource
LoopScrollRect:threshold LoopScrollRect:rubberScale LoopScrollRect:onValueChanged LoopScrollRect:movementType

ConfigManager.gameConfig ConfigManager.ResType ConfigManager.LuaType ConfigManager.LuaEncrypt ConfigManager.FrameRate
ConfigManager.WinWidth ConfigManager.WinHeight ConfigManager.DesignWidth ConfigManager.DesignHeight
ConfigManager.Fullscreen ConfigManager.DebugLua ConfigManager.ShowLog ConfigManager.LuaTrace
ConfigManager.GameJsonAppVer ConfigManager.MiniGameId ConfigManager.MasterTextureLimit
ConfigManager.GameConfig:frameRate
TimerManager.Instance TimerManager.AddTimer

CutscenePlayable:CreatePlayable CutscenePlayable:OnBehaviourPlay CutscenePlayable:OnBehaviourPause
CutscenePlayable:opeType CutscenePlayable:extraData CutscenePlayable.AddPlayAction CutscenePlayable.AddEndAction
DeviceInfo.JoCurActivity
DownloadManager:LoadBaseConfig DownloadManager:LoadBaseConfigLua DownloadManager:LoadConfig
DownloadManager:LoadConfigLua DownloadManager:StartCheckFile DownloadManager:StartCheckFileLua
DownloadManager:StartDownload DownloadManager:StartDownloadLua DownloadManager:StartDeleteFile
DownloadManager:StartDeleteFileLua DownloadManager:StartDeleteFileByTime DownloadManager:StartDeleteFileByTimeLua
DownloadManager:StartMoveTempUpdateFile DownloadManager:StartMoveTempUpdateFileLua
Logger.ms_kRec LogRecord:Log LogRecord:LogError LogRecord:LogWarn LogRecord:LogSys LogRecord:LogColor
LogRecord:Dispose LogUtil.writeLog LogUtil.markFlag
ResourceManager:RegDonwloadAB ResourceManager:Init ResourceManager:NewUpdate ResourceManager:Restart
ResourceManager:Destroy
TMGManager:Init TMGManager:NewUpdate TMGManager:Restart TMGManager:Destroy
TMGManager:GetMicLevel TMGManager:GetMicState TMGManager:GetMicVolume TMGManager:GetRecFileParam
TMGManager:GetSpeakerLevel TMGManager:GetSpeakerState TMGManager:GetSpeakerVolume
TMGManager:IsAudioCaptureDeviceEnabled TMGManager:IsAudioPlayDeviceEnabled TMGManager:IsAudioRecvEnabled
TMGManager:IsAudioSendEnabled TMGManager:IsGVoiceAvailable TMGManager:OnApplicationPause
TMGManager:PlayRecordedFile TMGManager:SetAppKey TMGManager:SetEnableAudioCaptureDevice
TMGManager:SetEnableAudioPlayDevice TMGManager:SetEnableAudioRecv TMGManager:SetEnableAudioSend
TMGManager:SetEnableLoopBack TMGManager:SetEnableMic TMGManager:SetEnableSpeaker TMGManager:SetInitInfo
TMGManager:SetLanguage TMGManager:SetLevelTrack TMGManager:SetMaxLength TMGManager:SetMicVolume
TMGManager:SetSpeakerVolume TMGManager:SetSpeakerVolumePtt TMGManager:StartDeleteFile
TMGManager:StartDeleteVoicesFileLua TMGManager:StartRecord TMGManager:StopPlayRecord TMGManager:StopRecord
TMGManager.GCloudStatus
GameSdkManager:RegisterApiListener FileUtil.MD5Bytes
EntityBehavior:Uid EntityBehavior:m_isVisiable EntityBehavior:m_Speed EntityBehavior:turnSpeed
EntityBehavior:stateDescIntNum EntityBehavior.COLLIDER_LAYS_KING EntityBehavior.COLLIDER_LAYS_OTHER
EntityBehavior:IsHero EntityBehavior:IsPlayer EntityBehavior:IsMonster EntityBehavior:IsPet EntityBehavior:IsUIModel
EntityBehavior:Speed EntityBehavior:SpeedRate EntityBehavior:TargetAngle EntityBehavior:CollideLayers
EntityBehavior:cachedAnimator EntityBehavior:cachedCapsuleCollider EntityBehavior:cachedBonePhysics
EntityBehavior:navMeshAgent EntityBehavior.AddAnimationTransInfo EntityBehavior:key EntityBehavior:sound2d
EntityBehavior:sound3d EntityBehavior:footstep
EntityBehavior:StateDazed EntityBehavior:StateCollect EntityBehavior:StateSkilling EntityBehavior:StateLink
EntityBehavior:StateFear EntityBehavior:StateCustom EntityBehavior:PlayAnimation
CoroutineRunner:YieldAndCallback
)";

// Every member that the classes' own descriptions of each subsystem call script-facing, in the same form:
// what a game team reads about a class is what its scripts reach, under that name, on the class or on its
// instances as it is said.
constexpr const char* kApplicationCore = R"(
Logger.ms_sbTmp0 Logger.m_luaFile TextBuilder:Append TextBuilder:Clear TextBuilder:ToString TextBuilder:Length
TextBuilder:Capacity
ConfigManager.GetConfigStr ConfigManager.IgnoreVersion ConfigManager.InitGameConfig ConfigManager.SetFristSetup
DeviceInfo.CheckExternalStorage DeviceInfo.GetAppDisplayName DeviceInfo.GetAppVersion DeviceInfo.GetBetteryLevel
DeviceInfo.GetBetteryStatus DeviceInfo.GetCpuName DeviceInfo.GetDeviceModel DeviceInfo.GetDeviceName
DeviceInfo.GetDeviceType DeviceInfo.GetDeviceUniqueIdentifier DeviceInfo.GetDllVersion
DeviceInfo.GetGraphicsDeviceName DeviceInfo.GetIDFA DeviceInfo.GetIDFV DeviceInfo.GetIMEI DeviceInfo.GetMAC
DeviceInfo.GetMEID DeviceInfo.GetNetworkReachabilityType DeviceInfo.GetOAID DeviceInfo.GetOS DeviceInfo.GetOSCode
DeviceInfo.GetOperatingSystem DeviceInfo.GetProcessorType DeviceInfo.IsArm64Device DeviceInfo.IsEditor
DeviceInfo.IsIOSAutoGraphicsAPI InputManager:AddAnyHandle InputManager:AddGUIListener InputManager:AddListener
InputManager:AddMouseListener InputManager:Destroy InputManager:Init InputManager:ListenKey
InputManager:RemoveGUIListener InputManager:RemoveKey InputManager:Restart LogUtil.File LogUtil.LogAB
LogUtil.LogAsset LogUtil.LogPath LogUtil.LogTemplate LogUtil.MissAB LogUtil.RoleLevel LogUtil.SaveAssetLog
LogUtil.SetRoleLv Logger.Init Logger.Log Logger.LogColor Logger.LogError Logger.LogLuaTrace Logger.LogSys
Logger.LogWarn Logger.SetShowLog OrmoApp:AdjustRestartAppTime OrmoApp:CheckShaderLoaded
OrmoApp:ConfigurationChanged OrmoApp:FixReStartScript OrmoApp:LoadShaderAssetsScript OrmoApp:QuitLua
OrmoApp:ReStartScript OrmoApp:RegistAppStateHandler OrmoApp:Restart OrmoApp:UICamera OrmoApp:UICamera2
OrmoApp:m_isInit ProfileManager:DestroySceneObject ProfileManager:ForceGC ProfileManager:ForceUnload
ProfileManager:GetABCacheCount ProfileManager:GetFps ProfileManager:GetLuaMemory ProfileManager:GetManagedHeapSize
ProfileManager:GetManagedUsedSizeg ProfileManager:GetMissingBundleCount ProfileManager:GetProcessMemory
ProfileManager:GetRawAssetCacheCount ProfileManager:GetTotalReservedMemory
ProfileManager:GetTotalUnusedReservedMemory ProfileManager:LogAssetBunldeInfo ProfileManager:LogAssetsInfo
ProfileManager:LogReflectionUsed ProfileManager:ReleaseSceneObject ProfileManager:ResetFrameRate
ProfileManager:SetAsyncUploadTimeSlice ProfileManager:SetConfig ProfileManager:SetFrameRate
ProfileManager:SetIsAsync ProfileManager:SetLoadAssetQuick ProfileManager:SetLoadingPriority
ProfileManager:UnloadKeepUnloadedAB ProfileManager:UnloadNotRefCountAB ProfileManager:UnloadUnuseABByCount
ProfileManager:UnloadUnuseAssetByCount ProfileManager:UnloadUnuseAssetByScene TimerManager:Destroy
TimerManager:Init TimerManager:NewUpdate TimerManager:Restart
)";

// Entries are split at whitespace alone, so the line breaks carry no meaning. The separator
// decides the lookup: AssetCounter.AddRef is sought on the class table, DownloadManager:Download
// in the instance metatable's __methods or __getters. ObjectManager has both forms, as
// GetSceneObjectAction is a static while GetSceneObject belongs to instances. Names are compared
// letter for letter, so an odd spelling such as CreatFilePath has to stay as the binding gives it.
constexpr const char* kResources = R"(
AssetCounter.AddRef AssetCounter.AddRefWithAsset AssetCounter.DecRef AssetCounter.Destroy
AssetCounter.DestroyImmediate AssetCounter.Instantiate AssetCounter.InstantiateWithAsset AssetCounter.NewUpdate
AssetCounter.Restart AssetCounter.SetRefEnable DownloadManager:CallBackDownloadObb
DownloadManager:CallBackDownloadObbProgress DownloadManager:Download DownloadManager:DownloadByJava
DownloadManager:DownloadByLevel DownloadManager:DownloadByPack DownloadManager:DownloadBySort
DownloadManager:DownloadFile DownloadManager:DownloadObbFile DownloadManager:GetDownloadCount
DownloadManager:GetLeftByDownloading DownloadManager:GetLeftByLevel DownloadManager:GetLeftByPack
DownloadManager:GetLeftSizeByPack DownloadManager:GetLeftTotal DownloadManager:GetTotal
DownloadManager:GetTotalByLevel DownloadManager:GetTotalByPack DownloadManager:IsDownloadObbFile
DownloadManager:IsNewestAsset DownloadManager:NewUpdate DownloadManager:OnDownloadProgress
DownloadManager:PutCompleteTask DownloadManager:RegistCompleteCallback DownloadManager:RegistProgressCallback
DownloadManager:SetFileStatus DownloadManager:SetMaxDownloadThreadCount DownloadManager:SetResUrl
DownloadManager:SetResUrl2 DownloadManager:SetThreadSleepMilSec DownloadManager:UnZipFileLua
FileUtil.ConvertFileEncoding FileUtil.CopyDirectory FileUtil.CreatFilePath FileUtil.CreatPath
FileUtil.DeleteDirectory FileUtil.DeleteFile FileUtil.Exists FileUtil.ExistsStreamAsset FileUtil.GetAllFiles
FileUtil.GetEncodingType FileUtil.GetFileNameByPath FileUtil.GetFileNameBySring FileUtil.IsFileExist
FileUtil.IsUTF8Bytes FileUtil.MD5File FileUtil.MoveDirectory FileUtil.MoveFile FileUtil.ParseMD5Bytes
FileUtil.ReadAllBytes FileUtil.ReadAllText FileUtil.ReadBytesStreamAsset FileUtil.ReadEncryptByte
FileUtil.ReadTextStreamAsset FileUtil.RecursionFileExecute FileUtil.RemoveExpandName FileUtil.SafeCopyDirectory
FileUtil.SafeDeleteDirectory FileUtil.WriteAllBytes ObjectManager.GetSceneObjectAction
ObjectManager.InitSceneObjectPoolAction ObjectManager.ReturnSceneObjectAction ObjectManager:DestroySceneObject
ObjectManager:GetSceneObject ObjectManager:GetSceneObjectAsync ObjectManager:InitSceneObjectPool
ObjectManager:Recycle ObjectManager:ReleaseSceneObject ObjectManager:ReturnSceneObject
ObjectManager:ReturnTransform PathUtil.ABNameWithOutHash PathUtil.GVoiceFileDir PathUtil.GetABBasePath
PathUtil.GetABUpdatePath PathUtil.GetBaseRawResPath PathUtil.GetBaseRootPath PathUtil.GetDLLBasePath
PathUtil.GetDLLUpdatePath PathUtil.GetDllTempUpdatePath PathUtil.GetDllUpdatePath PathUtil.GetGVoiceFilePath
PathUtil.GetGVoiceRecPath PathUtil.GetGameConfigPath PathUtil.GetLuaBasePath PathUtil.GetLuaJitName
PathUtil.GetLuaTempUpdatePath PathUtil.GetLuaUpdatePath PathUtil.GetMainABBasePath PathUtil.GetMainABBasePath2
PathUtil.GetMainABTempUpdatePath PathUtil.GetMainABUpdatePath PathUtil.GetPluginsDllBasePath
PathUtil.GetPluginsDllInfoFilePath PathUtil.GetPluginsDllTempUpdatePath PathUtil.GetPluginsDllUpdatePath
PathUtil.GetRawresLoginVedioPath PathUtil.GetResConfigBasePath PathUtil.GetResConfigPath
PathUtil.GetResConfigTempUpdatePath PathUtil.GetResConfigUpdatePath PathUtil.GetSplashPath
PathUtil.GetStreamABBasePath PathUtil.GetTempABUpdatePath PathUtil.GetTempUpdateRootDir
PathUtil.GetTempUpdateRootPath PathUtil.GetTestLuaPath PathUtil.GetUpdateRawResPath PathUtil.GetUpdateRootPath
PathUtil.GetVideoAbsPath PathUtil.IsRawresPathExist PathUtil.PathToABName PathUtil.PathToAsName
PathUtil.SceneNameToAb ResourceManager:AddNotUnload ResourceManager:CheckInitPath
ResourceManager:DestroySceneObject ResourceManager:GetABCacheCount ResourceManager:GetMissingBundleCount
ResourceManager:GetRawAssetCacheCount ResourceManager:IsLoadedAsset ResourceManager:IsNewestAsset
ResourceManager:LoadAsset ResourceManager:LoadAssetAsync ResourceManager:LoadAudioClip
ResourceManager:LoadMaterial ResourceManager:LoadMaterialAsync ResourceManager:LoadShader
ResourceManager:LoadTemplate ResourceManager:LoadTemplateAsync ResourceManager:LoadTextAssetAsync
ResourceManager:PreLoad ResourceManager:PreLoadAsync ResourceManager:PreLoadFont ResourceManager:ReleaseAsset
ResourceManager:SetSprite ResourceManager:SetTexture ResourceManager:StartLoadManifest
ResourceManager:UnloadKeepUnloadedAB ResourceManager:UnloadNotRefCountAB ResourceManager:UnloadUnuseABByCount
ResourceManager:UnloadUnuseAssetByCount ResourceManager:UnloadUnuseAssetByScene
)";

// These are instance members throughout. For a colon entry the checker wants the name in the
// HttpManager instance metatable and also wants no raw field of that name in the class table, so a
// method that became a static would be reported here.
constexpr const char* kNetwork = R"(
HttpManager:Destroy HttpManager:Get HttpManager:Init HttpManager:NewUpdate HttpManager:Post HttpManager:PostRaw
HttpManager:Restart
)";

// Functions and plain values are treated alike: PublicFunction.MAP_MASK and
// PublicFunction.TICK1970 pass as soon as the class table, or the getters behind it, hold
// something other than nil under the name, and even false would count as present.
// CLuaSessionManager mixes the forms, with Instance and destroyLuaQrnSession on the class and
// calls such as createSession on the instance.
constexpr const char* kScriptHost = R"(
PublicFunction.AESDecodeECB PublicFunction.AESDecrypt PublicFunction.AESEncodeECB PublicFunction.AESEncrypt
PublicFunction.AddBtnClickListener PublicFunction.And PublicFunction.Base64Decode PublicFunction.Base64Encode
PublicFunction.CanMoveDirectly PublicFunction.CanStraightMove PublicFunction.CaptureCamera
PublicFunction.CaptureScreen PublicFunction.CheckGui3DRaycastObjectsList PublicFunction.CheckGuiRaycastObjects
PublicFunction.CheckGuiRaycastObjectsList PublicFunction.CheckSpriteSetNative PublicFunction.CheckTextureSetNative
PublicFunction.Des3DecodeECB PublicFunction.Des3DecodeECB2 PublicFunction.Des3EncodeECB
PublicFunction.Des3EncodeECB2 PublicFunction.FilterString PublicFunction.FindChildNode PublicFunction.FindShader
PublicFunction.GetActiveSceneName PublicFunction.GetAllDic PublicFunction.GetAnimatorBehaviour
PublicFunction.GetBetteryLevel PublicFunction.GetFrontPos PublicFunction.GetHitGroundPoint
PublicFunction.GetIPAddress PublicFunction.GetLuaNeedReloadModule PublicFunction.GetNavHeight
PublicFunction.GetNavPos PublicFunction.GetNetwork PublicFunction.GetObjLocalPos PublicFunction.GetObjLocalPosX
PublicFunction.GetObjLocalPosY PublicFunction.GetObjPos PublicFunction.GetObjUIColor PublicFunction.GetObjUIPivot
PublicFunction.GetObjUIPos PublicFunction.GetObjUISize PublicFunction.GetOfflinePort PublicFunction.GetScreenPoint
PublicFunction.GetStraightMovePos PublicFunction.GetTime PublicFunction.HexColor PublicFunction.Is4G
PublicFunction.IsCameraLayerEnable PublicFunction.IsEngineObjectNull PublicFunction.IsExistFunction
PublicFunction.IsFocusOnInputText PublicFunction.IsNavmeshHasPath PublicFunction.IsNull
PublicFunction.IsPointerInRectTransform PublicFunction.IsPointerInTransform PublicFunction.IsWifi
PublicFunction.LoadAllFontAndSetText PublicFunction.LoadFilterString PublicFunction.MD5 PublicFunction.MD5File
PublicFunction.NetAvailable PublicFunction.OnPostRender PublicFunction.OnPreCull PublicFunction.Or
PublicFunction.Ping PublicFunction.Raycast PublicFunction.RaycastLayerMask PublicFunction.RemoveBtnClickListener
PublicFunction.RemoveBtnClickListeners PublicFunction.ReplayParticleEffect PublicFunction.ScaleParticleSystem
PublicFunction.ScreenPointToLocal PublicFunction.SetActive PublicFunction.SetAutoSimulation
PublicFunction.SetBtnClickListener PublicFunction.SetButtonEnabled PublicFunction.SetCameraLayer
PublicFunction.SetClickListener PublicFunction.SetCrashReportScene PublicFunction.SetCrashReportUserId
PublicFunction.SetDropdownOptionData PublicFunction.SetEffectOrderLayer PublicFunction.SetEnabled
PublicFunction.SetGoRendererEnable PublicFunction.SetImageGray PublicFunction.SetLayerByTransform
PublicFunction.SetObjLocalPos PublicFunction.SetObjLocalScale PublicFunction.SetObjPos PublicFunction.SetObjRot
PublicFunction.SetObjRotSelf PublicFunction.SetObjUIAnchorMax PublicFunction.SetObjUIAnchorMin
PublicFunction.SetObjUIColor PublicFunction.SetObjUIOffsetMax PublicFunction.SetObjUIOffsetMin
PublicFunction.SetObjUIPivot PublicFunction.SetObjUIPos PublicFunction.SetObjUIPosX PublicFunction.SetObjUIPosY
PublicFunction.SetObjUISize PublicFunction.SetObjectGray PublicFunction.SetSceneLightMapActiveIndex
PublicFunction.SetShaderMaskProperty PublicFunction.SetSizeDelta PublicFunction.SetSprite
PublicFunction.SetSpriteWithRes PublicFunction.SetTemplateSprite PublicFunction.SetTemplateTexture
PublicFunction.SetTextGray PublicFunction.SetTextWithEllipsis PublicFunction.SetTexture
PublicFunction.SetTextureWithRes PublicFunction.UnloadAsset PublicFunction.WorldPos2UIPos PublicFunction.Xor
CLuaSessionManager.Instance CLuaSessionManager:createSession CLuaSessionManager:abandon
CLuaSessionManager:getSession CLuaSessionManager:removeSession CLuaSessionManager:handleData
CLuaSessionManager:runLoop CLuaSessionManager:SetIsEncry CLuaSessionManager.destroyLuaQrnSession
CLuaSessionManager:isOnRestart CLuaQrnSerializestream:readSerializeStream CLuaQrnSerializestream:writeSize
CLuaQrnSerializestream:writeByte CLuaQrnSerializestream:writeBool CLuaQrnSerializestream:writeShort
CLuaQrnSerializestream:writeInt CLuaQrnSerializestream:writeLong64 CLuaQrnSerializestream:writeFloat
CLuaQrnSerializestream:writeDouble CLuaQrnSerializestream:writeString CLuaQrnSerializestream:writeDate
CLuaQrnSerializestream:writeException PublicFunction.MAP_MASK PublicFunction.TICK1970
)";

// EntityBehavior appears in both forms, and an entry with the wrong separator is reported even
// though the member exists: EntityBehavior.GetAngle would be sought on the class table, and
// EntityBehavior:SetDefaultFrostMaterial in the instance metatable. For instance members the
// checker accepts a hit in __methods or in __getters, so calls such as Trigger:SetPos and data
// such as FabaoEffect:m_speed can stand side by side.
constexpr const char* kEntities = R"(
CameraFollow.AddHandler CameraFollow.RemoveHandler CameraFollow:IgnoreShake CameraFollow:IsSmoothFollow
CameraFollow:RotateCameraAroundRole CameraFollow:SetCameraRotateX CameraFollow:SetDistance CameraFollow:SetOffset
CameraFollow:Shake CameraFollow:SmoothFollowSpeed CameraFollow:StopShake CameraFollow:UpdateCamera
CameraFollow:offset CameraFollow:role CameraFollow:rotation EntityBehavior:AddAnimatorCallbackComponent
EntityBehavior:AddNavmeshAgentComponent EntityBehavior:CanBeState EntityBehavior:ChangeBody
EntityBehavior:ChangeHair EntityBehavior:CheckNavMeshAgentValid EntityBehavior:DisableNavmeshAgentAndSetPosition
EntityBehavior:FixEndPos EntityBehavior:FreezeAllSubPartAnimator EntityBehavior:FreezeAnimator
EntityBehavior:GetActiveSkill EntityBehavior:GetAvatarName EntityBehavior:GetCurrentAnimName
EntityBehavior:GetForward EntityBehavior:GetHeight EntityBehavior:GetLinkTarget EntityBehavior:GetPosition
EntityBehavior:GetPositionX EntityBehavior:GetPositionXYZ EntityBehavior:GetPositionY EntityBehavior:GetPositionZ
EntityBehavior:GetStateLink EntityBehavior:GetStateSkilling EntityBehavior:GetTransform
EntityBehavior:InitAllComponent EntityBehavior:InitEntityMaterialComp EntityBehavior:InitVisiableComponent
EntityBehavior:IsAnimExist EntityBehavior:IsCurrentAnimation EntityBehavior:IsInFight EntityBehavior:IsLastState
EntityBehavior:IsNavigationJumping EntityBehavior:IsNextState EntityBehavior:IsPlayerCompsAllInited
EntityBehavior:IsState EntityBehavior:LinkTarget EntityBehavior:LinkTargetSlave EntityBehavior:LookAt
EntityBehavior:LookAtPosition EntityBehavior:MountSubPart EntityBehavior:NavmeshAgentMove
EntityBehavior:OnJoystickMove EntityBehavior:OnJoystickRelease EntityBehavior:OnMoveToPoint
EntityBehavior:PauseAnimator EntityBehavior:PlayLinksIdle EntityBehavior:PlayLinksRun
EntityBehavior:PlayStateLinkIdle EntityBehavior:PlayStateLinkRun EntityBehavior:RemoveAllComponents
EntityBehavior:ResetAllStates EntityBehavior:SetActive EntityBehavior:SetAngle
EntityBehavior:SetAnimationCullingMode EntityBehavior:SetAnimatorSpeed EntityBehavior:SetNavigationJumpParams
EntityBehavior:SetPosition EntityBehavior:SetSkillParamFloat EntityBehavior:SetTimeScale EntityBehavior:StartFight
EntityBehavior:StateCollectEnd EntityBehavior:StateDead EntityBehavior:StateFreeze EntityBehavior:StateHit
EntityBehavior:StateHitBack EntityBehavior:StateMoveGround3rd EntityBehavior:StateMoveGroundHero
EntityBehavior:StateNavigation EntityBehavior:StatePull EntityBehavior:StateRoot EntityBehavior:StateSkilling3rd
EntityBehavior:StateStand EntityBehavior:StopFight EntityBehavior:SynSkillPos EntityBehavior:TurnTowardAngle
EntityBehavior:UnFreezeAllSubPartAnimator EntityBehavior:UnLinkTargetSlave EntityBehavior:UnfreezeAnimator
EntityBehavior:UnlinkTarget EntityBehavior:UnregisterAnimationEventCallback EntityBehavior:UpdateNavmeshJump3rd
MissileBehavior:InitBaseTraceMove MissileBehavior:InitTraceTargetCurveMove MissileBehavior:InitTraceTargetMove
MissileBehavior:SetMoveParams MissileBehavior:SetPosition MissileBehavior:SetRendererEnabled
MissileBehavior:Simulate MissileBehavior:StartMove SfxBehavior:DetachFromParent SfxBehavior:MountSfx
SfxBehavior:OffsetY SfxBehavior:Pause SfxBehavior:ResetScale SfxBehavior:Resume SfxBehavior:SetActive
SfxBehavior:SetGhostEffect SfxBehavior:SetLocalPosition SfxBehavior:SetQuality SfxBehavior:SetSpeed
SfxBehavior:SetTrailSfx SfxBehavior:SetWeatherSfx SfxBehavior:Simulate SfxBehavior:UpdateLink
SfxBehavior:UpdateSfx Cutscene:needRebinding Cutscene:_SI PlayableDirectorCallback:director
PlayableDirectorCallback:bindingDict PlayableDirectorCallback:onStopAction Cutscene:ReflectInit Cutscene:Play
Cutscene:Pause Cutscene:Resume Cutscene:Stop Cutscene:Skip Cutscene:AddListener Cutscene:SetToMainCamremaParams
Cutscene:GetCutsceneMainCamera Cutscene:GetOutputs Cutscene:GetStoryInfoConfig Cutscene:GetPlayableDirector
CreateRoleEffect:AddNewJobInfo CreateRoleEffect:PlayLoadingAnimation CreateRoleEffect:PlayCreateAnimation
CreateRoleEffect:PlaySelectAnimation CreateRoleEffect:SetActiveModelRotate CreateRoleEffect:PlayResetAnimation
CreateRoleEffect:GetLastSelectSceneObject CachedFakeBehavior:SetSpeed CachedFakeBehavior:SetPosition
CachedFakeBehavior:SetMoveTarget CachedFakeBehavior:GetPosition CachedFakeBehavior:GetPositionX
CachedFakeBehavior:GetPositionY CachedFakeBehavior:GetPositionZ CachedFakeBehavior:GetForward
CachedFakeBehavior:GetHeight CachedFakeBehavior:GetRadius CachedFakeBehavior:uid
CachedFakeBehavior:cachedCapsuleCollider Trigger:AddListener Trigger:SetPos Trigger:SetScale Trigger:SetRotation
Trigger:triggerId EntityBehavior.SetHurtHightlightCompletedCallback EntityBehavior.SetDissolveCompletedCallback
EntityBehavior.SetHidingFadeoutCompletedCallback EntityBehavior.SetFlashingFadeoutCompletedCallback
EntityBehavior.SetDefaultHurtHighlightMaterial EntityBehavior.SetDefaultDissolveMaterial
EntityBehavior.SetDefaultFrostMaterial EntityBehavior.SetDefaultHidingMaterial
EntityBehavior.SetDefaultFixedLightingMaterial EntityBehavior.SetDefaultFlashMaterial
EntityBehavior:CacheBornMaterial EntityBehavior:CanUseSkill EntityBehavior:ChangeColor
EntityBehavior:ChangeFixedLighting EntityBehavior:ChangeFlashMat EntityBehavior:ChangeHiding
EntityBehavior:ChangeWeaponHiding EntityBehavior:DelState EntityBehavior:Dissolve EntityBehavior:FlashFadeOut
EntityBehavior:Frost EntityBehavior:GetAngle EntityBehavior:GetGuardAfterSkillTime EntityBehavior:GetMoveSpeed
EntityBehavior:GetRadius EntityBehavior:GetStateMachineParam EntityBehavior:HidingFadeOut
EntityBehavior:HurtHighlight EntityBehavior:IsInSkillUnbreak EntityBehavior:IsNavmeshAgentStopped
EntityBehavior:IsSkillUnbreakable EntityBehavior:IsStateDazed EntityBehavior:IsStateFear
EntityBehavior:IsStateFreeze EntityBehavior:IsStateHit EntityBehavior:IsStateLink EntityBehavior:IsStatePull
EntityBehavior:IsStateSkilling EntityBehavior:ResetToBornMaterials EntityBehavior:ResumeAnimator
EntityBehavior:SendState EntityBehavior:SetBonePhysicsEnabled EntityBehavior:SetCapsuleColliderRadiu
EntityBehavior:SetGuardAfterSkill EntityBehavior:SetNavmeshAgentStopped EntityBehavior:SetState
EntityBehavior:SetTurnSpeed EntityBehavior:TurnTowardAngleByTurnSpeed EntityBehavior:UnCacheBornMaterial
EntityBehavior:UnmountSubPart EntityBehavior:UpdateMoveGroundSyncInfo FabaoEffect:m_targetTR
FabaoEffect:m_highTarget FabaoEffect:m_lastPos FabaoEffect:m_offset FabaoEffect:m_radiu FabaoEffect:m_speed
FabaoEffect:m_isStop FabaoEffect:m_trails FabaoEffect:m_lastClearTrail
)";

// A property such as FollowTarget:m_target counts when it can be read. The checker does not look
// for setters, so being listed says nothing about whether a script may assign the member. It
// indexes __methods and __getters normally, not raw, so a name that either table passes on through
// a metatable of its own counts as well.
constexpr const char* kUserInterface = R"(
EmojiText:AddPenetrateBtnAction EmojiText:CheckEmojiCrossLine EmojiText:ClearPenetrateBtnAction
EmojiText:GetPixelsPerUnit EmojiText:GetPreferredWidth EmojiText:OnPointerClick EmojiText:PreprocessEmojiMatchEval
EmojiText:RemovePenetrateBtnAction EmojiText:SetFixedAddedSize EmojiText:SetVerticesDirty EmojiText:onHrefClick
EmojiText:preferredHeight EmojiText:preferredWidth EmojiText:text KeywordFilter.Clear KeywordFilter.LoadString
KeywordFilter.searchKeyword LongScrollRect:AddGoCreater LongScrollRect:ClearCells LongScrollRect:ClearGoCreater
LongScrollRect:DestroyTemplateSource LongScrollRect:GetItemAtIndex LongScrollRect:HideFlag
LongScrollRect:ItemTypeEnd LongScrollRect:ItemTypeStart LongScrollRect:RefillCells
LongScrollRect:RefillCellsFromEnd LongScrollRect:RefreshCells LongScrollRect:ResetItemSource
LongScrollRect:SetPoolName LongScrollRect:SetTemplateName LongScrollRect:SetTemplateSource
LongScrollRect:SetTotalCount LongScrollRect:SrollToCell LongScrollRect:StopMovement
LongScrollRect:StopScrollToCell LongScrollRect:horizontalNormalizedPosition LongScrollRect:itemSource
LongScrollRect:normalizedPosition LongScrollRect:onValueChanged LongScrollRect:reverseDirection
LongScrollRect:rubberScale LongScrollRect:velocity LongScrollRect:verticalNormalizedPosition
LoopScrollRect:AddListener LoopScrollRect:AddListener2 LoopScrollRect:ClearCells LoopScrollRect:GetItemTypeEnd
LoopScrollRect:GetItemTypeStart LoopScrollRect:RefillCells LoopScrollRect:ReflectInit LoopScrollRect:ReturnPool
LoopScrollRect:SetObjectSource LoopScrollRect:SetTemplatePath LoopScrollRect:SetTotalCount
LoopScrollRect:SrollToCell LoopScrollRect:StopMovement LoopScrollRect:StopScrollToCell
LoopScrollRect:horizontalNormalizedPosition LoopScrollRect:lineFreeCount LoopScrollRect:lineMaxCount
LoopScrollRect:m_UseActiveFirst LoopScrollRect:normalizedPosition LoopScrollRect:velocity
LoopScrollRect:verticalNormalizedPosition UITabbar:AddButton UITabbar:AddCheckListener UITabbar:AddListener
UITabbar:GetButton UITabbar:GetButtonCount UITabbar:GetContent UITabbar:GetCurIndex UITabbar:Init
UITabbar:RemoveAllListener UITabbar:ResetPosition UITabbar:SetCellSize UITabbar:SetIconNames
UITabbar:SetIconSprite UITabbar:SetStart UITabbar:SetTextColors UITabbar:SetTextName UITabbar:ShowTab
UITabbar:selectImgs UITabbar:vecTextSelectOffset UIEventListener:parentSR UIEventListener:OnPointerClick
UIEventListener:OnPointerDown UIEventListener:OnPointerEnter UIEventListener:OnPointerExit
UIEventListener:OnPointerUp UIEventListener:OnBeginDrag UIEventListener:OnDrag UIEventListener:OnEndDrag
UIEventListener:OnScroll UIGuideMask:SetGuideRT UIGuideMask:SetGuideRTNoMask UIGuideMask:DoUpdate
UIGuideMask:IsRaycastLocationValid GuideMask:SetTarget GuideMask:UpdateTarget FollowTarget:BeginFllow
FollowTarget:StopFllow FollowTarget:NewUpdate FollowTarget:IsInScreenRect FollowTarget:ResetComponent
FollowTarget:SetFixPosY FollowTarget:SetEntityBehavior FollowTarget:SetDeActiveOnStop
CopyMgRuneTowerFollow:NewUpdate UIEffect:MapSortingOrderToRange UIEffect:AddSortingOrder UIEffect:SetSortingOrder
UIEffect:SetPsrSortingOrder UIEffect:MaterialPropsSetFloat UIEffect:ClearTrailRenderer UIEffect:FlyParticleToPos
UIEffect:GetPsrArray UIEffect:GetRimSortingComponentAry UIEffect:GetMeshRendererAry FollowTarget:m_mainCamera
FollowTarget:m_uiCamera FollowTarget:m_target FollowTarget:m_fixPosY FollowTarget:m_show
FollowTarget:m_lastInScreenRect FollowTarget:m_entityBehavior FollowTarget:m_fakeBehavior
FollowTarget:m_deActiveOnStop FollowTarget:m_OnNewUpdate CopyMgRuneTowerFollow:mainCamera
CopyMgRuneTowerFollow:uiCamera CopyMgRuneTowerFollow:follower CopyMgRuneTowerFollow:target
CopyMgRuneTowerFollow:fixPos CopyMgRuneTowerFollow:width CopyMgRuneTowerFollow:height
CopyMgRuneTowerFollow:lastTargetPos
)";

// Owners here are often nested. The name is the last word and the owner what stands before the
// final separator, so Engine.BloomModel.Settings is the static Settings of the table
// Engine.BloomModel, and Engine.BloomModel:enabled is a member of its instances. Class tables are
// reached by the full path, but instance metatables are filed under the class name alone, so for
// the second entry the checker looks for BloomModel.
constexpr const char* kRendering = R"(
Engine.PostProcessProfile:bloom Engine.PostProcessProfile:colorGrading Engine.PostProcessProfile:radialBlur
Engine.PostProcessProfile:waterWave Engine.BloomModel:enabled Engine.BloomModel:m_IsOverride
Engine.BloomModel:IsOverride Engine.BloomModel:settings Engine.BloomModel:Reset Engine.BloomModel.Settings
Engine.RadialBlurModel:enabled Engine.RadialBlurModel:settings Engine.RadialBlurModel.Settings
Engine.WaterWaveModel:enabled Engine.WaterWaveModel:settings Engine.ColorGradingModel:settings
Engine.BloomSettings:intensity Engine.BloomSettings:threshold Engine.BloomSettings:softKnee
Engine.RadialBlurSettings:sampleDistance Engine.RadialBlurSettings:strength Engine.WaterWaveSettings:waterWaveDistance
Engine.WaterWaveSettings:waterWaveSpeed Engine.WaterWaveSettings:waterWaveStrength
Engine.ColorGradingSettings:tonemapper Engine.ColorGradingSettings:basic Engine.ColorGradingBasicSettings:saturation
GAME_SETTING.CheckDeviceAndAdjestSetting GAME_SETTING.EnableRobotEnergyOpimize
GAME_SETTING.GetMainCameraCullingMask GAME_SETTING.GetUICameraCullingMask GAME_SETTING.OnGraphicSettingChange
GAME_SETTING.OnSceneCameraReady GAME_SETTING.ResetMainCameraCullingMask GAME_SETTING.ResetUICameraCullingMask
GAME_SETTING.Restart GAME_SETTING.SetMainCameraCullingMask GAME_SETTING.SetScreenOptForUI
GAME_SETTING.SetScreenOptLevel GAME_SETTING.SetSreenBrightness GAME_SETTING.SetUICameraCullingMask
GAME_SETTING.UpdateRenderSettingQuality CoinEffect:Play CoinEffect:Reset CoinEffect:OnEnd
CoinEffect:InitCoinCopyFllow CoinEffect:InitWorldBossFllow CoinEffect:OnCoinCopyFllow CoinEffect:OnWorldBossFllow
UIModelEffect:Open UIModelEffect:Close UIModelEffect:mainLightRotation UIModelEffect:shadowColor
CoinEffect:m_targetTR CoinEffect:m_speed CoinEffect:m_isStop CoinEffect:m_moveDir CoinEffect:m_keepFlyTs
CoinEffect:m_fRefMoveDist CoinEffect:m_realFactor CoinEffect:m_followType CoinEffect:m_isDebug
CoinEffect:m_beginTs CoinEffect:m_hitCB
)";

// AudioManager's calls are statics apart from LoadGlobalBanks, while GameSdkManager's need an
// instance. The members are looked up and not called, so listing QuitkApp or Logout here does not
// quit the client or log it out.
constexpr const char* kPlatform = R"(
AudioManager.GetCPUAndMem AudioManager.IsEventPlaying AudioManager.LoadBank AudioManager.PlayMusic
AudioManager.PlaySnapshot AudioManager.PlaySound2D AudioManager.PlaySound3D AudioManager.PlaySoundUI
AudioManager.SetCurrentMusicParameter AudioManager.SetMusicMute AudioManager.SetMusicVolume AudioManager.SetMute
AudioManager.SetSoundMute AudioManager.SetSoundVolume AudioManager.SetVolume AudioManager.StopAllEvents
AudioManager.StopCurrentMusic AudioManager.StopCurrentSnapshot AudioManager.StopEvent AudioManager.UnloadBank
AudioManager.UnloadBankCoroutine AudioManager:LoadGlobalBanks GameSdkManager:API GameSdkManager:BuildValue
GameSdkManager:BuyItemLog GameSdkManager:CheckPhotosAlbumPermission GameSdkManager:CheckPhotosAlbumPermissionOnly
GameSdkManager:CheckRecorderPermission GameSdkManager:Chong GameSdkManager:Clear GameSdkManager:ConnectChannel
GameSdkManager:CopyMsgToClipboard GameSdkManager:CreateRoleLog GameSdkManager:DisconnectChannel
GameSdkManager:EnterSceneLog GameSdkManager:ExitSdk GameSdkManager:FetchCsInfo GameSdkManager:FetchHistoryMessage
GameSdkManager:FetchVerifyStatus GameSdkManager:GetChannelParameter1 GameSdkManager:GetChannelParameter2
GameSdkManager:GetCheckChongLev GameSdkManager:GetCheckDes GameSdkManager:GetClipboardMsg
GameSdkManager:GetCurrencyStr GameSdkManager:GetDeviceTotalMemory GameSdkManager:GetFileInfo
GameSdkManager:GetFringeHeight GameSdkManager:GetGameChannelId GameSdkManager:GetHistoryMsg
GameSdkManager:GetKfInfo GameSdkManager:GetProcessMemory GameSdkManager:GetRealNameInfo
GameSdkManager:GetRobotFaqConf GameSdkManager:GetRobotKfInfo GameSdkManager:GetRobotNavConf
GameSdkManager:GetRobotTransformConf GameSdkManager:GetSdkCheckStatus GameSdkManager:GetSreenBrightness
GameSdkManager:GetVipChannelStatus GameSdkManager:HasChannelCenterFuc GameSdkManager:HasExitDialogFuc
GameSdkManager:HasLogoutFuc GameSdkManager:InitSDK GameSdkManager:InstallSdk GameSdkManager:Logout
GameSdkManager:LoinSdk GameSdkManager:NotifySKDCheckCallback GameSdkManager:OnChongServerCheckFinish
GameSdkManager:OnDismissPubChatView GameSdkManager:OnDismissVipChatView GameSdkManager:OnLoginVerifyed
GameSdkManager:OnServerCheckFinish GameSdkManager:OnShowPubChatView GameSdkManager:OnShowVipChatView
GameSdkManager:OpenUrl GameSdkManager:Query GameSdkManager:QuitkApp GameSdkManager:RegisterGetRealNameInfoListener
GameSdkManager:RegisterKfConnectionStatus GameSdkManager:RegisterLogoutListener GameSdkManager:RegisterPubChannel
GameSdkManager:RegisterRobotMsgCallback GameSdkManager:RegisterSdkEitSuccListener
GameSdkManager:RegisterShowGameExitListener GameSdkManager:RegisterVipChannel GameSdkManager:ResetAccessToken
GameSdkManager:RestartApp GameSdkManager:RoleLvUpgradeLog GameSdkManager:ScanFile
GameSdkManager:SdkHasControlCheckStatusFunct GameSdkManager:SendImage GameSdkManager:SendLog
GameSdkManager:SendLogRecentDay GameSdkManager:SendLogUntilDay GameSdkManager:SendLogWithPath
GameSdkManager:SendQualityReview GameSdkManager:SendShowVideo GameSdkManager:SendText
GameSdkManager:SetAccessToken GameSdkManager:SetLogger GameSdkManager:SetSreenBrightness GameSdkManager:ShowCafe
GameSdkManager:ShowChannelCenter GameSdkManager:ShowExitDialog GameSdkManager:ShowFeedback
GameSdkManager:UnregisterPubChannel GameSdkManager:UnregisterRobotMsgCallback GameSdkManager:UnregisterVipChannel
GameSdkManager:UpdateVerifyStatus GameSdkManager:UpdateVipChannelStatus
)";

// A list takes part in the per-subsystem test by having a row here; a new string without one would
// be read by nothing. kMembers has no row because a test of its own reads it. Repeated entries do
// no harm, as the checker looks at each by itself and counts nothing.
const struct {
  const char* subsystem;
  // Pasted into a Lua long string between double square brackets, so the text must not contain a
  // closing pair itself. Quotes and backslashes would need no escaping.
  const char* members;
} kSubsystems[] = {{"application core", kApplicationCore},
                   {"resources and updates", kResources},
                   {"network", kNetwork},
                   {"script host and script API", kScriptHost},
                   {"entities, cameras, effects and cutscenes", kEntities},
                   {"UI toolkit", kUserInterface},
                   {"rendering and scene effects", kRendering},
                   {"platform services", kPlatform}

};

// Answers the members of kMembers that scripts cannot reach, one per line. The instance metatables are
// found through the debug library, since scripts are shown only a class name.
constexpr const char* kCheck = R"(
local instance = {}
for _, list in pairs(debug.getregistry()) do
  if type(list) == "table" then
    for _, mt in pairs(list) do
      if type(mt) == "table" and rawget(mt, "__methods") and rawget(mt, "__name") then
        instance[mt.__name] = mt
      end
    end
  end
end
local function class(path)
  local at = _G
  for part in path:gmatch("[^.]+") do
    if type(at) ~= "table" then return nil end
    local ok, value = pcall(function() return at[part] end)
    at = ok and value or nil
  end
  return at
end
local function static(table, name)
  if rawget(table, name) ~= nil then return true end
  local mt = debug.getmetatable(table)
  local index = mt and mt.__index
  if type(index) ~= "function" then return false end
  local _, getters = debug.getupvalue(index, 1)
  return type(getters) == "table" and getters[name] ~= nil
end
local missing = {}
for entry in members:gmatch("%S+") do
  local owner, kind, name = entry:match("^(.-)([.:])([%w_]+)$")
  local table = class(owner)
  local found
  if kind == "." then
    found = type(table) == "table" and static(table, name)
  else
    local mt = instance[owner:match("[^.]+$")]
    found = mt ~= nil and (mt.__methods[name] ~= nil or mt.__getters[name] ~= nil) and
            not (type(table) == "table" and rawget(table, name) ~= nil)
  end
  if not found then missing[#missing + 1] = entry end
end
return table.concat(missing, "\n")
)";

// A class's instances' metatable is made when its first instance is pushed; the check reads every class's,
// so it has them all made first.
bool Booted(TestClient& client) {
  // The checks run against the globals of started scripts. A client that has not got that far
  // within 200 steps gives false, and the callers' ASSERT_TRUE ends the test there instead of
  // letting later Lua calls fail for an unrelated reason.
  if (!client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200)) return false;
  script::Machine* machine = script::LuaManager::Instance().GetEnv();
  if (!machine) return false;
  // Goes through the classes of the binding lists and has the machine build the instance metatable
  // of each. Without this the registry would lack the metatables of classes that no script has yet
  // received an object of, and with a Main.lua that merely prints, their colon entries would be
  // reported as missing although they are bound.
  for (const script::BindingList* list : script::BindingList::all())
    for (script::BindingList::Make make : list->classes()) machine->InstallInstances(*make()->type);
  return true;
}

// Joins the files directly under logs into one string; folders inside it are not entered.
// directory_iterator gives no fixed order, so a caller can look for text within one record but
// cannot conclude anything from which record comes first.
std::string LogText(const fs::path& data) {
  std::string text;
  // A missing folder counts as an empty log, where directory_iterator would throw. An empty result
  // also satisfies a check that some text is absent, so such a check needs another one beside it
  // that finds something in the same log, as the logger's test has.
  if (!fs::exists(data / "logs")) return text;
  for (const auto& file : fs::directory_iterator(data / "logs")) {
    // Binary mode keeps the line ends as they were written. The logger's test looks for a record
    // ending in \r\n, and a text-mode read on Windows would fold that pair into a single \n and
    // miss it.
    std::ifstream in(file.path(), std::ios::binary);
    std::stringstream read;
    // Copies the whole file at once. An empty file inserts no characters and sets the stream's
    // fail bit, but str() still answers an empty string, so such a file adds nothing.
    read << in.rdbuf();
    text += read.str();
  }
  return text;
}

// One booted client serves the eight lists, since a pass leaves behind just the two globals
// members and unreachable, which the next pass overwrites. Main.lua defines nothing, so the
// members found come from the client and not from a script.
TEST(ScriptSurfaceInProgram, EveryScriptFacingMemberOfEachSubsystemIsReachable) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  for (const auto& subsystem : kSubsystems) {
    // A global, because each client.Lua call is a chunk of its own and a local would be gone when
    // the checker runs in the next call. The line breaks of the list stay in the string and are
    // skipped by the %S+ match.
    ASSERT_EQ(client.Lua(std::string("members = [[") + subsystem.members + "]]"), "");
    // kCheck ends in a return, so it is wrapped in a function and called on the spot to bring its
    // answer into a global. It first gathers the instance metatables: from the tables held
    // directly in the registry it takes the values that carry both __methods and __name. Bindings
    // that kept them deeper, or without either field, would have their colon entries reported as
    // missing. An error in the checker itself comes back as text and stops the test here, before a
    // previous answer could be read.
    ASSERT_EQ(client.Lua(std::string("unreachable = (function() ") + kCheck + " end)()"), "");
    // The missing names are the assert's message, which client.Lua answers as the error text, so a
    // failure shows them itself. The doubled backslash reaches Lua as \n and puts the first name
    // on a fresh line. EXPECT lets the loop go on after a gap, so one run reports on the remaining
    // subsystems too.
    EXPECT_EQ(client.Lua("assert(unreachable == '', '\\n' .. unreachable)"), "") << subsystem.subsystem;
  }
}

// Checks kMembers in a client of its own, so a gap here leaves the subsystem test's result alone.
// The order of the steps matters: the boot with its metatables, then the list, then the checker
// that reads both, then the verdict.
TEST(ScriptSurfaceInProgram, EveryListedMemberIsReachableAsStaticOrInstanceMember) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  // The checker splits an entry with a pattern anchored at both ends: UIBinding:nodes gives
  // UIBinding, a colon and nodes. An entry without a separator does not match, leaves the owner
  // nil and makes the checker raise, so a slip in the list is not passed over.
  ASSERT_EQ(client.Lua(std::string("members = [[") + kMembers + "]]"), "");
  // For a dotted entry the checker walks the owner's path from _G and reads each step under pcall,
  // because a table such as Engine raises for a member it does not have; a failed step becomes nil
  // and the entry is reported. The name passes if it is a raw field of the class table. Otherwise
  // the checker opens the __index function of the table's metatable and takes its first upvalue as
  // the getters, so the binding has to keep them in that position for class-wide properties to be
  // found.
  ASSERT_EQ(client.Lua(std::string("unreachable = (function() ") + kCheck + " end)()"), "");
  EXPECT_EQ(client.Lua("assert(unreachable == '', '\\n' .. unreachable)"), "");
  // A class that holds no state can still be made, as the scripts of other classes do.
  EXPECT_EQ(client.Lua("assert(type(CommonTool()) == 'userdata')"), "");
}

// What the tolerant members answer for nil, for a destroyed object and for an absent name: each call runs
// the member's own branch, and none raises.
TEST(ScriptSurfaceInProgram, TolerantMembersAnswerForMissingAndDestroyedArguments) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  // The names are globals so that the chunks built below can use them. dead and goneEntity stay in
  // their variables after the objects are gone, which is how a script comes to pass a destroyed
  // object. DestroyImmediate makes them gone within this chunk, and goneEntity goes with the scene
  // object that carries it. dead has a parent too, so detaching it would have something to act on,
  // and live keeps its parent until the check after the loop.
  ASSERT_EQ(client.Lua(R"(
    live = Engine.SceneObject("live")
    parent = Engine.SceneObject("parent")
    live.transform:SetParent(parent.transform)
    dead = Engine.SceneObject("dead")
    deadParent = Engine.SceneObject("deadParent")
    dead.transform:SetParent(deadParent.transform)
    entity = Engine.SceneObject("entity"):AddComponent(EntityBehavior)
    entity:InitAllComponent()
    goneEntity = Engine.SceneObject("gone"):AddComponent(EntityBehavior)
    Engine.Object.DestroyImmediate(dead)
    Engine.Object.DestroyImmediate(goneEntity.sceneObject)
  )"),
            "");
  // An answer may itself be a call, which states an equivalence: StateCollect(1, nil) has to give
  // what StateCollect(1, '') gives, whatever that is. MD5Bytes tells the two arguments apart, with
  // '' for nil and a 32-digit hash for an empty string. GetEntitySquereDistance answers one fixed
  // huge number when an entity is nil or destroyed, and 0 for an entity against itself; the
  // comparison is a plain ==, so the literal has to be exact.
  const struct {
    const char* call;     // evaluated as one expression
    const char* answers;  // a Lua expression the result must equal
  } cases[] = {
      {"CommonTool.DetachFromParent(nil)", "nil"},
      {"CommonTool.DetachFromParent(dead)", "nil"},
      {"CommonTool.GetEntitySquereDistance(nil, entity)", "3.4028234663852886e38"},
      {"CommonTool.GetEntitySquereDistance(entity, goneEntity)", "3.4028234663852886e38"},
      {"CommonTool.GetEntitySquereDistance(entity, entity)", "0"},
      {"CommonTool.ChangeGoColor(nil, 1, 0, 0)", "nil"},
      {"CommonTool.ChangeGoColor(dead, 1, 0, 0)", "nil"},
      {"CommonTool.AddRigidBodyForTrigger(nil)", "nil"},
      {"CommonTool.AddRigidBodyForTrigger(dead)", "nil"},
      {"CommonTool.PlayAnimation(live, nil, 0.1, 0, 0)", "nil"},
      {"CommonTool.PlayAnimatioInChildrens(live, nil, 0.1, 0, 0)", "nil"},
      {"CommonTool.PlayAnimationNcf(live, nil)", "nil"},
      {"FileUtil.MD5Bytes(nil)", "''"},
      {"FileUtil.MD5Bytes('')", "'d41d8cd98f00b204e9800998ecf8427e'"},
      {"GameSdkManager.Instance:RegisterApiListener(nil, function() end)", "nil"},
      {"UIBinding.IsDestroyed(dead)", "true"},
      {"UIBinding.BindingNode(dead)", "nil"},
      {"entity:StateCollect(1, nil)", "entity:StateCollect(1, '')"},
      {"entity:StateDazed(nil)", "entity:StateDazed('')"},
      {"entity:PlayAnimation(nil)", "false"},
  };
  // Each row becomes a chunk of two lines, for instance local got = UIBinding.IsDestroyed(dead)
  // followed by assert(got == true, ...). Assigning to a local turns a call that returns nothing
  // into nil, so nil in the table covers both. A call that raises fails as well, because its error
  // text comes back in place of the empty string. The rows run from top to bottom on the same
  // objects.
  for (const auto& c : cases)
    EXPECT_EQ(client.Lua(std::string("local got = ") + c.call + "\nassert(got == " + c.answers +
                         ", 'answered ' .. tostring(got))"),
              "")
        << c.call;
  // The live object was detached; the destroyed one was left alone without a word.
  EXPECT_EQ(client.Lua("CommonTool.DetachFromParent(live) assert(live.transform.parent == nil)"), "");
  // The nil and destroyed rows show just that the call answers nil; here it does its work. The
  // chunk would raise if live had received no Rigidbody, or one that is not kinematic.
  EXPECT_EQ(client.Lua("CommonTool.AddRigidBodyForTrigger(live) "
                       "assert(live:GetComponent(Engine.Rigidbody).isKinematic)"),
            "");
  // Lets a frame pass before the log is read, so the check does not rest on a record reaching its
  // file within the call that logged it.
  client.Step();
  // Comes from a row that plays an animation with a nil name: the script is answered nil, and the
  // log is where the mistake shows. Other records may surround it, so it is sought as a part of
  // the text.
  EXPECT_THAT(LogText(client.data()),
              testing::HasSubstr("[CommonTool](PlayAnimation) animation name null!!"));
  // Where no tolerance is granted, a destroyed object is still refused before the member runs.
  EXPECT_THAT(client.Lua("CommonTool.SetParent(dead, parent)"), testing::HasSubstr("has been destroyed"));
  // The same destroyed object went through DetachFromParent and ChangeGoColor above without an
  // error, so tolerance is granted member by member and does not depend on the object.
  EXPECT_THAT(client.Lua("CommonTool.GetTerrainTag(dead)"), testing::HasSubstr("has been destroyed"));
  // The same holds for nil: MD5Bytes(nil) answers '' above, while ParseMD5Bytes(nil) is refused
  // with Lua's usual wording for a bad argument.
  EXPECT_THAT(client.Lua("FileUtil.ParseMD5Bytes(nil)"), testing::HasSubstr("bad argument #1"));
}

// A typed argument takes what its member can use: a tween is neither a routine nor something to wait for.
TEST(ScriptSurfaceInProgram, TypedArgumentsRefuseOtherSharedThings) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  ASSERT_EQ(client.Lua("runner = Engine.SceneObject('runner'):AddComponent(CoroutineRunner)"), "");
  // The tween reaches the member as a bound object, much as a request or a routine would, so
  // accepting whatever is an object would let it through. The refusal lists the kinds that are
  // taken and ends with the type that came. Since nil is among those kinds, a tween must not be
  // quietly turned into nil either.
  EXPECT_THAT(client.Lua(R"(
    local tween = Engine.Tween.Move(Engine.SceneObject("moved").transform, Engine.Vector3(1, 0, 0), 1)
    runner:YieldAndCallback(tween, function() ran = true end)
  )"),
              testing::HasSubstr("nil, seconds, a request or a routine expected, got Tween"));
  // The callback would set the global ran, so nil here shows that the refused call did not run it.
  EXPECT_EQ(client.Lua("assert(ran == nil)"), "");
  // The counterpart of the refusal: a plain number is taken as seconds, so the runner itself works
  // and the error above was about the tween.
  ASSERT_EQ(client.Lua("runner:YieldAndCallback(0.01, function() waited = true end)"), "");
  // While the global is still nil, assert(waited) raises and the text is not empty, which keeps
  // the stepping going; once the callback has set it, the text is empty and the condition holds.
  // The limit of 20 steps makes a callback that does not come fail the test instead of hanging it.
  EXPECT_TRUE(client.StepUntil([&] { return client.Lua("assert(waited)").empty(); }, 20));
}

// A script's mistake reads as what it is, at the script's own file and line, never at the binding's: a class
// or member that does not exist is named, and a nil passed where a class was meant names the global that the
// line misspelt.
TEST(ScriptSurfaceInProgram, MistakesAreNamedAtTheCallersLine) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}, {"lua/Logic/Typos.lua", R"(local Typos = {}
function Typos.member() return Engine.Camra end
function Typos.class() Engine.SceneObject("typo"):AddComponent(UIBindng) end
function Typos.global() return TimerManagr.Instance end
function Typos.argument() local v = Engine.Vector3('a', 0, 0) return v end
function Typos.readOnly() ConfigManager.DesignWidth = 5 end
function Typos.list() CommonTool.NODE_ID_TO_NODE_NAME[99] = "Bip" end
function Typos.builder() Logger.ms_sbTmp0 = nil end
return Typos
)"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  // In the argument row the script stores the vector in a local before returning it. Returning the
  // call directly would make it a tail call, which drops the calling function's frame, and the
  // line of the mistake could not be named. The member and global rows return index expressions,
  // which are no tail calls, and can stay as they are. The list row expects 1 to 17 because the
  // list has 17 entries counted from 1.
  const struct {
    // The name of a function in the Typos module. It is pasted into the chunk after a dot and is
    // also the label of a failure.
    const char* mistake;
    const char* message;
  } cases[] = {
      {"member", "Logic/Typos.lua:2: Engine has no class or member 'Camra'"},
      {"class",
       "Logic/Typos.lua:3: SceneObject.AddComponent: argument #1 is nil where a class or string was "
       "expected: "
       "there is no global 'UIBindng'"},
      {"global", "Logic/Typos.lua:4: attempt to index global 'TimerManagr' (a nil value)"},
      {"argument", "Logic/Typos.lua:5: bad argument #1 to 'Vector3()' (number expected, got string)"},
      {"readOnly", "Logic/Typos.lua:6: ConfigManager.DesignWidth is read-only"},
      {"list", "Logic/Typos.lua:7: list: index 99 is outside 1 to 17"},
      {"builder", "Logic/Typos.lua:8: bad value for 'Logger.ms_sbTmp0' (TextBuilder expected, got nil)"},
  };
  for (const auto& c : cases) {
    // require loads the module for the first row and hands out the stored one afterwards. The
    // function itself goes to pcall, so the error rises inside Typos.lua and not in this chunk.
    // error(message, 0) raises it again without adding a position, so client.Lua brings back the
    // original wording. Should a function not raise, the assert supplies 'no error', and the first
    // expectation below fails on that.
    const std::string message = client.Lua(std::string("local ok, message = pcall(require('Logic.Typos').") +
                                           c.mistake + ") assert(not ok, 'no error') error(message, 0)");
    EXPECT_THAT(message, testing::HasSubstr(c.message)) << c.mistake;
    // A position inside the binding's own sources would carry this word in its path. The search is
    // case-sensitive and for the correct spelling, so the misspelt UIBindng quoted in the class
    // row does not set it off.
    EXPECT_THAT(message, testing::Not(testing::HasSubstr("binding"))) << c.mistake;
  }
}

// The logger's class-wide fields as scripts see them. The scratch builder is the scripts' own: the logger
// joins every record in a builder of its own, since any thread may log. The trace file stays unchosen, as
// only desktop players keep one, and a path that a script writes there is never written to.
TEST(ScriptSurfaceInProgram, TheLoggersScratchBuilderAndTraceFile) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  // Reads of ms_sbTmp0 give one and the same object, so ab and c add up to abc, and logging jo and
  // ined before the check leaves it alone. ENABLE_NORMAL is switched on first so that the Log call
  // leaves a record to look for. After fresh is assigned the field reads z, and so does scratch,
  // which was fetched before: a reference that a script keeps follows the assignment. The path
  // given to m_luaFile is stored and read back, though no trace follows from it.
  EXPECT_EQ(client.Lua(R"(
    local scratch = Logger.ms_sbTmp0
    assert(rawequal(scratch, Logger.ms_sbTmp0) and scratch.Length == 0 and scratch.Capacity >= 512)
    scratch:Append("ab")
    Logger.ms_sbTmp0:Append("c")
    Logger.ENABLE_NORMAL = true
    Logger.Log({"jo", "ined"})
    assert(Logger.ms_sbTmp0:ToString() == "abc", Logger.ms_sbTmp0:ToString())
    local fresh = TextBuilder()
    fresh:Append("z")
    Logger.ms_sbTmp0 = fresh
    assert(Logger.ms_sbTmp0:ToString() == "z" and scratch:ToString() == "z")
    Logger.ms_sbTmp0:Clear()
    assert(Logger.ms_sbTmp0.Length == 0)
    assert(Logger.m_luaFile == nil)
    Logger.LogLuaTrace("traced")
    assert(Logger.m_luaFile == nil)
    Logger.m_luaFile = "trace.log"
    Logger.LogLuaTrace("traced")
    assert(Logger.m_luaFile == "trace.log")
  )"),
            "");
  // A frame passes before the files are read. Without it the absence check below would prove less,
  // as a record still on its way to the file would not be seen.
  client.Step();
  // The two pieces stand with nothing between them. The bracket closes what precedes the message
  // and \r\n ends the record, so joined is the whole message; leftovers such as abc from the
  // scratch builder would fall between these bounds and break the match.
  EXPECT_THAT(LogText(client.data()), testing::HasSubstr("]joined\r\n"));
  // LogLuaTrace was called once with no file chosen and once with a path, and neither call may
  // fall back to the ordinary log. The match above shows that the log was found and has content,
  // so this absence is not that of an empty string.
  EXPECT_THAT(LogText(client.data()), testing::Not(testing::HasSubstr("traced")));
  // The relative path resolves against the working directory of the test process, where the file
  // would turn up if the second trace had been written. It must not be there beforehand for
  // another reason.
  EXPECT_FALSE(fs::exists("trace.log"));
}

// A component has no name apart from its scene object's: reading it gives the object's, writing renames it.
TEST(ScriptSurfaceInProgram, AComponentsNameIsItsSceneObjectsName) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  // Both directions are covered: the component reads btnOk, the name its scene object was made
  // with, and after txtTitle is written through the component the object itself reads txtTitle. A
  // name that was merely copied when the component was added would pass the first assert and fail
  // the last.
  EXPECT_EQ(client.Lua(R"(
    local object = Engine.SceneObject("btnOk")
    local binding = object:AddComponent(UIBinding)
    assert(binding.name == "btnOk")
    binding.name = "txtTitle"
    assert(object.name == "txtTitle")
  )"),
            "");
}

}  // namespace
}  // namespace ormo::app
