/*
 * Writes and reads whole files and trees in binary, so contents compare byte for byte, and gives
 * each test its own folder.
 */
#include "tests/support/file_tree.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace ormo::test {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the content is written out before
  // the function returns. An existing file is replaced.
  std::ofstream(file, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteTree(const fs::path& root, const FileTree& files) {
  fs::create_directories(root);
  for (const auto& [path, content] : files) WriteFile(root / path, content);
}

FileTree ReadTree(const fs::path& root) {
  FileTree tree;
  std::error_code error;
  if (!fs::is_directory(root, error)) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // is_regular_file follows links, so links are ruled out separately. Empty folders leave no
    // trace in the result.
    if (entry.is_regular_file() && !entry.is_symlink()) {
      tree[entry.path().lexically_relative(root).generic_string()] = ReadFile(entry.path());
    }
  }
  return tree;
}

fs::path FreshFolder(const std::string& name) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string unique = name;
  if (test) unique = std::string(test->test_suite_name()) + "." + test->name() + "." + name;
  // Parameterized tests have "/" in their names, which would make nested folders:
  // "Sizes/Pack.Reads/0.game" becomes "Sizes_Pack.Reads_0.game".
  for (char& c : unique) {
    if (c == '/') c = '_';
  }
  // The process id keeps apart the same test run at once from several checkouts or build presets; the
  // process's folder goes when it ends.
  struct ProcessFolder {
    fs::path path = fs::path(testing::TempDir()) / ("ormo-" + std::to_string(::getpid()));
    ~ProcessFolder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static const ProcessFolder process;
  const fs::path folder = process.path / unique;
  // Asking twice for the same name within a test empties the first folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

}  // namespace ormo::test
