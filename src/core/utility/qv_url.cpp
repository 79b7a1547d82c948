/*
 * Cuts a bundle name out of a path by plain string searches, erasing the markers before it looks
 * for the separators.
 */
#include "core/utility/qv_url.h"

namespace ormo::core {
namespace {

void EraseAll(std::string& text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
}

}  // namespace

std::string QvURL::CovertURLToABName(std::string_view strURL) {
  std::string url(strURL);
  EraseAll(url, "_template");
  EraseAll(url, "_scene");
  const auto dot = url.rfind('.');
  auto slash = url.rfind('/');
  if (slash == std::string::npos) slash = url.rfind('\\');
  if (slash == std::string::npos) return url.substr(0, dot);
  // A dot before the last slash belongs to a folder: "v1.2/login" gives "login".
  if (dot == std::string::npos || dot < slash) return url.substr(slash + 1);
  return url.substr(slash + 1, dot - slash - 1);
}

}  // namespace ormo::core
