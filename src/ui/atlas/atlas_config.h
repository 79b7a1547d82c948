// The switches and rules of the run-time icon atlas: which bundles' images are copied into shared atlas
// textures, and how those textures are cut. Plain values; main thread only.
#pragma once

#include <string>

namespace ormo::ui {

struct AtlasConfig {
  // Master switch for copying icons into atlases.
  static inline bool useDynamicAtlas = true;
  // Cells are filled by the GPU's texture copy, the one fill method there is.
  static constexpr bool kUsingCopyTexture = true;
};

// One atlas rule: the images of bundles whose name begins with `path` go into atlases of the family
// `atlasName`, `size` texels square, cut into cells of `itemSize`.
struct DynamicAtlasConfig {
  std::string path;
  std::string atlasName;
  int size = 0;
  int itemSize = 0;
  int offset = 0;  // carried into the atlas; nothing reads it
  bool topFirst = true;
};

}  // namespace ormo::ui
