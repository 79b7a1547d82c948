// The script surface as the game's scripts meet it in a running client: every member listed below is there,
// as a static on its class table or as a member of its instances, and the members that take a missing or
// destroyed object, or an absent name, answer what they promise instead of refusing the call.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/device/application.h"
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

bool Booted(TestClient& client) {
  return client.StepUntil([] { return engine::Application::scriptsStarted(); }, 200);
}

std::string LogText(const fs::path& data) {
  std::string text;
  if (!fs::exists(data / "logs")) return text;
  for (const auto& file : fs::directory_iterator(data / "logs")) {
    std::ifstream in(file.path(), std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    text += read.str();
  }
  return text;
}

TEST(ScriptSurfaceInProgram, EveryListedMemberIsReachableAsStaticOrInstanceMember) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  ASSERT_EQ(client.Lua(std::string("members = [[") + kMembers + "]]"), "");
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
  for (const auto& c : cases)
    EXPECT_EQ(client.Lua(std::string("local got = ") + c.call + "\nassert(got == " + c.answers +
                         ", 'answered ' .. tostring(got))"),
              "")
        << c.call;
  // The live object was detached; the destroyed one was left alone without a word.
  EXPECT_EQ(client.Lua("CommonTool.DetachFromParent(live) assert(live.transform.parent == nil)"), "");
  EXPECT_EQ(client.Lua("CommonTool.AddRigidBodyForTrigger(live) "
                       "assert(live:GetComponent(Engine.Rigidbody).isKinematic)"),
            "");
  client.Step();
  EXPECT_THAT(LogText(client.data()),
              testing::HasSubstr("[CommonTool](PlayAnimation) animation name null!!"));
  // Where no tolerance is granted, a destroyed object is still refused before the member runs.
  EXPECT_THAT(client.Lua("CommonTool.SetParent(dead, parent)"), testing::HasSubstr("has been destroyed"));
  EXPECT_THAT(client.Lua("CommonTool.GetTerrainTag(dead)"), testing::HasSubstr("has been destroyed"));
  EXPECT_THAT(client.Lua("FileUtil.ParseMD5Bytes(nil)"), testing::HasSubstr("bad argument #1"));
}

// A typed argument takes what its member can use: a tween is neither a routine nor something to wait for.
TEST(ScriptSurfaceInProgram, TypedArgumentsRefuseOtherSharedThings) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
  ASSERT_EQ(client.Lua("runner = Engine.SceneObject('runner'):AddComponent(CoroutineRunner)"), "");
  EXPECT_THAT(client.Lua(R"(
    local tween = Engine.Tween.Move(Engine.SceneObject("moved").transform, Engine.Vector3(1, 0, 0), 1)
    runner:YieldAndCallback(tween, function() ran = true end)
  )"),
              testing::HasSubstr("nil, seconds, a request or a routine expected, got Tween"));
  EXPECT_EQ(client.Lua("assert(ran == nil)"), "");
  ASSERT_EQ(client.Lua("runner:YieldAndCallback(0.01, function() waited = true end)"), "");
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
  const struct {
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
    const std::string message = client.Lua(std::string("local ok, message = pcall(require('Logic.Typos').") +
                                           c.mistake + ") assert(not ok, 'no error') error(message, 0)");
    EXPECT_THAT(message, testing::HasSubstr(c.message)) << c.mistake;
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
  client.Step();
  EXPECT_THAT(LogText(client.data()), testing::HasSubstr("]joined\r\n"));
  EXPECT_THAT(LogText(client.data()), testing::Not(testing::HasSubstr("traced")));
  EXPECT_FALSE(fs::exists("trace.log"));
}

// A component has no name apart from its scene object's: reading it gives the object's, writing renames it.
TEST(ScriptSurfaceInProgram, AComponentsNameIsItsSceneObjectsName) {
  TestClient client(FileTree{{"lua/Main.lua", "print('main')"}});
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(Booted(client));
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
