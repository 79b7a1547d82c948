/*
 * Turns a source folder into the files of a package. Pack reads the settings, then runs one Add
 * step per kind of content; each step puts its finished bytes into a shared PackageOutput, and the
 * disk is written once at the end. Two orders matter: the configuration comes before the scripts,
 * because it decides their form, and the package digest comes after the other files, because it
 * covers them. Scripts enter that digest through a digest of their sources, which travels from
 * AddScripts to AddPackageDigest in a separate map.
 */
#include "tools/pack/packer.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/crypto/md5.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"
#include "tools/pack/asset_import.h"
#include "tools/pack/bundle_plan.h"
#include "tools/pack/json_field.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/pack_settings.h"
#include "tools/pack/package_layout.h"
#include "tools/pack/package_output.h"
#include "tools/pack/script_archive.h"
#include "tools/pack/sound_bank_import.h"
#include "tools/pack/source_files.h"

namespace ormo::pack {
namespace {

namespace fs = std::filesystem;
using resources::QvEncryptDecryptTool;

// Filler of scrambled files: fixed, so that the same sources give the same bytes.
constexpr uint8_t kFillerByte = 0x5A;

// Script forms of the configuration's "luaType" that hold byte code.
constexpr int kLuaJit = 2;
constexpr int kLuaJitArchive = 4;
constexpr int kLastLuaType = 4;

// InTree("lua/", "kvscript.bytes") gives "assets/resources/android/lua/kvscript.bytes". The folder
// brings its own trailing slash; an empty one puts the file at the top of the tree.
std::string InTree(std::string_view folder, const std::string& file) {
  return fmt::format("{}{}{}", kResourceTree, folder, file);
}

engine::Bytes Scramble(engine::Bytes bytes) {
  return QvEncryptDecryptTool::Encrypt(std::move(bytes), kFillerByte, QvEncryptDecryptTool::Key);
}

engine::Bytes ReadAll(const fs::path& file, const std::string& display) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PackError(display, "", "cannot be read", "check that the file exists and may be read");
  std::stringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  return {bytes.begin(), bytes.end()};
}

// Filled from the game configuration and handed to AddScripts, so that the archives match what the
// configuration declares.
struct ScriptForm {
  bool byte_code = false;
  bool scrambled = false;
};

// Checks the configuration's values and reads from it how the scripts are packed.
ScriptForm ReadConfiguration(const Json& json, const std::string& display) {
  const JsonField root(json, display);
  if (!json.is_object()) root.Fail("is not an object", "write an object of named settings");
  static constexpr std::array<std::string_view, 15> kNumbers = {
      "resType",      "luaType",  "luaEncrypt", "frameRate",    "designWidth",
      "designHeight", "winWidth", "winHeight",  "fullscreen",   "showLog",
      "debugLua",     "markFlag", "luaTrace",   "mini_game_id", "masterTextureLimit"};
  // These reads are for their type check alone, and the results are dropped. The fallback of 0
  // lets a key be absent.
  for (std::string_view key : kNumbers) root[key].Int(0);
  root["appVersion"].String("");
  const int lua_type = root["luaType"].Int(0);
  if (lua_type < 0 || lua_type > kLastLuaType) {
    root["luaType"].Fail(fmt::format("{} is no script form", lua_type),
                         "write 1 or 3 for source, 2 or 4 for byte code");
  }
  // luaType 2 and 4 give byte code; 1, 3 and an absent value (0) give source. Scrambling needs
  // luaEncrypt to be exactly 1, so a 2 leaves the scripts plain.
  return {lua_type == kLuaJit || lua_type == kLuaJitArchive, root["luaEncrypt"].Int(0) == 1};
}

void AddConfiguration(const fs::path& source, const PackSettings& settings, PackageOutput& out,
                      ScriptForm& form) {
  const std::string display = "config/game.json";
  const fs::path file = source / "config" / "game.json";
  if (!fs::exists(file)) {
    throw PackError(display, "", "is missing", "write the game configuration there");
  }
  // Parsing serves to check the file and to fill `form`. What gets packed is the file's own bytes,
  // read again below, so its layout and key order survive.
  form = ReadConfiguration(ReadJsonFile(file, display), display);
  engine::Bytes bytes = ReadAll(file, display);
  if (settings.scramble_config) {
    // The scrambled form has another extension, so the file name tells which of the two a package
    // holds.
    out.Add(InTree(kConfigFolder, "game.bytes"), Scramble(std::move(bytes)), display);
  } else {
    out.Add(InTree(kConfigFolder, "game.json"), std::move(bytes), display);
  }
}

void AddRawFiles(const fs::path& source, const PackSettings& settings, PackageOutput& out) {
  const fs::path root = source / "rawres";
  for (const std::string& path : ListFiles(root)) {
    const std::string display = "rawres/" + path;
    engine::Bytes bytes = ReadAll(root / path, display);
    out.Add(InTree(kRawFolder, path),
            settings.Scrambled(path) ? Scramble(std::move(bytes)) : std::move(bytes), display);
  }
}

// The package's files by path, each as its digest; a script archive as the digest of its sources.
using FileDigests = std::map<std::string, std::string>;

void AddScripts(const fs::path& source, const ScriptForm& form, PackageOutput& out, PackResult& result,
                FileDigests& digests) {
  // Both archives hold the same scripts in the same form; the bundle name is what differs between
  // the two calls.
  for (std::string_view name : {kScriptArchive64, kScriptArchive}) {
    ScriptArchive archive = BuildScriptArchive(source / "lua", std::string(name), form.byte_code);
    // Recorded before AddPackageDigest runs, which then keeps this value and does not use the
    // digest of the archive's bytes for the package.
    digests[InTree(kScriptFolder, std::string(name))] = archive.source_digest;
    // The second pass yields the same warnings and count, so they are taken from one archive only;
    // adding both up would report each script twice.
    if (name == kScriptArchive64) {
      result.warnings = archive.warnings;
      result.scripts = archive.scripts;
    }
    out.Add(InTree(kScriptFolder, std::string(name)),
            form.scrambled ? Scramble(std::move(archive.bundle)) : std::move(archive.bundle), "lua/");
  }
}

// One entry of the package's resource list, keyed by its path in the bundle folder.
void ListFile(Json& list, const std::string& path, const engine::Bytes& bytes, const std::string& md5,
              const DownloadRule& rule) {
  // Size and digest describe the bytes passed in, and "hash" stays empty.
  list[path] = {{"path", path},      {"md5", md5},          {"hash", ""},        {"size", bytes.size()},
                {"sort", rule.sort}, {"level", rule.level}, {"pack", rule.pack}, {"mini", rule.mini}};
}

void AddBundles(const fs::path& source, const PackSettings& settings, PackageOutput& out,
                PackResult& result) {
  AssetImporter importer(source / "assets", "assets/", AssetImporter::Naming::kAssetPath);
  std::vector<ImportedAsset> assets = importer.ImportAll();
  // Runs before the plan is made, so that the plan sees the asset list as this call leaves it.
  ImportSoundBanks(source, assets);
  // The importer is handed on as well as its assets, so it has to live until the plan is built.
  const BundlePlan plan = PlanBundles(assets, importer, settings);
  result.bundles = plan.bundles.size();
  result.assets = plan.assets;

  Json list = Json::object();
  for (const PackedBundle& bundle : plan.bundles) {
    // Download rules match the bundle's name, while the entry is keyed by the file it is written
    // to.
    ListFile(list, bundle.file, bundle.bytes, bundle.md5, settings.DownloadOf(bundle.name));
    out.Add(InTree(kBundleFolder, bundle.file), bundle.bytes, "assets/");
  }
  engine::Bytes manifest = ManifestBundle(plan);
  // The manifest is listed like a bundle, with default grouping, since no download rule is looked
  // up for it. This has to come before the next statement, which moves the bytes away.
  ListFile(list, std::string(kManifestBundle), manifest, engine::Md5Hex(manifest), {});
  out.Add(InTree(kBundleFolder, std::string(kManifestBundle)), std::move(manifest), "assets/");

  // Keys in path order, whatever order the bundles were listed in.
  Json sorted = Json::object();
  std::vector<std::string> keys;
  for (const auto& [key, entry] : list.items()) keys.push_back(key);
  // Plain byte order, independent of locale, so the list comes out the same on each machine.
  std::sort(keys.begin(), keys.end());
  for (const std::string& key : keys) sorted[key] = list[key];
  const std::string text = sorted.dump(1);
  engine::Bytes bytes(text.begin(), text.end());
  out.Add(InTree(kBundleFolder, std::string(kPackageList)),
          settings.scramble_resource_list ? Scramble(std::move(bytes)) : std::move(bytes), "assets/");
}

void AddPackagedResources(const fs::path& source, PackageOutput& out) {
  // The folder is optional: without it the package has no packaged resource file at all.
  if (!fs::is_directory(source / "resources")) return;
  AssetImporter importer(source / "resources", "resources/", AssetImporter::Naming::kResource);
  // The path is used without InTree, because this file lies outside the platform's resource tree.
  out.Add(std::string(kPackagedResources),
          SingleBundle(std::string(kPackagedResources), importer.ImportAll(), importer), "resources/");
}

// One digest of every file: a path with its terminator, then its digest.
void AddPackageDigest(PackageOutput& out, FileDigests digests) {
  // try_emplace leaves an existing entry alone, so the script archives keep the source digests set
  // earlier. Without that, repacking unchanged scripts as byte code could change the package
  // digest.
  for (const auto& [path, bytes] : out.files()) digests.try_emplace(path, engine::Md5Hex(bytes));
  engine::Md5 digest;
  // The map iterates in path order, so the result does not depend on the order in which files were
  // added.
  for (const auto& [path, file] : digests) {
    // The extra byte is the string's closing zero, which marks where the path ends. The file
    // digests need no such mark, since their length is fixed.
    digest.Update(path.c_str(), path.size() + 1);
    digest.Update(file.data(), file.size());
  }
  const std::string text = digest.FinishHex();
  // Added after the loop over the files, so the digest does not cover itself.
  out.Add(InTree("", std::string(kPackageDigest)), engine::Bytes(text.begin(), text.end()), "the packer");
}

}  // namespace

PackResult Pack(const fs::path& source, const fs::path& package) {
  // Checked first, so that a mistyped folder is reported as such and not as a missing
  // configuration.
  if (!fs::is_directory(source)) {
    throw PackError(source.string(), "", "is no folder", "name the folder that holds the sources");
  }
  const PackSettings settings = PackSettings::Read(source);
  PackageOutput out;
  PackResult result;
  ScriptForm form;
  // Sets `form`, which AddScripts reads below; run later, the scripts would be packed as plain
  // source whatever the configuration says.
  AddConfiguration(source, settings, out, form);
  AddBundles(source, settings, out, result);
  FileDigests digests;
  AddScripts(source, form, out, result, digests);
  AddRawFiles(source, settings, out);
  AddPackagedResources(source, out);
  // Must follow the other Add steps: a file added after it would be in the package but not in its
  // digest.
  AddPackageDigest(out, std::move(digests));
  // The first write to disk. A mistake found in the steps above leaves an earlier package
  // untouched.
  out.WriteTo(package);
  return result;
}

}  // namespace ormo::pack
