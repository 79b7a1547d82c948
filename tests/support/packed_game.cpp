/*
 * Builds a small game in one fresh folder: sources, the package made from them and an empty data
 * folder, then points the engine's paths at the last two. The paths belong to the Application
 * class and not to the returned PackedGame.
 */
#include "tests/support/packed_game.h"

#include <vector>

#include "engine/device/application.h"
#include "engine/math/color.h"
#include "engine/render/image.h"
#include "tools/pack/packer.h"

namespace ormo::test {

namespace fs = std::filesystem;

fs::path PackedGame::PackageBundles() const { return package / "assets/resources/android/assetbundle"; }

fs::path PackedGame::UpdateBundles() const { return data / "update/resources/android/assetbundle"; }

std::string PackedGame::BundleFile(const std::string& bundle) const {
  // The last three characters are cut unchecked, so the name must end in ".ab": "ui/common.ab"
  // gives the stem "ui/common".
  const std::string stem = bundle.substr(0, bundle.size() - 3);  // without ".ab"
  for (const auto& entry : fs::recursive_directory_iterator(PackageBundles())) {
    const std::string relative = entry.path().lexically_relative(PackageBundles()).generic_string();
    // No slash may follow the stem, which keeps out files in a folder whose name merely starts
    // like the bundle's.
    if (relative.starts_with(stem + "_") && relative.ends_with(".ab") &&
        relative.find('/', stem.size()) == std::string::npos) {
      return relative;
    }
  }
  return "";
}

PackedGame PackGame(const std::string& name, FileTree sources) {
  const fs::path root = FreshFolder(name);
  // emplace leaves a config that the test wrote itself untouched.
  sources.emplace("config/game.json", R"({"resType": 2})");
  WriteTree(root / "sources", sources);
  PackedGame game{root / "package", root / "data"};
  pack::Pack(root / "sources", game.package);
  fs::create_directories(game.data);
  engine::Application::SetPaths(game.package.string(), game.data.string());
  return game;
}

std::string Picture(int width, int height) {
  std::vector<ByteColor> pixels(static_cast<size_t>(width * height), ByteColor{200, 100, 50, 255});
  const std::vector<uint8_t> png = engine::EncodePng(width, height, pixels);
  // Built from the byte range, so zero bytes inside the PNG don't end the string.
  return {png.begin(), png.end()};
}

}  // namespace ormo::test
