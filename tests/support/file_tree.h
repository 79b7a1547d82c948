// Small file trees for tests: write one from a table of relative paths and contents, read one back the same
// way to compare it whole.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace ormo::test {

using FileTree = std::map<std::string, std::string>;  // relative path with "/" -> content

void WriteTree(const std::filesystem::path& root, const FileTree& files);
// Regular files only; a missing root reads as empty.
FileTree ReadTree(const std::filesystem::path& root);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& content);

// A fresh, empty folder for the running test, below the test temporary folder.
std::filesystem::path FreshFolder(const std::string& name);

}  // namespace ormo::test
