/*
 * Walks a folder tree and collects relative file paths, sorting them at the end because the
 * directory iterator promises no order.
 */
#include "tools/pack/source_files.h"

#include <algorithm>

namespace ormo::pack {

std::vector<std::string> ListFiles(const std::filesystem::path& root) {
  std::vector<std::string> paths;
  if (!std::filesystem::is_directory(root)) return paths;
  for (auto item = std::filesystem::recursive_directory_iterator(root);
       item != std::filesystem::recursive_directory_iterator(); ++item) {
    if (item->path().filename().string().starts_with('.')) {
      // Skipping the entry alone would still let the walk descend into the hidden folder and list
      // its contents.
      if (item->is_directory()) item.disable_recursion_pending();
      continue;
    }
    if (item->is_regular_file())
      paths.push_back(std::filesystem::relative(item->path(), root).generic_string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace ormo::pack
