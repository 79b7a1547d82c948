// Records which templates, bundles and assets the game uses, and which bundles were missing, each tagged with
// the character level of its first use, into text files under the persistent data folder + "/logs/".
// The scripts make every call; markFlag switches the recording.
//
// The three line logs are written and flushed as records arrive. The asset log keeps, across runs, the
// lowest level at which each asset was used: the earlier runs' file is read at the first record and left
// untouched until SaveAssetLog replaces it, once. File failures raise to the caller, and so does a name that
// would leave the folder. Main thread only.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/describe/class_info.h"

namespace ormo::core {

class LogUtil {
 public:
  static void SetRoleLv(int lv);
  static int RoleLevel();
  // The folder, computed once; the first file written makes it.
  static std::string LogPath();
  static bool markFlag();
  static void SetMarkFlag(bool on);
  // The gate of the two plain file operations.
  static bool writeLog();
  static void SetWriteLog(bool on);

  static void LogTemplate(const std::string& templatePath);
  static void LogAB(const std::string& abPath);
  static void MissAB(const std::string& abPath);
  static void LogAsset(const std::string& assetPath);
  // Writes "AssetLog.txt": one "level#path" line per asset, in order of first record. Later calls do nothing.
  static void SaveAssetLog();

  // Replaces the file in the folder with the text, or with the parts one after another.
  static void File(const std::string& filename, const std::string& content);
  static void FileParts(const std::string& filename, const std::vector<std::string>& content);

  static void Describe(auto& type) {
    type.Named("LogUtil");
    type.Static("SetRoleLv", &LogUtil::SetRoleLv,
                engine::Says("lv", "sets the player's level that later asset records carry"));
    type.StaticProperty("RoleLevel", &LogUtil::RoleLevel,
                        engine::Says("the player's level that asset records carry"));
    type.StaticProperty("LogPath", &LogUtil::LogPath,
                        engine::Says("the folder of the asset usage logs, made by the first file written"));
    type.StaticProperty("markFlag", &LogUtil::markFlag, &LogUtil::SetMarkFlag,
                        engine::Says("whether the four recording calls record anything"));
    type.StaticProperty("writeLog", &LogUtil::writeLog, &LogUtil::SetWriteLog,
                        engine::Says("whether File writes anything"));
    type.Static("LogTemplate", &LogUtil::LogTemplate,
                engine::Says("templatePath", "records a template's use in the template log"));
    type.Static("LogAB", &LogUtil::LogAB, engine::Says("abPath", "records a bundle's use in the bundle log"));
    type.Static("MissAB", &LogUtil::MissAB, engine::Says("abPath", "records a bundle that was missing"));
    type.Static("LogAsset", &LogUtil::LogAsset,
                engine::Says("assetPath", "records an asset with the current player level"));
    type.Static(
        "SaveAssetLog", &LogUtil::SaveAssetLog,
        engine::Says("", "writes AssetLog.txt, one \"level#path\" line per asset; later calls do nothing"));
    type.Static(
        "File", &LogUtil::File,
        engine::Says(
            "filename, content",
            "replaces the named file in the log folder with the text, or with the list's parts joined"));
    type.Static(
        "File", &LogUtil::FileParts,
        engine::Says(
            "filename, content",
            "replaces the named file in the log folder with the text, or with the list's parts joined"));
  }
};

}  // namespace ormo::core
