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
#include "engine/describe/class_info.h"
#include "resources/paths/res_path_util.h"

namespace ormo::resources {

// The members fall into three groups: inline calls handed to ResPathUtil, inline constants, and
// paths built in the source file from the roots. Each getter returns its own string, so a caller
// may keep or change it. Apart from IsRawresPathExist and the members that choose between copies,
// a returned path says nothing about whether the file exists. Describe publishes every member
// except SetPackageNameSource and itself.
class PathUtil {
 public:
  // The application's package name, as the platform layer learns it; "" when unknown.
  using PackageNameSource = engine::Callback<std::string()>;
  // Replaces the earlier source. An empty source is allowed and reads as an unknown name. The
  // source is called anew each time the name is needed, so it may start to answer later.
  static void SetPackageNameSource(PackageNameSource source);

  // These three come without a trailing slash, unlike the folder getters below, so a caller adds
  // its own before a name.
  static std::string streamAssetPath();
  static std::string persistentDataPath();
  static std::string dataPath();

  // The file name at the end of all four manifest paths below.
  static std::string GetMainABName() { return ResPathUtil::GetMainABName(); }
  static std::string GetAllShaderName() { return ResPathUtil::GetAllShaderName(); }
  static std::string GetPreLoadShaderName() { return ResPathUtil::GetPreLoadShaderName(); }
  // Under the streaming root, with a trailing slash: <streaming>/resources/<kOS>/rawres/.
  static std::string GetBaseRawResPath() { return ResPathUtil::GetBaseRawResPath(); }
  // In spite of the name this is not below GetUpdateRootPath. It is built on GetBaseRootPath, so
  // it names the package's files.
  static std::string GetUpdateRawResPath() { return ResPathUtil::GetUpdateRawResPath(); }
  // This and GetMainABBasePath2 name the same manifest in two forms: here below the data path with
  // "!assets", there below the streaming root. Pick the one that the reading call understands.
  static std::string GetMainABBasePath() { return ResPathUtil::GetMainABBasePath(); }
  static std::string GetMainABBasePath2() { return ResPathUtil::GetMainABBasePath2(); }
  static std::string GetMainABUpdatePath() { return ResPathUtil::GetMainABUpdatePath(); }
  static std::string GetMainABTempUpdatePath() { return ResPathUtil::GetMainABTempUpdatePath(); }
  // The root under which the update copies of bundles, scripts and code modules lie. It ends with
  // a slash, so append names without a leading one.
  static std::string GetUpdateRootPath() { return ResPathUtil::GetUpdateRootPath(); }
  // Has the same layout below it as GetUpdateRootPath, so one relative path fits both trees.
  static std::string GetTempUpdateRootPath() { return ResPathUtil::GetTempUpdateRootPath(); }
  static std::string GetABBasePath() { return ResPathUtil::GetABBasePath(); }
  static std::string GetStreamABBasePath() { return ResPathUtil::GetStreamABBasePath(); }
  static std::string GetABUpdatePath() { return ResPathUtil::GetABUpdatePath(); }
  static std::string GetTempABUpdatePath() { return ResPathUtil::GetTempABUpdatePath(); }
  // The top of the staging area, above the resources/<kOS>/ level that GetTempUpdateRootPath ends
  // at. Removing this folder removes the whole staged tree.
  static std::string GetTempUpdateRootDir() { return ResPathUtil::GetTempUpdateRootDir(); }
  static std::string GetBaseRootPath() { return ResPathUtil::GetBaseRootPath(); }
  // Cuts the file name at "_template": "ui/login_template.ab" gives "login". A name without that
  // mark keeps its extension.
  static std::string PathToAsName(std::string_view path) { return ResPathUtil::PathToAsName(path); }
  // Lowers the case and turns backslashes round before it applies the naming rules:
  // "UI\Login.template" gives "ui/login_template.ab".
  static std::string PathToABName(std::string_view path) { return ResPathUtil::PathToABName(path); }
  // Cuts at the last underscore, so pass only names that carry the md5 part: "login_template.ab"
  // would come out as "login.ab".
  static std::string ABNameWithOutHash(std::string_view path) { return ResPathUtil::ABNameWithOutHash(path); }
  // The result has no ".ab" yet; PathToABName adds it. "Town" gives "scene/browse/town_scene", and
  // that gives "scene/browse/town_scene.ab".
  static std::string SceneNameToAb(std::string_view sceneName) {
    return ResPathUtil::SceneNameToAb(sceneName);
  }

  // Only the file name. The code-module getters put it behind the "dll/" folder of the tree they
  // stand for.
  static std::string GetDllName() { return "AppModule.bytes"; }
  static std::string GetPluginsDllName() { return "BaseModule.bytes"; }
  // This and the asset paths below are relative and keep their mixed case. PathToABName lowers
  // them when it derives the bundle name, here "scene/sceneelement/element.asset.ab".
  static std::string GetSceneNodeJsonPath() { return "Scene/SceneElement/element.asset"; }
  static std::string GetPostProcessProfilePath() {
    return "Scene/Share/PostProcessProfile/OrmoProfile.asset";
  }
  // Falls under the one-file-per-bundle rule of PathToABName: the extension goes and the bundle is
  // "filter/filterchat.ab".
  static std::string GetFilterChatPath() { return "Filter/filterChat.txt"; }
  static std::string GetEmojiPath() { return "Emoji/emoji.txt"; }
  static std::string GetFontPath() { return "Font/MicrosoftYaHei.ttf"; }
  static std::string GetFontBoldPath() { return "Font/MicrosoftYaHei_bold.ttf"; }
  // Has the same "altas/" prefix that PathToABName gives to pictures from ui/texture, so
  // "ui/texture/splitatlas/a.png" gives "altas/splitatlas.ab". Change the spelling in both places
  // or in neither.
  static std::string GetSplitAtlasDir() { return "altas/splitatlas/"; }

  // The script archive: the 64-bit build on devices with 8-byte pointers.
  static std::string GetLuaJitName();
  // The three archive getters differ only in the tree: package, update or staging. None tests for
  // the file, so the choice between them is the caller's.
  static std::string GetLuaBasePath();
  static std::string GetLuaUpdatePath();
  static std::string GetLuaTempUpdatePath();
  // Loose scripts for development.
  static std::string GetTestLuaPath();

  static std::string GetDLLBasePath();
  // Gives the same path as GetDllUpdatePath; the names differ only in letter case. This one is
  // kept in a cache, the other is joined at each call.
  static std::string GetDLLUpdatePath();
  static std::string GetDllUpdatePath();
  static std::string GetDllTempUpdatePath();
  static std::string GetPluginsDllBasePath();
  static std::string GetPluginsDllUpdatePath();
  static std::string GetPluginsDllTempUpdatePath();
  // "" while the package name is unknown.
  static std::string GetPluginsDllInfoFilePath();

  // Same file name as the update and staged lists, but in the package. GetResConfigBasePath names
  // a different file there, resource_base.json.
  static std::string GetResConfigPath();
  static std::string GetResConfigBasePath();
  static std::string GetResConfigUpdatePath();
  static std::string GetResConfigTempUpdatePath();

  // Ends with a slash, which GetGVoiceFilePath and GetGVoiceRecPath rely on. Nothing here creates
  // the folder.
  static std::string GVoiceFileDir();
  // The id goes into the name as it is: "42" gives "42.dat" in the voice folder.
  static std::string GetGVoiceFilePath(std::string_view fileId);
  static std::string GetGVoiceRecPath();

  // The first configuration file that exists, chosen once for the life of the roots.
  static std::string GetGameConfigPath();
  // The update copy when versions are honoured and it exists, else the package copy.
  static std::string GetSplashPath();
  // Looks for the file at each call, unlike GetGameConfigPath, so the answer can change while the
  // client runs.
  static std::string GetRawresLoginVedioPath();
  // `path` is relative to a resource tree and appended as it is.
  static bool IsRawresPathExist(std::string_view path);
  // The update copy of a video when it exists, else the package copy in streaming form.
  static std::string GetVideoAbsPath(std::string_view videoPath);

  // A template over the describing type, so this header needs no definition of it. The names given
  // as text are what callers by name see: renaming a member in C++ alone leaves them valid, while
  // changing the text breaks them.
  static void Describe(auto& type) {
    type.Named("PathUtil");
    // The three roots are registered as properties, the rest as functions.
    type.StaticProperty("streamAssetPath", &PathUtil::streamAssetPath,
                        engine::Says("the package's streaming root"));
    type.StaticProperty("persistentDataPath", &PathUtil::persistentDataPath,
                        engine::Says("the writable data folder"));
    type.StaticProperty("dataPath", &PathUtil::dataPath, engine::Says("the installed package's data path"));
    // For functions the first text names the parameter and stays empty when there is none; the
    // second describes the result.
    type.Static("GetMainABName", &PathUtil::GetMainABName,
                engine::Says("", "\"assetbundle.ab\", the manifest's file name"));
    type.Static("GetAllShaderName", &PathUtil::GetAllShaderName,
                engine::Says("", "\"allshader\", the bundle of shaders loaded on demand"));
    type.Static("GetPreLoadShaderName", &PathUtil::GetPreLoadShaderName,
                engine::Says("", "\"preloadshader\", the bundle of shaders loaded while the client starts"));
    type.Static("GetBaseRawResPath", &PathUtil::GetBaseRawResPath,
                engine::Says("", "the package's raw-file folder"));
    type.Static("GetUpdateRawResPath", &PathUtil::GetUpdateRawResPath,
                engine::Says("", "the package's raw-file folder in package-file form"));
    type.Static("GetMainABBasePath", &PathUtil::GetMainABBasePath,
                engine::Says("", "the package's manifest, in package-file form"));
    type.Static("GetMainABBasePath2", &PathUtil::GetMainABBasePath2,
                engine::Says("", "the package's manifest under the streaming root"));
    type.Static("GetMainABUpdatePath", &PathUtil::GetMainABUpdatePath,
                engine::Says("", "the update's manifest"));
    type.Static("GetMainABTempUpdatePath", &PathUtil::GetMainABTempUpdatePath,
                engine::Says("", "the staged update's manifest"));
    type.Static("GetUpdateRootPath", &PathUtil::GetUpdateRootPath,
                engine::Says("", "the update root in the data folder"));
    type.Static("GetTempUpdateRootPath", &PathUtil::GetTempUpdateRootPath,
                engine::Says("", "the staged update's root"));
    type.Static("GetABBasePath", &PathUtil::GetABBasePath,
                engine::Says("", "the package's bundle folder, in package-file form"));
    type.Static("GetStreamABBasePath", &PathUtil::GetStreamABBasePath,
                engine::Says("", "the package's bundle folder under the streaming root"));
    type.Static("GetABUpdatePath", &PathUtil::GetABUpdatePath,
                engine::Says("", "the update's bundle folder"));
    type.Static("GetTempABUpdatePath", &PathUtil::GetTempABUpdatePath,
                engine::Says("", "the staged update's bundle folder"));
    type.Static("GetTempUpdateRootDir", &PathUtil::GetTempUpdateRootDir,
                engine::Says("", "the staged update's folder, deleted once committed"));
    type.Static("GetBaseRootPath", &PathUtil::GetBaseRootPath,
                engine::Says("", "the package's root, in package-file form"));
    // This and the next three are pure text rules: they touch neither the disk nor the roots, so
    // they work before any folder exists.
    type.Static("PathToAsName", &PathUtil::PathToAsName,
                engine::Says("path", "the name part of a template bundle's path"));
    type.Static("PathToABName", &PathUtil::PathToABName,
                engine::Says("path", "the name of the bundle that holds an asset path"));
    type.Static("ABNameWithOutHash", &PathUtil::ABNameWithOutHash,
                engine::Says("path", "a bundle file name without its md5 part"));
    type.Static("SceneNameToAb", &PathUtil::SceneNameToAb,
                engine::Says("sceneName", "the path under which a scene's bundle is found"));
    // Here and in the entries below the description repeats the returned constant, so a change to
    // the constant must be made in both places.
    type.Static("GetDllName", &PathUtil::GetDllName, engine::Says("", "\"AppModule.bytes\""));
    type.Static("GetPluginsDllName", &PathUtil::GetPluginsDllName, engine::Says("", "\"BaseModule.bytes\""));
    type.Static("GetSceneNodeJsonPath", &PathUtil::GetSceneNodeJsonPath,
                engine::Says("", "\"Scene/SceneElement/element.asset\", the scene node records"));
    type.Static(
        "GetPostProcessProfilePath", &PathUtil::GetPostProcessProfilePath,
        engine::Says(
            "", "\"Scene/Share/PostProcessProfile/OrmoProfile.asset\", the default post-processing profile"));
    type.Static("GetFilterChatPath", &PathUtil::GetFilterChatPath,
                engine::Says("", "\"Filter/filterChat.txt\", the chat word list"));
    type.Static("GetEmojiPath", &PathUtil::GetEmojiPath,
                engine::Says("", "\"Emoji/emoji.txt\", the emoji table"));
    type.Static("GetFontPath", &PathUtil::GetFontPath,
                engine::Says("", "\"Font/MicrosoftYaHei.ttf\", the UI font"));
    type.Static("GetFontBoldPath", &PathUtil::GetFontBoldPath,
                engine::Says("", "\"Font/MicrosoftYaHei_bold.ttf\", the bold UI font"));
    type.Static("GetSplitAtlasDir", &PathUtil::GetSplitAtlasDir, engine::Says("", "\"altas/splitatlas/\""));
    // Takes no argument because the build of the client alone decides the answer.
    type.Static("GetLuaJitName", &PathUtil::GetLuaJitName,
                engine::Says("", "the script archive's file name for this device"));
    type.Static("GetLuaBasePath", &PathUtil::GetLuaBasePath,
                engine::Says("", "the package's script archive"));
    type.Static("GetLuaUpdatePath", &PathUtil::GetLuaUpdatePath,
                engine::Says("", "the update's script archive"));
    type.Static("GetLuaTempUpdatePath", &PathUtil::GetLuaTempUpdatePath,
                engine::Says("", "the staged update's script archive"));
    type.Static("GetTestLuaPath", &PathUtil::GetTestLuaPath,
                engine::Says("", "the folder of loose development scripts in the data folder"));
    type.Static("GetDLLBasePath", &PathUtil::GetDLLBasePath, engine::Says("", "the package's code module"));
    // This entry and the next differ only in letter case, so a lookup by name must respect case to
    // tell them apart.
    type.Static("GetDLLUpdatePath", &PathUtil::GetDLLUpdatePath,
                engine::Says("", "the update's code module"));
    type.Static("GetDllUpdatePath", &PathUtil::GetDllUpdatePath,
                engine::Says("", "the update's code module"));
    type.Static("GetDllTempUpdatePath", &PathUtil::GetDllTempUpdatePath,
                engine::Says("", "the staged update's code module"));
    type.Static("GetPluginsDllBasePath", &PathUtil::GetPluginsDllBasePath,
                engine::Says("", "the package's base module"));
    type.Static("GetPluginsDllUpdatePath", &PathUtil::GetPluginsDllUpdatePath,
                engine::Says("", "the update's base module"));
    type.Static("GetPluginsDllTempUpdatePath", &PathUtil::GetPluginsDllTempUpdatePath,
                engine::Says("", "the staged update's base module"));
    // An "" answer is not final; asking again after the source knows the name gives the path.
    type.Static("GetPluginsDllInfoFilePath", &PathUtil::GetPluginsDllInfoFilePath,
                engine::Says("", "the host's base-module note, or \"\" while the package name is unknown"));
    type.Static("GetResConfigPath", &PathUtil::GetResConfigPath,
                engine::Says("", "the package's update list path"));
    type.Static("GetResConfigBasePath", &PathUtil::GetResConfigBasePath,
                engine::Says("", "the package's resource list"));
    type.Static("GetResConfigUpdatePath", &PathUtil::GetResConfigUpdatePath,
                engine::Says("", "the update's resource list"));
    type.Static("GetResConfigTempUpdatePath", &PathUtil::GetResConfigTempUpdatePath,
                engine::Says("", "the staged update's resource list"));
    type.Static("GVoiceFileDir", &PathUtil::GVoiceFileDir, engine::Says("", "the folder of voice files"));
    type.Static("GetGVoiceFilePath", &PathUtil::GetGVoiceFilePath,
                engine::Says("fileId", "the file of a voice message"));
    type.Static("GetGVoiceRecPath", &PathUtil::GetGVoiceRecPath, engine::Says("", "the file being recorded"));
    // The development copy lies below the data path, the other two in the package's config folder.
    // The scrambled one is returned without a test, so the result is never empty but the file may
    // be missing.
    type.Static(
        "GetGameConfigPath", &PathUtil::GetGameConfigPath,
        engine::Says(
            "", "the configuration file read: the development copy, the plain one, else the scrambled one"));
    type.Static("GetSplashPath", &PathUtil::GetSplashPath,
                engine::Says("", "the splash picture: the update's copy when there, else the package's"));
    type.Static("GetRawresLoginVedioPath", &PathUtil::GetRawresLoginVedioPath,
                engine::Says("", "the login video: the update's copy when there, else the package's"));
    // The answer does not tell which tree holds the file. The update is tested first, the package
    // only when that fails.
    type.Static("IsRawresPathExist", &PathUtil::IsRawresPathExist,
                engine::Says("path", "true when the raw file exists in the update or the package"));
    // The result has passed through FileReflectorManager, so do not expect it to start with one of
    // the bundle folders.
    type.Static("GetVideoAbsPath", &PathUtil::GetVideoAbsPath,
                engine::Says("videoPath", "a video's update copy when there, else the package's"));
  }
};

}  // namespace ormo::resources
