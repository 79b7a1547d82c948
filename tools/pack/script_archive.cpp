/*
 * Packs the Lua files below a folder into one bundle and computes a digest of their sources
 * alongside. For each file, BuildScriptArchive feeds path and text to the digest, compiles the
 * script, and adds it under its module key unless an earlier file holds that key. Compilation
 * doubles as the syntax check, so it also runs when the source text is what gets packed.
 */
#include "tools/pack/script_archive.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/assets/bundle/bundle_writer.h"
#include "engine/crypto/md5.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/source_files.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace ormo::pack {
namespace {

std::string ModuleKey(const std::string& path) {
  // stem() drops the last extension only: "UI/Login.View.lua" becomes "login.view".
  std::string key = std::filesystem::path(path).stem().string();
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

// lua_dump hands over the byte code in pieces, so each call appends. Returning 0 tells it to go
// on.
int AppendChunk(lua_State*, const void* data, size_t size, void* out) {
  auto* bytes = static_cast<engine::Bytes*>(out);
  const auto* begin = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
  return 0;
}

// Compiles one file; its byte code keeps the line information, so that tracebacks name file and line.
engine::Bytes Compile(const std::string& source, const std::string& path, bool byte_code) {
  // Each file gets a fresh state, and the pointer closes it on the error paths too.
  const std::unique_ptr<lua_State, decltype(&lua_close)> lua(luaL_newstate(), &lua_close);
  if (!lua) throw PackError("lua/" + path, "", "cannot be compiled: out of memory", "free some memory");
  // This loads the script without running it. The "@" marks the chunk name as a file name, so
  // Lua's messages begin with the path itself.
  if (luaL_loadbuffer(lua.get(), source.data(), source.size(), ("@" + path).c_str()) != 0) {
    // "Logic/Skill.lua:3: '=' expected near 'x'"
    std::string message = lua_tostring(lua.get(), -1);
    if (message.starts_with(path + ":")) message.erase(0, path.size() + 1);
    throw PackError("lua/" + path, "", fmt::format("does not compile: line {}", message),
                    "correct the script");
  }
  if (!byte_code) return {source.begin(), source.end()};
  engine::Bytes code;
  lua_dump(lua.get(), AppendChunk, &code);
  return code;
}

}  // namespace

ScriptArchive BuildScriptArchive(const std::filesystem::path& lua_root, const std::string& bundle_name,
                                 bool byte_code) {
  std::vector<std::string> paths = ListFiles(lua_root);
  // Files with another ending are left out without a warning, and the test is case-sensitive:
  // "a.LUA" is skipped.
  std::erase_if(paths, [](const std::string& path) { return !path.ends_with(".lua"); });

  ScriptArchive archive;
  engine::BundleWriter writer(bundle_name);
  engine::Md5 sources;
  // The form goes in first, so the same scripts digest differently as source and as byte code. The
  // lengths count the closing zero: 9 + 1 and 6 + 1.
  sources.Update(byte_code ? "byte code" : "source", byte_code ? 10 : 7);
  std::map<std::string, std::string> owners;  // module key -> the file that has it
  for (const std::string& path : paths) {
    std::ifstream in(lua_root / path, std::ios::binary);
    if (!in) throw PackError("lua/" + path, "", "cannot be read", "check that the file may be read");
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    // Each name with its terminator and each text with its length, so that no two trees digest alike.
    sources.Update(path.c_str(), path.size() + 1);
    const uint64_t length = script.size();
    sources.Update(&length, sizeof length);
    sources.Update(script.data(), script.size());
    // Compiled before the key is checked, so a syntax error in a file that loses its key still
    // stops the packing.
    engine::Bytes code = Compile(script, path, byte_code);
    const std::string key = ModuleKey(path);
    // The first file in the list keeps the key: of "A/Skill.lua" and "B/skill.lua", both "skill",
    // the later one is warned about and left out. Its text is in the source digest all the same.
    if (const auto [owner, added] = owners.emplace(key, path); !added) {
      archive.warnings.push_back(
          fmt::format("lua/{}: its module key \"{}\" is also that of lua/{}, which wins; rename one of them",
                      path, key, owner->second));
      continue;
    }
    writer.Add(engine::AssetKind::Text, key, std::move(code));
    // Counts the entries written, so files that lost their key are not included.
    ++archive.scripts;
  }
  archive.bundle = writer.Build();
  archive.source_digest = sources.FinishHex();
  return archive;
}

}  // namespace ormo::pack
