/*
 * Searches the font folders recursively for a file name and loads the first match as a typeface.
 * Both steps report failure by an empty result.
 */
#include "engine/text/system_fonts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace ormo::engine {

std::optional<std::string> FindSystemFont(std::string_view file_name) {
  std::vector<std::filesystem::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) folders.push_back(std::filesystem::path(home) / ".fonts");
  // The error code overloads do not throw; a folder that fails midway ends its own walk, and the
  // next folder is still searched.
  std::error_code error;
  for (const auto& folder : folders) {
    if (!std::filesystem::is_directory(folder, error)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
      if (it->path().filename() == file_name) return it->path().string();
  }
  return std::nullopt;
}

std::unique_ptr<Typeface> LoadSystemTypeface(std::string_view file_name) {
  const auto path = FindSystemFont(file_name);
  if (!path) return nullptr;
  std::ifstream file(*path, std::ios::binary);
  // The inner parentheses keep this from being parsed as a function declaration. An unreadable
  // file gives no bytes and so ends as null below.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return bytes.empty() ? nullptr : Typeface::Load(std::move(bytes));
}

}  // namespace ormo::engine
