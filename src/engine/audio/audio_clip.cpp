/*
 * Registers, during static initialisation, how a packed sound record becomes an AudioClip. The
 * first function decodes the bytes and makes no asset; the second creates the clip and attaches
 * the samples, which travel between them in a std::any.
 */
#include "engine/audio/audio_clip.h"

#include "engine/assets/bundle/asset_codecs.h"
#include "engine/base/error.h"

namespace ormo::engine {
namespace {

// A record is the sound file as it was packed.
const bool registered = [] {
  RegisterAssetCodec(AssetKind::AudioClip,
                     {&ClassOf<AudioClip>(),
                      [](const BundleEntry& entry, Bytes record) -> std::any {
                        std::optional<DecodedSound> sound = DecodeSound(
                            std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
                        if (!sound)
                          throw Error("the sound \"{}\" is damaged: it cannot be decoded", entry.name);
                        // std::any needs a copyable value, and a shared pointer copies without
                        // duplicating the samples. The any_cast below must name exactly this type.
                        return std::make_shared<const DecodedSound>(std::move(*sound));
                      },
                      [](const BundleEntry&, std::any& prepared, AssetLinker&) -> Asset* {
                        auto* clip = Asset::Make<AudioClip>("");
                        clip->sound = std::any_cast<std::shared_ptr<const DecodedSound>&>(prepared);
                        return clip;
                      }});
  return true;
}();

}  // namespace
}  // namespace ormo::engine
