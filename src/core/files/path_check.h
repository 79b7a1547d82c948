// Checks on paths that arrive as text (from scripts, content and lists), shared by both file helpers.
//
// The file system ends a path at its first NUL, so a path holding one names another file than it says, and a
// folder walk that appends names to it lists the same folder for ever: such a path is refused. A copy or move
// of a folder into itself would never end either. Stateless; any thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace ormo::core {

// Raises an Error when `path` holds a NUL.
void CheckPath(std::string_view path);
// The path of `text`, refused as above.
std::filesystem::path PathOf(std::string_view text);
// Raises an Error when `to` is `from` or lies below it; `what` names the operation.
void RefuseIntoItself(std::string_view what, const std::filesystem::path& from,
                      const std::filesystem::path& to);

}  // namespace ormo::core
