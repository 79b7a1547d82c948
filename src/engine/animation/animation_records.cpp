/*
 * Turns clips and controllers into versioned byte records and back, and registers the codecs that
 * make assets of them. The fields carry no tags: writer and reader follow the same fixed order, so
 * a change to one has to be made in the other as well. Loading takes two stages. The first parses
 * a record without reaching for other assets; the second wraps the result in an asset, and for a
 * controller first links the clips that the record names only by number.
 */
#include "engine/animation/animation_records.h"

#include <cmath>

#include "engine/animation/animation_assets.h"
#include "engine/assets/bundle/asset_codecs.h"

namespace ormo::engine {
namespace {

// The reader accepts exactly this number, so raising it turns away every record written before,
// which then has to be packed again.
constexpr std::uint8_t kClipVersion = 1;
constexpr std::uint8_t kControllerVersion = 1;

// Two wrap bytes and the key count come first, then four floats for each key: a curve of two keys
// takes 1 + 1 + 4 + 2 * 16 = 38 bytes.
void WriteCurve(ByteWriter& out, const AnimationCurve& curve) {
  out.U8(static_cast<std::uint8_t>(curve.pre_wrap));
  out.U8(static_cast<std::uint8_t>(curve.post_wrap));
  out.U32(static_cast<std::uint32_t>(curve.keys().size()));
  for (const Keyframe& key : curve.keys()) {
    out.F32(key.time);
    out.F32(key.value);
    out.F32(key.in_tangent);
    out.F32(key.out_tangent);
  }
}

CurveWrap ReadWrap(ByteReader& in) {
  const std::uint8_t value = in.U8();
  // One comparison covers the enum only while PingPong is its highest value; a wrap mode added
  // after it would be refused here. The check comes before the cast so that no value outside the
  // enum gets into a curve.
  if (value > static_cast<std::uint8_t>(CurveWrap::PingPong)) in.Fail("a curve's wrap mode is unknown");
  return static_cast<CurveWrap>(value);
}

// For numbers that later sums and comparisons rely on, where a NaN or an infinity would spread
// from one result to the next.
float Finite(ByteReader& in) {
  const float value = in.F32();
  if (!std::isfinite(value)) in.Fail("a number is not finite");
  return value;
}

AnimationCurve ReadCurve(ByteReader& in) {
  const CurveWrap pre = ReadWrap(in);
  const CurveWrap post = ReadWrap(in);
  // A stored key is four floats of four bytes, hence 16.
  std::vector<Keyframe> keys(in.Count(16));
  for (Keyframe& key : keys) {
    key.time = Finite(in);
    key.value = Finite(in);
    key.in_tangent = in.F32();  // infinite tangents make steps
    key.out_tangent = in.F32();
    // Tangents are tested for NaN alone, since Finite would also refuse the infinite ones that
    // steps need.
    if (std::isnan(key.in_tangent) || std::isnan(key.out_tangent)) in.Fail("a tangent is not a number");
  }
  AnimationCurve curve(std::move(keys));
  curve.pre_wrap = pre;
  curve.post_wrap = post;
  return curve;
}

}  // namespace

Bytes WriteAnimationClipRecord(const AnimationClip& clip) {
  ByteWriter out;
  out.U8(kClipVersion);
  out.String(clip.name);
  out.F32(clip.length);
  out.F32(clip.frame_rate);
  out.U8(clip.loop ? 1 : 0);
  out.U32(static_cast<std::uint32_t>(clip.events().size()));
  for (const AnimationEvent& event : clip.events()) {
    out.F32(event.time);
    out.String(event.function_name);
    out.String(event.string_parameter);
    out.F32(event.float_parameter);
    out.I32(event.int_parameter);
  }
  out.U32(static_cast<std::uint32_t>(clip.tracks.size()));
  for (const BoneTrack& track : clip.tracks) {
    out.String(track.path);
    for (const AnimationCurve& curve : track.position) WriteCurve(out, curve);
    for (const AnimationCurve& curve : track.rotation) WriteCurve(out, curve);
    for (const AnimationCurve& curve : track.scale) WriteCurve(out, curve);
  }
  return out.Take();
}

std::shared_ptr<AnimationClip> ReadAnimationClipRecord(ByteSpan record) {
  ByteReader in(record, "animation clip");
  if (in.U8() != kClipVersion) in.Fail("its version is unknown");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = in.String();
  clip->length = Finite(in);
  clip->frame_rate = Finite(in);
  // A length of 0 passes, so code that divides by a clip's length has to allow for it, as
  // Animator::InfoOf does by putting 1 in its place.
  if (clip->length < 0) in.Fail("its length is below 0");
  clip->loop = in.U8() != 0;
  std::vector<AnimationEvent> events(in.Count(17));
  for (AnimationEvent& event : events) {
    event.time = Finite(in);
    event.function_name = in.String();
    event.string_parameter = in.String();
    event.float_parameter = in.F32();
    event.int_parameter = in.I32();
  }
  clip->SetEvents(std::move(events));
  clip->tracks.resize(in.Count(4));
  for (BoneTrack& track : clip->tracks) {
    track.path = in.String();
    // No curve count is stored: a new track already has its curves, and these loops overwrite them
    // in place, in the order the writer took them.
    for (AnimationCurve& curve : track.position) curve = ReadCurve(in);
    for (AnimationCurve& curve : track.rotation) curve = ReadCurve(in);
    for (AnimationCurve& curve : track.scale) curve = ReadCurve(in);
  }
  // Bytes left over mean that the record does not have the layout read here, even if each field
  // looked valid by itself.
  if (!in.done()) in.Fail("it has bytes after its last field");
  return clip;
}

// The clips themselves are not written, only the number given for each state. Transitions and
// default states are stored by state name, not by position.
Bytes WriteAnimatorControllerRecord(const AnimatorController& controller,
                                    const std::vector<std::vector<int>>& clip_references) {
  ByteWriter out;
  out.U8(kControllerVersion);
  out.String(controller.name);
  out.U32(static_cast<std::uint32_t>(controller.parameters.size()));
  for (const AnimatorParameter& parameter : controller.parameters) {
    out.String(parameter.name);
    out.U8(static_cast<std::uint8_t>(parameter.type));
    out.F32(parameter.default_value);
  }
  out.U32(static_cast<std::uint32_t>(controller.layers.size()));
  for (std::size_t l = 0; l < controller.layers.size(); ++l) {
    const AnimatorLayer& layer = controller.layers[l];
    out.String(layer.name);
    out.F32(layer.default_weight);
    out.String(layer.default_state);
    out.U32(static_cast<std::uint32_t>(layer.states.size()));
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
      const AnimatorState& state = layer.states[s];
      out.String(state.name);
      // A layer or state beyond the end of the given lists counts as having no clip. With
      // clip_references {{2}} and two states in layer 0, the first state gets 2 and the second -1.
      out.I32(l < clip_references.size() && s < clip_references[l].size() ? clip_references[l][s] : -1);
      out.F32(state.speed);
      out.String(state.tag);
      out.U32(static_cast<std::uint32_t>(state.behaviours.size()));
      for (const std::string& behaviour : state.behaviours) out.String(behaviour);
      out.U32(static_cast<std::uint32_t>(state.transitions.size()));
      for (const AnimatorTransition& transition : state.transitions) {
        out.String(transition.destination);
        out.U8(transition.has_exit_time ? 1 : 0);
        out.F32(transition.exit_time);
        out.F32(transition.duration);
        out.U8(transition.fixed_duration ? 1 : 0);
        out.F32(transition.offset);
        out.U32(static_cast<std::uint32_t>(transition.conditions.size()));
        for (const AnimatorCondition& condition : transition.conditions) {
          out.String(condition.parameter);
          out.U8(static_cast<std::uint8_t>(condition.mode));
          out.F32(condition.threshold);
        }
      }
    }
  }
  return out.Take();
}

// The result is not ready to play: its states have no clips yet and Prepare has not run. The codec
// below does both once the clips can be resolved.
std::shared_ptr<AnimatorController> ReadAnimatorControllerRecord(
    ByteSpan record, std::vector<std::vector<int>>& clip_references) {
  ByteReader in(record, "animator controller");
  if (in.U8() != kControllerVersion) in.Fail("its version is unknown");
  auto controller = std::make_shared<AnimatorController>();
  controller->name = in.String();
  controller->parameters.resize(in.Count(9));
  for (AnimatorParameter& parameter : controller->parameters) {
    parameter.name = in.String();
    const std::uint8_t type = in.U8();
    // As with the wrap modes, Trigger has to stay the highest parameter type for this test to
    // hold.
    if (type > static_cast<std::uint8_t>(AnimatorParameterType::Trigger))
      in.Fail("a parameter's type is unknown");
    parameter.type = static_cast<AnimatorParameterType>(type);
    parameter.default_value = Finite(in);
  }
  controller->layers.resize(in.Count(16));
  // Whatever the caller's list held is replaced by one empty row for each layer. The loop then
  // adds one number for each state, -1 included, so that a row's index is also the state's index.
  clip_references.assign(controller->layers.size(), {});
  for (std::size_t l = 0; l < controller->layers.size(); ++l) {
    AnimatorLayer& layer = controller->layers[l];
    layer.name = in.String();
    layer.default_weight = Finite(in);
    layer.default_state = in.String();
    layer.states.resize(in.Count(24));
    for (AnimatorState& state : layer.states) {
      state.name = in.String();
      clip_references[l].push_back(in.I32());
      state.speed = Finite(in);
      state.tag = in.String();
      state.behaviours.resize(in.Count(4));
      for (std::string& behaviour : state.behaviours) behaviour = in.String();
      state.transitions.resize(in.Count(22));
      for (AnimatorTransition& transition : state.transitions) {
        transition.destination = in.String();
        transition.has_exit_time = in.U8() != 0;
        transition.exit_time = Finite(in);
        transition.duration = Finite(in);
        transition.fixed_duration = in.U8() != 0;
        transition.offset = Finite(in);
        transition.conditions.resize(in.Count(9));
        for (AnimatorCondition& condition : transition.conditions) {
          condition.parameter = in.String();
          const std::uint8_t mode = in.U8();
          // NotEqual has to stay the highest condition mode for the same reason.
          if (mode > static_cast<std::uint8_t>(ConditionMode::NotEqual))
            in.Fail("a condition's test is unknown");
          condition.mode = static_cast<ConditionMode>(mode);
          condition.threshold = Finite(in);
        }
      }
    }
  }
  if (!in.done()) in.Fail("it has bytes after its last field");
  return controller;
}

namespace {

// Clips and controllers in bundles: read on the loading thread, made into assets on the main thread.
const bool registered = [] {
  // The codecs are registered while the program's static objects are set up, as a side effect of
  // giving this constant its value.
  RegisterAssetCodec(
      AssetKind::AnimationClip,
      {&ClassOf<AnimationClipAsset>(),
       [](const BundleEntry&, Bytes record) -> std::any { return ReadAnimationClipRecord(record); },
       [](const BundleEntry&, std::any& prepared, AssetLinker&) -> Asset* {
         auto* asset = Asset::Make<AnimationClipAsset>("");
         // std::any gives its content back only under the exact type it was stored as. This cast
         // therefore has to name the type that ReadAnimationClipRecord returns; a pointer to a
         // const clip, for one, would throw.
         asset->clip = std::any_cast<std::shared_ptr<AnimationClip>&>(prepared);
         return asset;
       }});
  // Carries the parsed controller and its clip numbers from the first stage to the second.
  // std::any requires it to stay copyable.
  struct PreparedController {
    std::shared_ptr<AnimatorController> controller;
    std::vector<std::vector<int>> clips;
  };
  RegisterAssetCodec(
      AssetKind::AnimatorController,
      {&ClassOf<AnimatorControllerAsset>(),
       [](const BundleEntry&, Bytes record) -> std::any {
         PreparedController prepared;
         prepared.controller = ReadAnimatorControllerRecord(record, prepared.clips);
         return prepared;
       },
       [](const BundleEntry& entry, std::any& prepared, AssetLinker& links) -> Asset* {
         auto& made = std::any_cast<PreparedController&>(prepared);
         std::vector<AssetRef<AnimationClipAsset>> clips;
         // For clips {{0, -1}, {0}}, the first state of both layers takes the clip at reference 0,
         // the second state of layer 0 stays without one, and the list of held assets gets two
         // entries, one for each state that plays something.
         for (std::size_t l = 0; l < made.clips.size(); ++l)
           for (std::size_t s = 0; s < made.clips[l].size(); ++s) {
             const int index = made.clips[l][s];
             if (index < 0) continue;
             auto* clip = dynamic_cast<AnimationClipAsset*>(links.Resolve(static_cast<std::size_t>(index)));
             // The cast gives null both for a missing asset and for one that is not a clip, so the
             // two end in the same error.
             if (!clip)
               throw Error(
                   "the animator controller \"{}\" plays a clip in state \"{}\" that cannot be loaded",
                   entry.name, made.controller->layers[l].states[s].name);
             // The state shares the clip's data, while the list below holds the asset around it,
             // so that the clip counts as in use as long as the controller is loaded.
             made.controller->layers[l].states[s].clip = clip->clip;
             clips.emplace_back(clip);
           }
         // Prepare comes after the last clip is in place and before the asset takes the
         // controller, since from then on it is shared as const and can no longer be changed
         // through the asset.
         made.controller->Prepare();
         // The asset is made only after every clip has resolved, so an error above leaves no
         // half-filled asset behind.
         auto* asset = Asset::Make<AnimatorControllerAsset>("");
         asset->controller = made.controller;
         asset->clips = std::move(clips);
         return asset;
       }});
  return true;
}();

}  // namespace
}  // namespace ormo::engine
