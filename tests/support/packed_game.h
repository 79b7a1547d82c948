// A small game packed by the real packer, with the device roots pointed at it: the package is the streaming
// root's owner and a fresh folder is the persistent data. Tests write the sources as a file tree.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/file_tree.h"

namespace ormo::test {

struct PackedGame {
  std::filesystem::path package;  // the installed package: "assets/" below it is the streaming root
  std::filesystem::path data;     // the persistent data folder

  // The package's bundle folder and the update tree's.
  std::filesystem::path PackageBundles() const;
  std::filesystem::path UpdateBundles() const;
  // The file of a bundle in the package's bundle folder ("ui/common_<md5>.ab"), relative to it; "" when
  // the package has no such bundle.
  std::string BundleFile(const std::string& bundle) const;
};

// Adds "config/game.json" when the tree has none. Throws when packing fails.
PackedGame PackGame(const std::string& name, FileTree sources);

// A PNG picture of that size.
std::string Picture(int width, int height);

}  // namespace ormo::test
