/*
 * Matches by recursion: each call settles the front of the pattern and hands the remainders on,
 * until an empty pattern meets an empty path. Wildcards try the shortest stretch first and
 * backtrack.
 */
#include "tools/pack/glob.h"

namespace ormo::pack {

bool GlobMatch(std::string_view pattern, std::string_view path) {
  if (pattern.empty()) return path.empty();
  if (pattern.starts_with("**")) {
    std::string_view rest = pattern.substr(2);
    // "a/**/b" also matches "a/b".
    if (rest.starts_with('/') && GlobMatch(rest.substr(1), path)) return true;
    for (size_t skip = 0; skip <= path.size(); ++skip) {
      if (GlobMatch(rest, path.substr(skip))) return true;
    }
    return false;
  }
  if (pattern.front() == '*') {
    for (size_t skip = 0; skip <= path.size(); ++skip) {
      if (GlobMatch(pattern.substr(1), path.substr(skip))) return true;
      if (skip < path.size() && path[skip] == '/') break;
    }
    return false;
  }
  if (path.empty()) return false;
  if (pattern.front() == '?' ? path.front() == '/' : pattern.front() != path.front()) return false;
  return GlobMatch(pattern.substr(1), path.substr(1));
}

}  // namespace ormo::pack
