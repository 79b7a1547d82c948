// Every on-device path that the start-up sequence, the script host, the downloader, the voice service and
// the scripts use: the script archive, code-module files, resource lists, splash and login video, the game
// configuration, voice files and a few fixed asset paths. The bundle folders and the bundle-name rule are
// ResPathUtil's; the members of the same name here hand on to it.
//
// Static; nothing to own. Any thread may call: values that are kept are built once from the device roots,
// and the members that test for files only look at the package through the host or at the data folder.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/callback.h"
#include "resources/paths/res_path_util.h"

namespace ormo::resources {

class PathUtil {
 public:
  // The application's package name, as the platform layer learns it; "" when unknown.
  using PackageNameSource = engine::Callback<std::string()>;
  static void SetPackageNameSource(PackageNameSource source);

  static std::string streamAssetPath();
  static std::string persistentDataPath();
  static std::string dataPath();

  static std::string GetMainABName() { return ResPathUtil::GetMainABName(); }
  static std::string GetAllShaderName() { return ResPathUtil::GetAllShaderName(); }
  static std::string GetPreLoadShaderName() { return ResPathUtil::GetPreLoadShaderName(); }
  static std::string GetBaseRawResPath() { return ResPathUtil::GetBaseRawResPath(); }
  static std::string GetUpdateRawResPath() { return ResPathUtil::GetUpdateRawResPath(); }
  static std::string GetMainABBasePath() { return ResPathUtil::GetMainABBasePath(); }
  static std::string GetMainABBasePath2() { return ResPathUtil::GetMainABBasePath2(); }
  static std::string GetMainABUpdatePath() { return ResPathUtil::GetMainABUpdatePath(); }
  static std::string GetMainABTempUpdatePath() { return ResPathUtil::GetMainABTempUpdatePath(); }
  static std::string GetUpdateRootPath() { return ResPathUtil::GetUpdateRootPath(); }
  static std::string GetTempUpdateRootPath() { return ResPathUtil::GetTempUpdateRootPath(); }
  static std::string GetABBasePath() { return ResPathUtil::GetABBasePath(); }
  static std::string GetStreamABBasePath() { return ResPathUtil::GetStreamABBasePath(); }
  static std::string GetABUpdatePath() { return ResPathUtil::GetABUpdatePath(); }
  static std::string GetTempABUpdatePath() { return ResPathUtil::GetTempABUpdatePath(); }
  static std::string GetTempUpdateRootDir() { return ResPathUtil::GetTempUpdateRootDir(); }
  static std::string GetBaseRootPath() { return ResPathUtil::GetBaseRootPath(); }
  static std::string PathToAsName(std::string_view path) { return ResPathUtil::PathToAsName(path); }
  static std::string PathToABName(std::string_view path) { return ResPathUtil::PathToABName(path); }
  static std::string ABNameWithOutHash(std::string_view path) { return ResPathUtil::ABNameWithOutHash(path); }
  static std::string SceneNameToAb(std::string_view sceneName) {
    return ResPathUtil::SceneNameToAb(sceneName);
  }

  static std::string GetDllName() { return "AppModule.bytes"; }
  static std::string GetPluginsDllName() { return "BaseModule.bytes"; }
  static std::string GetSceneNodeJsonPath() { return "Scene/SceneElement/element.asset"; }
  static std::string GetPostProcessProfilePath() {
    return "Scene/Share/PostProcessProfile/OrmoProfile.asset";
  }
  static std::string GetFilterChatPath() { return "Filter/filterChat.txt"; }
  static std::string GetEmojiPath() { return "Emoji/emoji.txt"; }
  static std::string GetFontPath() { return "Font/MicrosoftYaHei.ttf"; }
  static std::string GetFontBoldPath() { return "Font/MicrosoftYaHei_bold.ttf"; }
  static std::string GetSplitAtlasDir() { return "altas/splitatlas/"; }

  // The script archive: the 64-bit build on devices with 8-byte pointers.
  static std::string GetLuaJitName();
  static std::string GetLuaBasePath();
  static std::string GetLuaUpdatePath();
  static std::string GetLuaTempUpdatePath();
  // Loose scripts for development.
  static std::string GetTestLuaPath();

  static std::string GetDLLBasePath();
  static std::string GetDLLUpdatePath();
  static std::string GetDllUpdatePath();
  static std::string GetDllTempUpdatePath();
  static std::string GetPluginsDllBasePath();
  static std::string GetPluginsDllUpdatePath();
  static std::string GetPluginsDllTempUpdatePath();
  // "" while the package name is unknown.
  static std::string GetPluginsDllInfoFilePath();

  static std::string GetResConfigPath();
  static std::string GetResConfigBasePath();
  static std::string GetResConfigUpdatePath();
  static std::string GetResConfigTempUpdatePath();

  static std::string GVoiceFileDir();
  static std::string GetGVoiceFilePath(std::string_view fileId);
  static std::string GetGVoiceRecPath();

  // The first configuration file that exists, chosen once for the life of the roots.
  static std::string GetGameConfigPath();
  // The update copy when versions are honoured and it exists, else the package copy.
  static std::string GetSplashPath();
  static std::string GetRawresLoginVedioPath();
  // `path` is relative to a resource tree and appended as it is.
  static bool IsRawresPathExist(std::string_view path);
  // The update copy of a video when it exists, else the package copy in streaming form.
  static std::string GetVideoAbsPath(std::string_view videoPath);

  static void Describe(auto& type) {
    type.Named("PathUtil");
    type.StaticProperty("streamAssetPath", &PathUtil::streamAssetPath);
    type.StaticProperty("persistentDataPath", &PathUtil::persistentDataPath);
    type.StaticProperty("dataPath", &PathUtil::dataPath);
    type.Static("GetMainABName", &PathUtil::GetMainABName);
    type.Static("GetAllShaderName", &PathUtil::GetAllShaderName);
    type.Static("GetPreLoadShaderName", &PathUtil::GetPreLoadShaderName);
    type.Static("GetBaseRawResPath", &PathUtil::GetBaseRawResPath);
    type.Static("GetUpdateRawResPath", &PathUtil::GetUpdateRawResPath);
    type.Static("GetMainABBasePath", &PathUtil::GetMainABBasePath);
    type.Static("GetMainABBasePath2", &PathUtil::GetMainABBasePath2);
    type.Static("GetMainABUpdatePath", &PathUtil::GetMainABUpdatePath);
    type.Static("GetMainABTempUpdatePath", &PathUtil::GetMainABTempUpdatePath);
    type.Static("GetUpdateRootPath", &PathUtil::GetUpdateRootPath);
    type.Static("GetTempUpdateRootPath", &PathUtil::GetTempUpdateRootPath);
    type.Static("GetABBasePath", &PathUtil::GetABBasePath);
    type.Static("GetStreamABBasePath", &PathUtil::GetStreamABBasePath);
    type.Static("GetABUpdatePath", &PathUtil::GetABUpdatePath);
    type.Static("GetTempABUpdatePath", &PathUtil::GetTempABUpdatePath);
    type.Static("GetTempUpdateRootDir", &PathUtil::GetTempUpdateRootDir);
    type.Static("GetBaseRootPath", &PathUtil::GetBaseRootPath);
    type.Static("PathToAsName", &PathUtil::PathToAsName);
    type.Static("PathToABName", &PathUtil::PathToABName);
    type.Static("ABNameWithOutHash", &PathUtil::ABNameWithOutHash);
    type.Static("SceneNameToAb", &PathUtil::SceneNameToAb);
    type.Static("GetDllName", &PathUtil::GetDllName);
    type.Static("GetPluginsDllName", &PathUtil::GetPluginsDllName);
    type.Static("GetSceneNodeJsonPath", &PathUtil::GetSceneNodeJsonPath);
    type.Static("GetPostProcessProfilePath", &PathUtil::GetPostProcessProfilePath);
    type.Static("GetFilterChatPath", &PathUtil::GetFilterChatPath);
    type.Static("GetEmojiPath", &PathUtil::GetEmojiPath);
    type.Static("GetFontPath", &PathUtil::GetFontPath);
    type.Static("GetFontBoldPath", &PathUtil::GetFontBoldPath);
    type.Static("GetSplitAtlasDir", &PathUtil::GetSplitAtlasDir);
    type.Static("GetLuaJitName", &PathUtil::GetLuaJitName);
    type.Static("GetLuaBasePath", &PathUtil::GetLuaBasePath);
    type.Static("GetLuaUpdatePath", &PathUtil::GetLuaUpdatePath);
    type.Static("GetLuaTempUpdatePath", &PathUtil::GetLuaTempUpdatePath);
    type.Static("GetTestLuaPath", &PathUtil::GetTestLuaPath);
    type.Static("GetDLLBasePath", &PathUtil::GetDLLBasePath);
    type.Static("GetDLLUpdatePath", &PathUtil::GetDLLUpdatePath);
    type.Static("GetDllUpdatePath", &PathUtil::GetDllUpdatePath);
    type.Static("GetDllTempUpdatePath", &PathUtil::GetDllTempUpdatePath);
    type.Static("GetPluginsDllBasePath", &PathUtil::GetPluginsDllBasePath);
    type.Static("GetPluginsDllUpdatePath", &PathUtil::GetPluginsDllUpdatePath);
    type.Static("GetPluginsDllTempUpdatePath", &PathUtil::GetPluginsDllTempUpdatePath);
    type.Static("GetPluginsDllInfoFilePath", &PathUtil::GetPluginsDllInfoFilePath);
    type.Static("GetResConfigPath", &PathUtil::GetResConfigPath);
    type.Static("GetResConfigBasePath", &PathUtil::GetResConfigBasePath);
    type.Static("GetResConfigUpdatePath", &PathUtil::GetResConfigUpdatePath);
    type.Static("GetResConfigTempUpdatePath", &PathUtil::GetResConfigTempUpdatePath);
    type.Static("GVoiceFileDir", &PathUtil::GVoiceFileDir);
    type.Static("GetGVoiceFilePath", &PathUtil::GetGVoiceFilePath);
    type.Static("GetGVoiceRecPath", &PathUtil::GetGVoiceRecPath);
    type.Static("GetGameConfigPath", &PathUtil::GetGameConfigPath);
    type.Static("GetSplashPath", &PathUtil::GetSplashPath);
    type.Static("GetRawresLoginVedioPath", &PathUtil::GetRawresLoginVedioPath);
    type.Static("IsRawresPathExist", &PathUtil::IsRawresPathExist);
    type.Static("GetVideoAbsPath", &PathUtil::GetVideoAbsPath);
  }
};

}  // namespace ormo::resources
