// The asset kinds that scripts receive from the resource facade, under the table `Engine`.
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/post/post_process_profile.h"
#include "script/binding/machine.h"
#include "script/bindings/engine_values.h"

namespace ormo::script {
namespace {

const BindingList kEngineAssetClasses =
    Classes<engine::TextAsset, engine::DataAsset, engine::Material, engine::AssetBundle, engine::Texture,
            engine::Sprite, engine::AudioClip, engine::PostProcessProfile, ByteColor>("Engine");

// A profile's effect models and their settings, which scripts reach through the profile.
const BindingList kPostProcessModels =
    Classes<engine::BloomModel, engine::BloomModel::Settings, engine::ColorGradingModel,
            engine::ColorGradingModel::Settings, engine::ColorGradingModel::BasicSettings,
            engine::RadialBlurModel, engine::RadialBlurModel::Settings, engine::WaterWaveModel,
            engine::WaterWaveModel::Settings>("Engine");

}  // namespace
}  // namespace ormo::script
