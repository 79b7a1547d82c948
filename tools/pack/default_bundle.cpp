/*
 * Derives a bundle name by testing the lower-cased path for marker substrings, wherever they
 * occur. The tests run in order and the first that fits decides, so moving one can change the
 * names of existing bundles. Templates are settled first, and all other assets go through
 * NonTemplate, whose result gets ".ab" added.
 */
#include "tools/pack/default_bundle.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ormo::pack {
namespace {

bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Everything before the last "." ("" without one), or before the last "/".
std::string_view BeforeLast(std::string_view s, char c) {
  const size_t at = s.rfind(c);
  return at == std::string_view::npos ? std::string_view() : s.substr(0, at);
}

std::string_view FileStem(std::string_view s) {
  const size_t slash = s.rfind('/');
  std::string_view file = slash == std::string_view::npos ? s : s.substr(slash + 1);
  const size_t dot = file.rfind('.');
  return dot == std::string_view::npos ? file : file.substr(0, dot);
}

std::string NonTemplate(std::string_view s) {
  if (Has(s, "ui/texture")) {
    // An atlas: one bundle per folder of pictures, except maps and backgrounds, one each.
    std::string folder(BeforeLast(s, '/'));
    // The 11 characters are "ui/texture/": "ui/texture/login/bg.png" gives "altas/login". For a
    // picture directly in "ui/texture" the folder has no closing slash, so nothing is erased.
    if (const size_t at = folder.find("ui/texture/"); at != std::string::npos) folder.erase(at, 11);
    std::string name = "altas/" + folder;
    if (Has(s, "/scenemap/") || Has(s, "/bk/")) name += "/" + std::string(FileStem(s));
    return name;
  }
  if (!Has(s, "scene/")) {
    constexpr std::array<std::string_view, 5> kPerFile = {"audio/", "filter/", "ui_image_gray.mat", "emoji/",
                                                          "font/"};
    if (std::any_of(kPerFile.begin(), kPerFile.end(), [&](std::string_view part) { return Has(s, part); })) {
      return std::string(BeforeLast(s, '.'));
    }
    // The extension stays in the name: "data/items.json" ends up in "data/items.json.ab".
    return std::string(s);
  }
  if (Has(s, "materials/") && Has(s, ".mat")) return std::string(BeforeLast(s, '.'));
  if (Has(s, "_scene") || Has(s, ".mat") || Has(s, "element")) return std::string(s);
  // The caller turns this into a bare ".ab".
  return "";
}

}  // namespace

std::string DefaultBundleName(const std::string& asset_path) {
  std::string s = asset_path;
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return c == '\\' ? '/' : std::tolower(c); });
  if (Has(s, ".ab")) return s;
  if (!Has(s, ".template")) return NonTemplate(s) + ".ab";
  // These templates share one bundle per folder: "scene/a/mesh/template/tree.template" goes into
  // "scene/a/mesh/template.ab".
  if (Has(s, "mesh/template/") && s.starts_with("scene/")) return std::string(BeforeLast(s, '/')) + ".ab";
  return std::string(BeforeLast(s, '.')) + "_template.ab";
}

}  // namespace ormo::pack
