/*
 * Takes the text from the last dot of a path, lower-cases it and looks it up in a fixed table; a
 * path without a known extension gives none.
 */
#include "app/dev/resources_util.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace ormo::app {
namespace {

// Keys are lower case and include the dot, because the lookup compares them exactly with the
// lowered extension.
constexpr std::array<std::pair<std::string_view, ResourceType>, 20> kByExtension = {{
    {".png", ResourceType::texture},
    {".jpg", ResourceType::texture},
    {".tga", ResourceType::texture},
    {".exr", ResourceType::texture},
    {".dds", ResourceType::texture},
    {".bmp", ResourceType::texture},
    {".psd", ResourceType::texture},
    {".ttf", ResourceType::font},
    {".mp3", ResourceType::audio},
    {".wav", ResourceType::audio},
    {".ogg", ResourceType::audio},
    {".aif", ResourceType::audio},
    {".shader", ResourceType::shader},
    {".mat", ResourceType::material},
    {".controller", ResourceType::controller},
    {".fbx", ResourceType::fbx},
    {".asset", ResourceType::asset},
    {".template", ResourceType::template_},
    {".scene", ResourceType::scene},
    {".lua", ResourceType::script},
}};

}  // namespace

ResourceType ResourcesUtil::GetResourceType(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder name: in "pack.v2/readme" the dot is at 4 and
  // the slash at 7, so the result is none.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return ResourceType::none;
  std::string extension(path.substr(dot));
  // The unsigned char parameter matters, as tolower is undefined for negative values other than
  // EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [known, kind] : kByExtension)
    if (known == extension) return kind;
  return ResourceType::none;
}

}  // namespace ormo::app
