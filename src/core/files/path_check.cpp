#include "core/files/path_check.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/base/error.h"

namespace ormo::core {
namespace {

namespace fs = std::filesystem;

// What the path stands for once links and dot entries are resolved, without a trailing separator.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error).lexically_normal();
  if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path())
    resolved = resolved.parent_path();
  return resolved;
}

// The path as a log line shows it: the NUL spelled out.
std::string Shown(std::string_view path) {
  std::string shown;
  for (const char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  return shown;
}

}  // namespace

void CheckPath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos)
    throw Error("a path may not hold a NUL: \"{}\"", Shown(path));
}

fs::path PathOf(std::string_view text) {
  CheckPath(text);
  return fs::path(text);
}

void RefuseIntoItself(std::string_view what, const fs::path& from, const fs::path& to) {
  const fs::path source = Resolved(from), target = Resolved(to);
  const auto [at, unused] = std::mismatch(source.begin(), source.end(), target.begin(), target.end());
  if (at == source.end())
    throw Error("{} of {} into {} refused: the target lies inside the source", what, from.string(),
                to.string());
}

}  // namespace ormo::core
