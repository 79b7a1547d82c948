// A file's bytes as an asset: script text, tables, word lists, the entries of the script archive. Owned by
// the asset system like every asset; main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/asset.h"

namespace ormo::engine {

class TextAsset : public Asset {
 public:
  // The file as it was packed, which need not be text: Lua byte code and sound banks come this way too.
  std::string bytes;

  // The bytes read as UTF-8, without a leading byte-order mark.
  std::string_view text() const;

  static void Describe(auto& type) {
    type.Named("TextAsset");
    type.Base(of<Asset>);
    type.Field("bytes", &TextAsset::bytes,
               Says("the file as it was packed, which need not be text (Lua byte code and sound banks come "
                    "this way too)"));
    type.Property("text", &TextAsset::text,
                  Says("the bytes read as UTF-8, without a leading byte-order mark"));
  }
};

// JSON as packed: the bundle manifest, tables of game data. Readers parse `text()`.
class DataAsset : public TextAsset {
 public:
  static void Describe(auto& type) {
    type.Named("DataAsset");
    type.Base(of<TextAsset>);
  }
};

}  // namespace ormo::engine
