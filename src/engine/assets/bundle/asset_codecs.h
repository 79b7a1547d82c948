// How each kind of asset becomes a bundle record and back.
//
// Packing writes a record from an asset's fields; references to other assets are not part of the record
// but of its index entry, and a record names them by their position in that list. Loading runs in two
// steps: Prepare works on the record's bytes alone and may run on a worker thread (a texture decodes its
// picture there); Make creates the asset on the main thread and links its references.
//
// Kinds that other parts of the engine define (templates, scenes and those that later come) register their
// own codec with RegisterAssetCodec before any bundle holding them is loaded.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/asset.h"
#include "engine/assets/asset_kind.h"
#include "engine/assets/bundle/bundle_format.h"

namespace ormo::engine {

class ClassInfo;
class Material;
class Mesh;
class Shader;
class Sprite;
class Texture;

// What a record needs while it is made: the assets its entry refers to.
class AssetLinker {
 public:
  virtual ~AssetLinker() = default;
  // The asset of the entry's reference at `index`, loaded when its bundle is open; null when the index is
  // out of range, the bundle is not loaded or the asset is not in it.
  virtual Asset* Resolve(size_t index) = 0;
  // The asset that content names, of a class that is `type`: "UI/bg.png" (found through the entry's
  // references, else in the same bundle) or "ui/common.ab:UI/bg.png" (in that bundle). Null as above.
  virtual Asset* ResolveNamed(std::string_view reference, const ClassInfo& type) = 0;
};

struct AssetCodec {
  // The class that `make` returns, by which loads that ask for a class find the records of a kind.
  const ClassInfo* type = nullptr;
  // Any thread. Throws ormo::Error when the record is damaged. The default hands the bytes on as they are.
  std::function<std::any(const BundleEntry& entry, Bytes record)> prepare;
  // Main thread. Returns a new asset, which the caller names when it has no name; throws ormo::Error when
  // the record is damaged, having unloaded what it made.
  std::function<Asset*(const BundleEntry& entry, std::any& prepared, AssetLinker& links)> make;
};

// Replaces the codec of a kind; a codec without `prepare` gets the default. Call it on the main thread,
// before bundles that hold the kind are loaded.
void RegisterAssetCodec(AssetKind kind, AssetCodec codec);
// The codec of the kind, or null when none is known.
const AssetCodec* FindAssetCodec(AssetKind kind);

// Scriptable data objects. A data record whose name ends in ".asset" holds one stored object; when its JSON
// names a class in "class" and that class was registered here, the class's reader makes the asset from the
// text, else it loads as a plain DataAsset. The reader throws ormo::Error when the text does not read.
// Register on the main thread, before bundles holding such records are loaded.
class DataAsset;
using DataClassReader = std::function<DataAsset*(std::string_view json)>;
void RegisterDataClass(std::string name, DataClassReader reader);

// The records of the engine's own kinds. Text, data and font records are the file's bytes as they are.
// Reference positions: a sprite's texture is reference 0; a material names its own.
Bytes WriteTextureRecord(const Texture& settings, ByteSpan encoded_image);
Bytes WriteSpriteRecord(const Sprite& sprite);
struct MaterialLinks {
  int shader = -1;                      // reference position of the shader, or -1
  std::map<std::string, int> textures;  // texture property -> reference position
};
Bytes WriteMaterialRecord(const Material& material, const MaterialLinks& links);
Bytes WriteShaderRecord(const Shader& shader);
// A mesh record starts with its version, which the reader checks: version 2 added the skin.
inline constexpr uint16_t kMeshRecordVersion = 2;
Bytes WriteMeshRecord(const Mesh& mesh);

}  // namespace ormo::engine
