/*
 * Turns parsed JSON sources into the bytes of animation clips, animator controllers, timelines and
 * navigation meshes. Each importer checks the keys of the objects it reads, fills an engine
 * structure, using defaults for optional settings, and passes it to an engine writer or, for
 * meshes, to the baker. Controllers and timelines don't load the animations they play: the
 * caller's `clip` function turns a field into a number, and that number is stored. Mistakes are
 * reported on the field that holds them, while errors thrown by the engine's controller check or
 * by the baker are reported on the root.
 */
#include "tools/pack/world_import.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/animation/animation_records.h"
#include "engine/base/error.h"
#include "engine/navigation/nav_mesh_bake.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_records.h"
#include "tools/pack/pack_error.h"

namespace ormo::pack {
namespace {

using engine::AnimationCurve;
using engine::Keyframe;

// [[time, value], ...] or [[time, value, in, out], ...]; keys without tangents run straight to their
// neighbours.
AnimationCurve CurveOf(const JsonField& field) {
  // Works in two passes, because the outgoing tangent of a key needs the key after it. `given`
  // runs parallel to `keys` and marks those that brought their own tangents.
  std::vector<Keyframe> keys;
  std::vector<bool> given;
  for (size_t i = 0; i < field.size(); ++i) {
    const JsonField key = field[i];
    const size_t count = key.size();
    if (count != 2 && count != 4)
      key.Fail(fmt::format("has {} numbers", count), "write [time, value] or [time, value, in, out]");
    const std::vector<float> v = key.Numbers(count);
    // Times must rise strictly; two keys at the same time would make `slope` below divide by zero.
    if (!keys.empty() && v[0] <= keys.back().time)
      key.Fail("is not later than the key before it", "list keys in time order");
    keys.push_back({v[0], v[1], count == 4 ? v[2] : 0, count == 4 ? v[3] : 0});
    given.push_back(count == 4);
  }
  // Fills in straight-line tangents. For [0, 0], [2, 4], [3, 4] the first key gets in 0 and out 2,
  // the middle one in 2 and out 0, and the last one 0 for both, since a side without a neighbour
  // counts as flat. Keys with tangents of their own are left alone, but their neighbours still
  // measure the slope to them.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (given[i]) continue;
    const auto slope = [&](size_t a, size_t b) {
      return (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time);
    };
    keys[i].in_tangent = i > 0 ? slope(i - 1, i) : 0;
    keys[i].out_tangent = i + 1 < keys.size() ? slope(i, i + 1) : 0;
  }
  return AnimationCurve(std::move(keys));
}

// `axes` serves both as the list of allowed keys and as the order of the slots: the curve under
// axes[i] lands in curves[i]. An axis that is left out gets a curve without keys.
template <size_t N>
void ChannelsOf(const JsonField& field, std::array<AnimationCurve, N>& curves,
                const std::array<std::string_view, N>& axes) {
  CheckKeys(field, axes);
  for (size_t i = 0; i < N; ++i) curves[i] = CurveOf(field[axes[i]]);
}

Vector3 VectorOf(const JsonField& field) {
  const std::vector<float> v = field.Numbers(3);
  return {v[0], v[1], v[2]};
}

}  // namespace

// The length is read before the events because it bounds their times.
engine::Bytes ImportAnimationClip(const JsonField& root, const std::string& name) {
  CheckKeys(root, std::array<std::string_view, 5>{"length", "frameRate", "loop", "events", "tracks"});
  engine::AnimationClip clip;
  clip.name = name;
  clip.length = root["length"].Float();
  if (clip.length < 0) root["length"].Fail("is below 0", "give the clip's length in seconds");
  clip.frame_rate = root["frameRate"].Float(30);
  clip.loop = root["loop"].Bool(false);
  std::vector<engine::AnimationEvent> events;
  const JsonField event_list = root["events"];
  for (size_t i = 0; i < event_list.size(); ++i) {
    const JsonField event = event_list[i];
    CheckKeys(event, std::array<std::string_view, 5>{"time", "function", "text", "float", "int"});
    const float time = event["time"].Float();
    // Both ends are allowed: in a clip of length 2 an event may sit at 0 or at 2, and in a clip of
    // length 0 only at 0.
    if (time < 0 || time > clip.length)
      event["time"].Fail("lies outside the clip", "give a time from 0 to the length");
    events.push_back({time, event["function"].String(), event["text"].String(""), event["float"].Float(0),
                      event["int"].Int(0)});
    if (events.back().function_name.empty())
      event["function"].Fail("is empty", "name the method that hears it");
  }
  clip.SetEvents(std::move(events));
  const JsonField tracks = root["tracks"];
  for (size_t i = 0; i < tracks.size(); ++i) {
    const JsonField source = tracks[i];
    CheckKeys(source, std::array<std::string_view, 4>{"path", "position", "rotation", "scale"});
    engine::BoneTrack& track = clip.tracks.emplace_back();
    track.path = source["path"].String("");
    // A group that is absent leaves the track's curves as they were constructed; one that is
    // present sets every axis, even those it doesn't name.
    if (source["position"].present()) ChannelsOf(source["position"], track.position, {"x", "y", "z"});
    if (source["rotation"].present()) ChannelsOf(source["rotation"], track.rotation, {"x", "y", "z", "w"});
    if (source["scale"].present()) ChannelsOf(source["scale"], track.scale, {"x", "y", "z"});
  }
  return engine::WriteAnimationClipRecord(clip);
}

// Builds the controller and, beside it, a table of clip numbers. Transitions and default states
// are kept as names, which are checked once everything has been read, so a transition may name a
// state that comes later in the file.
engine::Bytes ImportAnimatorController(const JsonField& root,
                                       const std::function<int(const JsonField&)>& clip) {
  CheckKeys(root, std::array<std::string_view, 2>{"parameters", "layers"});
  engine::AnimatorController controller;
  constexpr std::array<std::pair<std::string_view, engine::AnimatorParameterType>, 4> kTypes = {{
      {"Float", engine::AnimatorParameterType::Float},
      {"Int", engine::AnimatorParameterType::Int},
      {"Bool", engine::AnimatorParameterType::Bool},
      {"Trigger", engine::AnimatorParameterType::Trigger},
  }};
  constexpr std::array<std::pair<std::string_view, engine::ConditionMode>, 6> kModes = {{
      {"If", engine::ConditionMode::If},
      {"IsFalse", engine::ConditionMode::IsFalse},
      {"Greater", engine::ConditionMode::Greater},
      {"Less", engine::ConditionMode::Less},
      {"Equals", engine::ConditionMode::Equals},
      {"NotEqual", engine::ConditionMode::NotEqual},
  }};
  // Looks a text up in a table of name and value pairs, with case mattering: "float" as a type
  // fails with "write one of Float, Int, Bool, Trigger". `known` is complete only when no name
  // matched, which is when it is needed. The fallback must have the table's value type, since the
  // lambda's returns have to agree on one type.
  const auto choose = [](const JsonField& field, const auto& names, auto fallback) {
    if (!field.present()) return fallback;
    const std::string text = field.String();
    std::string known;
    for (const auto& [name, value] : names) {
      if (name == text) return value;
      known += fmt::format("{}{}", known.empty() ? "" : ", ", name);
    }
    field.Fail(fmt::format("\"{}\" is no choice here", text), fmt::format("write one of {}", known));
  };

  const JsonField parameters = root["parameters"];
  for (size_t i = 0; i < parameters.size(); ++i) {
    const JsonField p = parameters[i];
    CheckKeys(p, std::array<std::string_view, 3>{"name", "type", "default"});
    // Defaults are stored as floats whatever the type: true becomes 1, false 0, and a number is
    // taken as it is. Presence is tested before the JSON value is looked at.
    controller.parameters.push_back(
        {p["name"].String(), choose(p["type"], kTypes, engine::AnimatorParameterType::Float),
         p["default"].present() && p["default"].json().is_boolean() ? (p["default"].Bool() ? 1.0f : 0.0f)
                                                                    : p["default"].Float(0)});
  }
  // clips[l][s] is the clip number of state s in layer l; it must keep step with controller.layers
  // and their states.
  std::vector<std::vector<int>> clips;
  const JsonField layers = root["layers"];
  if (layers.size() == 0) root["layers"].Fail("has no layer", "give at least one layer with its states");
  for (size_t l = 0; l < layers.size(); ++l) {
    const JsonField source = layers[l];
    CheckKeys(source, std::array<std::string_view, 4>{"name", "weight", "default", "states"});
    engine::AnimatorLayer& layer = controller.layers.emplace_back();
    layer.name = source["name"].String(fmt::format("Layer {}", l));
    layer.default_weight = source["weight"].Float(1);
    layer.default_state = source["default"].String("");
    // Opens this layer's row, even if the layer has no states, so that later layers keep their
    // index.
    clips.emplace_back();
    const JsonField states = source["states"];
    for (size_t s = 0; s < states.size(); ++s) {
      const JsonField state_source = states[s];
      CheckKeys(state_source,
                std::array<std::string_view, 6>{"name", "clip", "speed", "tag", "behaviours", "transitions"});
      engine::AnimatorState& state = layer.states.emplace_back();
      state.name = state_source["name"].String();
      state.speed = state_source["speed"].Float(1);
      state.tag = state_source["tag"].String("");
      // A state without a clip still takes its place in the row, as -1; leaving it out would shift
      // the clips of the states after it.
      clips.back().push_back(state_source["clip"].present() ? clip(state_source["clip"]) : -1);
      const JsonField behaviours = state_source["behaviours"];
      for (size_t b = 0; b < behaviours.size(); ++b) state.behaviours.push_back(behaviours[b].String());
      const JsonField transitions = state_source["transitions"];
      for (size_t t = 0; t < transitions.size(); ++t) {
        const JsonField tr = transitions[t];
        CheckKeys(tr, std::array<std::string_view, 6>{"to", "exitTime", "duration", "fixedDuration", "offset",
                                                      "conditions"});
        engine::AnimatorTransition& transition = state.transitions.emplace_back();
        transition.destination = tr["to"].String();
        // Presence decides, not the value: "exitTime": 0 counts as an exit time. Without the key,
        // exit_time is 1 but the flag stays false.
        transition.has_exit_time = tr["exitTime"].present();
        transition.exit_time = tr["exitTime"].Float(1);
        transition.duration = tr["duration"].Float(0);
        transition.fixed_duration = tr["fixedDuration"].Bool(false);
        transition.offset = tr["offset"].Float(0);
        const JsonField conditions = tr["conditions"];
        for (size_t c = 0; c < conditions.size(); ++c) {
          const JsonField cond = conditions[c];
          CheckKeys(cond, std::array<std::string_view, 3>{"parameter", "mode", "threshold"});
          transition.conditions.push_back({cond["parameter"].String(),
                                           choose(cond["mode"], kModes, engine::ConditionMode::If),
                                           cond["threshold"].Float(0)});
        }
        // An empty "conditions" list counts as none, so it passes only together with "exitTime".
        if (!transition.has_exit_time && transition.conditions.empty())
          tr.Fail("has neither an exit time nor a condition", "give it \"exitTime\" or \"conditions\"");
      }
    }
  }
  try {
    // Prepare runs on a copy, so whatever it changes stays out of the record, which is written
    // from the controller as it was read.
    engine::AnimatorController check = controller;
    check.Prepare();
  } catch (const ormo::Error& error) {
    root.Fail(error.what(), "name only states of the same layer and declared parameters");
  }
  return engine::WriteAnimatorControllerRecord(controller, clips);
}

engine::Bytes ImportTimeline(const JsonField& root, const std::function<int(const JsonField&)>& clip) {
  CheckKeys(root, std::array<std::string_view, 2>{"duration", "tracks"});
  engine::TimelineSource timeline;
  // Left out, the duration goes into the record as 0; no end is worked out here from the clips.
  timeline.duration = root["duration"].Float(0);
  if (timeline.duration < 0)
    root["duration"].Fail("is below 0", "give seconds, or leave it out to end with the last clip");
  constexpr std::array<std::pair<std::string_view, engine::TrackKind>, 3> kKinds = {{
      {"Animation", engine::TrackKind::Animation},
      {"Activation", engine::TrackKind::Activation},
      {"Playable", engine::TrackKind::Playable},
  }};
  const JsonField tracks = root["tracks"];
  for (size_t t = 0; t < tracks.size(); ++t) {
    const JsonField source = tracks[t];
    CheckKeys(source, std::array<std::string_view, 4>{"name", "kind", "muted", "clips"});
    engine::TimelineTrackSource& track = timeline.tracks.emplace_back();
    track.name = source["name"].String();
    const std::string kind = source["kind"].String("Playable");
    // `found` is used again for each clip below, where the kind decides which fields are needed.
    const auto found =
        std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& k) { return k.first == kind; });
    if (found == kKinds.end())
      source["kind"].Fail(fmt::format("\"{}\" is no kind of track", kind),
                          "write Animation, Activation or Playable");
    track.kind = static_cast<std::uint8_t>(found->second);
    track.muted = source["muted"].Bool(false);
    const JsonField clips = source["clips"];
    for (size_t c = 0; c < clips.size(); ++c) {
      const JsonField clip_source = clips[c];
      CheckKeys(clip_source, std::array<std::string_view, 7>{"name", "start", "duration", "clipIn",
                                                             "animation", "type", "fields"});
      engine::TimelineClipSource& made = track.clips.emplace_back();
      // An unnamed clip is named after its track and its position: the first one of "Doors"
      // becomes "Doors 0".
      made.name = clip_source["name"].String(fmt::format("{} {}", track.name, c));
      made.start = clip_source["start"].Float(0);
      made.duration = clip_source["duration"].Float();
      made.clip_in = clip_source["clipIn"].Float(0);
      // Zero is allowed for all three, so a clip may have no length.
      if (made.start < 0 || made.duration < 0 || made.clip_in < 0)
        clip_source.Fail("has a time below 0", "give start, duration and clipIn in seconds from 0");
      // The key check accepts "animation", "type" and "fields" on any track, but each is read only
      // for the kind that uses it. A clip on an Activation track takes just its name and times.
      if (found->second == engine::TrackKind::Animation) {
        if (!clip_source["animation"].present())
          clip_source.Fail("plays no animation", "name an .anim file under \"animation\"");
        made.animation = clip(clip_source["animation"]);
      }
      if (found->second == engine::TrackKind::Playable) {
        if (!clip_source["type"].present())
          clip_source.Fail("names no playable class", "name it under \"type\"");
        made.playable = clip_source["type"].String();
        if (clip_source["fields"].present()) {
          if (!clip_source["fields"].json().is_object())
            clip_source["fields"].Fail("is no object", "give the playable's saved fields as an object");
          // The playable's fields are kept as JSON text; apart from being an object, nothing about
          // them is checked here.
          made.fields = clip_source["fields"].json().dump();
        }
      }
    }
  }
  return engine::WriteTimelineRecord(timeline);
}

// Gathers boxes, quads and triangles into one list of triangles, adds the links and bakes the
// result. The named areas are read before any shape, because shapes and links may refer to them.
engine::Bytes ImportNavMesh(const JsonField& root) {
  CheckKeys(root, std::array<std::string_view, 7>{"agent", "cell", "areas", "boxes", "quads", "triangles",
                                                  "links"});
  engine::NavMeshSource source;
  engine::NavMeshBakeSettings settings;
  const JsonField agent = root["agent"];
  CheckKeys(agent, std::array<std::string_view, 4>{"radius", "height", "maxClimb", "maxSlope"});
  // The fallback is the value the settings were constructed with, so each key left out keeps the
  // engine's default. The same holds for the settings below.
  settings.agent_radius = agent["radius"].Float(settings.agent_radius);
  settings.agent_height = agent["height"].Float(settings.agent_height);
  settings.max_climb = agent["maxClimb"].Float(settings.max_climb);
  settings.max_slope = agent["maxSlope"].Float(settings.max_slope);
  const JsonField cell = root["cell"];
  CheckKeys(cell, std::array<std::string_view, 2>{"size", "height"});
  settings.cell_size = cell["size"].Float(settings.cell_size);
  settings.cell_height = cell["height"].Float(settings.cell_height);

  const JsonField areas = root["areas"];
  for (const std::string& name : areas.Keys()) {
    const int number = areas[name].Int();
    // Own names may not take numbers below 3, though a shape may still give such a number
    // directly.
    if (number < 3 || number >= engine::kAreaCount)
      areas[name].Fail(fmt::format("is area {}", number), "number your own areas from 3 to 31");
    source.area_names.emplace_back(number, name);
  }
  // Accepts a number, a name or nothing, which means walkable. With "areas": {"Mud": 5}, both
  // "Mud" and 5 give 5; a number needs no entry in "areas". The built-in names are compared first,
  // so an own area called "Jump" can be reached only by its number.
  const auto area_of = [&](const JsonField& field) -> int {
    if (!field.present()) return engine::kWalkableArea;
    if (field.json().is_number_integer()) {
      const int number = field.Int();
      if (number < 0 || number >= engine::kAreaCount) field.Fail("is no area", "write a number from 0 to 31");
      return number;
    }
    const std::string name = field.String();
    if (name == "Walkable") return engine::kWalkableArea;
    if (name == "Not Walkable") return engine::kNotWalkableArea;
    if (name == "Jump") return engine::kJumpArea;
    for (const auto& [number, known] : source.area_names)
      if (known == name) return number;
    field.Fail(fmt::format("\"{}\" is no area", name),
               "name Walkable, Not Walkable, Jump or one of \"areas\"");
  };
  const auto triangle = [&](const Vector3& a, const Vector3& b, const Vector3& c, int area) {
    // Has to be taken before the insert, as it is the index of the first new vertex. Triangles
    // share no vertices: the second one starts at 3 and uses 3, 4 and 5. `areas` gets one entry
    // per triangle, not per vertex.
    const auto base = static_cast<std::uint32_t>(source.vertices.size());
    source.vertices.insert(source.vertices.end(), {a, b, c});
    source.indices.insert(source.indices.end(), {base, base + 1, base + 2});
    source.areas.push_back(static_cast<std::uint8_t>(area));
  };
  // Splits along the line from a to c, so the corners must go round the outline; given crosswise,
  // the two halves would not cover the quad.
  const auto quad = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, int area) {
    triangle(a, b, c, area);
    triangle(a, c, d, area);
  };

  // A box is solid: agents walk on its top and round its sides.
  const JsonField boxes = root["boxes"];
  for (size_t i = 0; i < boxes.size(); ++i) {
    const JsonField box = boxes[i];
    CheckKeys(box, std::array<std::string_view, 3>{"min", "max", "area"});
    const Vector3 lo = VectorOf(box["min"]);
    const Vector3 hi = VectorOf(box["max"]);
    // The low corner must be smaller on every axis, so a box without height is refused; a flat
    // surface can be given as a quad.
    if (!glm::all(glm::lessThan(lo, hi)))
      box.Fail("has a min that is not below its max", "give the low corner first");
    const int area = area_of(box["area"]);
    // The top comes first, then the sides at low z, high z, low x and high x; there is no bottom
    // face. The top's corner order makes its normal point up: for a box from (0, 0, 0) to (2, 1,
    // 3) the first triangle's cross product is (0, 6, 0). The box's area applies to all five
    // faces, which add ten triangles.
    quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, area);
    quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, area);
    quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, area);
    quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, area);
    quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, area);
  }
  const JsonField quads = root["quads"];
  for (size_t i = 0; i < quads.size(); ++i) {
    const JsonField q = quads[i];
    CheckKeys(q, std::array<std::string_view, 2>{"corners", "area"});
    const JsonField corners = q["corners"];
    if (corners.size() != 4)
      corners.Fail(fmt::format("has {} corners", corners.size()),
                   "give four corners in order round the quad");
    quad(VectorOf(corners[0]), VectorOf(corners[1]), VectorOf(corners[2]), VectorOf(corners[3]),
         area_of(q["area"]));
  }
  const JsonField triangles = root["triangles"];
  for (size_t i = 0; i < triangles.size(); ++i) {
    const JsonField t = triangles[i];
    CheckKeys(t, std::array<std::string_view, 2>{"corners", "area"});
    const JsonField corners = t["corners"];
    if (corners.size() != 3)
      corners.Fail(fmt::format("has {} corners", corners.size()), "give three corners");
    triangle(VectorOf(corners[0]), VectorOf(corners[1]), VectorOf(corners[2]), area_of(t["area"]));
  }
  const JsonField links = root["links"];
  for (size_t i = 0; i < links.size(); ++i) {
    const JsonField link = links[i];
    CheckKeys(link, std::array<std::string_view, 5>{"start", "end", "radius", "bidirectional", "area"});
    // Presence is tested first because area_of would turn a missing area into walkable, whereas a
    // link defaults to the jump area.
    source.links.push_back({VectorOf(link["start"]), VectorOf(link["end"]), link["radius"].Float(0.5f),
                            link["bidirectional"].Bool(true),
                            link["area"].present() ? area_of(link["area"]) : engine::kJumpArea});
  }
  try {
    // The baker's error concerns the level as a whole, so it is reported on the root rather than
    // on a single shape.
    return engine::BakeNavMesh(source, settings);
  } catch (const ormo::Error& error) {
    root.Fail(error.what(), "give the level walkable ground that an agent of this size fits on");
  }
}

}  // namespace ormo::pack
