// The script archive: a bundle of one text asset per Lua file of the source folder's "lua/", as source or
// as LuaJIT byte code. An entry is named by its module key, the file name without folders and extension in
// lower case ("Logic/Battle/Skill.lua" is "skill"), which is how the script host finds it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/bundle/byte_io.h"

namespace ormo::pack {

struct ScriptArchive {
  engine::Bytes bundle;               // opened from its first byte: the archive has no file prefix
  std::vector<std::string> warnings;  // files that no module name can reach
  size_t scripts = 0;
  // Of the scripts' names and texts and the form they take. Byte code is not the same from one packing
  // of the same sources to the next, so this is what names the scripts in the package's digest.
  std::string source_digest;
};

// Every file is compiled, so that a syntax error stops the packing in both forms. Throws PackError.
ScriptArchive BuildScriptArchive(const std::filesystem::path& lua_root, const std::string& bundle_name,
                                 bool byte_code);

}  // namespace ormo::pack
