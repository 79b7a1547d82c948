// A font file as packed (TrueType or OpenType); the text system reads its glyphs. Main thread only.
#pragma once

#include <string>

#include "engine/assets/asset.h"

namespace ormo::engine {

class Font : public Asset {
 public:
  std::string bytes;

  static void Describe(auto& type) {
    type.Named("Font");
    type.Base(of<Asset>);
  }
};

}  // namespace ormo::engine
