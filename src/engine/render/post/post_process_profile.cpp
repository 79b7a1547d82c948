/*
 * Builds post-processing profiles from JSON, from packed bundle records and from other profiles.
 * The bundle codec and CopyOf both lead to FromJson, which reads each section of the text into its
 * model through small helpers that fall back to a default for whatever is missing or of the wrong
 * type. In each section the settings are read before the switches, because switching a model on
 * validates the settings it holds at that moment.
 */
#include "engine/render/post/post_process_profile.h"

#include <algorithm>

#include "engine/assets/bundle/asset_codecs.h"
#include "engine/assets/text_asset.h"
#include "engine/base/log.h"
#include "engine/data/json.h"

namespace ormo::engine {
namespace {

// A packed profile is its settings as JSON, read as FromJson reads them.
const bool registered = [] {
  // The constant exists for its initialiser, which registers the codec during static
  // initialisation.
  RegisterAssetCodec(AssetKind::PostProcessProfile,
                     {&ClassOf<PostProcessProfile>(), nullptr,
                      [](const BundleEntry&, std::any& prepared, AssetLinker&) -> Asset* {
                        // The prepared value must hold Bytes; this form of any_cast throws on any
                        // other type. The text below is a view into that record, not a copy.
                        const Bytes& record = std::any_cast<Bytes&>(prepared);
                        return PostProcessProfile::FromJson(
                            "",
                            std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
                      }});
  return true;
}();

}  // namespace

void PostProcessModel::SetEnabled(bool on) {
  // Runs even when the model is already on. Values written while it is on stay unchecked until the
  // next such call.
  if (on) Validate();
  enabled_ = on;
}

// Keeps the knee that the bloom pass computes from threshold and softKnee from going negative; a
// softKnee of 1.5 becomes 1.
void BloomModel::Validate() {
  settings.intensity = std::max(settings.intensity, 0.f);
  settings.threshold = std::max(settings.threshold, 0.f);
  settings.softKnee = std::clamp(settings.softKnee, 0.f, 1.f);
}

PostProcessProfile* PostProcessProfile::Clone() const {
  auto* copy = Asset::Make<PostProcessProfile>(name());
  // Each model is assigned whole, with its switch and override flag, and without validation. A
  // model added to the profile needs its own line here.
  copy->bloom = bloom;
  copy->colorGrading = colorGrading;
  copy->radialBlur = radialBlur;
  copy->waterWave = waterWave;
  return copy;
}

namespace {

// Checks the type but not the range, so callers get the number just as written.
float Number(const Json& object, const char* key, float fallback) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<float>() : fallback;
}

void ReadSwitches(const Json& object, PostProcessModel& model) {
  if (!object.is_object()) return;
  if (auto e = object.find("enabled"); e != object.end() && e->is_boolean()) model.SetEnabled(e->get<bool>());
  if (auto o = object.find("override"); o != object.end() && o->is_boolean())
    model.SetOverride(o->get<bool>());
}

// A curve given as [[time, value], ...] in time order, smooth through its keys.
AnimationCurve CurveOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  std::vector<Keyframe> keys;
  if (found == object.end() || !found->is_array()) return {};
  for (const Json& pair : *found)
    if (pair.is_array() && pair.size() == 2 && pair[0].is_number() && pair[1].is_number())
      keys.push_back({pair[0].get<float>(), pair[1].get<float>()});
  // Each tangent is the slope between a key's two neighbours; an end key uses itself for the
  // missing one. Keys (0, 0), (0.5, 0.8), (1, 1) get 1.6, 1 and 0.4. A lone key has span 0 and
  // gets a flat tangent.
  for (size_t i = 0; i < keys.size(); ++i) {
    const Keyframe& before = keys[i > 0 ? i - 1 : i];
    const Keyframe& after = keys[i + 1 < keys.size() ? i + 1 : i];
    const float span = after.time - before.time;
    keys[i].in_tangent = keys[i].out_tangent = span > 0 ? (after.value - before.value) / span : 0;
  }
  return AnimationCurve(std::move(keys));
}

// Returns a reference into `object`, or to a static empty object that outlives the call, so a
// missing section reads like one with every field left out.
const Json& Part(const Json& object, const char* key) {
  static const Json empty = Json::object();
  const auto found = object.find(key);
  return found != object.end() && found->is_object() ? *found : empty;
}

}  // namespace

PostProcessProfile* PostProcessProfile::FromJson(std::string_view name, std::string_view json) {
  auto* profile = Asset::Make<PostProcessProfile>(std::string(name));
  // With exceptions off, broken text gives a discarded value, which fails the object test below.
  const Json root = Json::parse(json, nullptr, false);
  if (!root.is_object()) {
    Log::Error("post-processing profile {} is no JSON object; its defaults stand", name);
    return profile;
  }
  const Json& bloom = Part(root, "bloom");
  // The braces fill the fields in the order the struct declares them, so reordering those floats
  // there would swap values without an error. The fallbacks repeat the struct's own defaults.
  profile->bloom.settings = {Number(bloom, "intensity", 0.5f), Number(bloom, "threshold", 1.1f),
                             Number(bloom, "softKnee", 0.5f)};
  ReadSwitches(bloom, profile->bloom);

  const Json& grading = Part(root, "colorGrading");
  ColorGradingModel::BasicSettings& basic = profile->colorGrading.settings.basic;
  const Json& b = Part(grading, "basic");
  basic = {Number(b, "postExposure", 0), Number(b, "temperature", 0), Number(b, "tint", 0),
           Number(b, "hueShift", 0),     Number(b, "saturation", 1),  Number(b, "contrast", 1)};
  // The cast drops any fraction: 1.9 selects 1.
  profile->colorGrading.settings.tonemapper = int(Number(grading, "tonemapper", 0));
  const Json& c = Part(grading, "curves");
  profile->colorGrading.settings.curves = {CurveOf(c, "master"), CurveOf(c, "red"), CurveOf(c, "green"),
                                           CurveOf(c, "blue")};
  ReadSwitches(grading, profile->colorGrading);

  const Json& blur = Part(root, "radialBlur");
  profile->radialBlur.settings = {Number(blur, "sampleDistance", 0.2f), Number(blur, "strength", 3)};
  ReadSwitches(blur, profile->radialBlur);

  const Json& wave = Part(root, "waterWave");
  profile->waterWave.settings = {Number(wave, "waterWaveDistance", 30), Number(wave, "waterWaveSpeed", 10),
                                 Number(wave, "waterWaveStrength", 3)};
  ReadSwitches(wave, profile->waterWave);
  return profile;
}

PostProcessProfile* PostProcessProfile::CopyOf(const Asset* asset) {
  // A null asset fails both casts and ends in null.
  if (auto* profile = dynamic_cast<const PostProcessProfile*>(asset)) return profile->Clone();
  if (auto* data = dynamic_cast<const TextAsset*>(asset)) return FromJson(data->name(), data->text());
  return nullptr;
}

}  // namespace ormo::engine
