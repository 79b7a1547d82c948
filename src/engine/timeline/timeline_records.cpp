/*
 * Turns a timeline source into a binary record and back, and registers the codec that loads it.
 * Loading has two stages: the first decodes and checks the bytes without touching other assets,
 * the second resolves animations, makes playable assets and fills the timeline. The record has no
 * field tags, so writer and reader must go through the fields in the same order.
 */
#include "engine/timeline/timeline_records.h"

#include <cmath>

#include "engine/assets/bundle/asset_codecs.h"
#include "engine/data/json.h"
#include "engine/describe/saved.h"
#include "engine/timeline/timeline_asset.h"

namespace ormo::engine {
namespace {

// The reader takes this version alone, so a changed layout needs a new number to keep old records
// from being misread.
constexpr std::uint8_t kVersion = 1;

float Time(ByteReader& in) {
  const float value = in.F32();
  // Comparisons with NaN are false, so `value < 0` alone would let it through.
  if (!std::isfinite(value) || value < 0) in.Fail("a time is not a number of 0 or more");
  return value;
}

// Playable assets refer to no objects; their assets are found as a bundle's other content is.
class PlayableContext final : public LoadContext {
 public:
  explicit PlayableContext(AssetLinker& links) : links_(links) {}
  Object* ResolveObject(std::string_view, const ClassInfo&) override { return nullptr; }
  Object* ResolveAsset(std::string_view reference, const ClassInfo& type) override {
    return links_.ResolveNamed(reference, type);
  }

 private:
  // Borrowed; the context lives only within one MakePlayable call.
  AssetLinker& links_;
};

// Finds the class by name, makes an instance and fills its saved fields. Throws Error when the
// name gives no playable asset or the fields are not JSON; the caller adds the timeline's name.
std::unique_ptr<PlayableAsset> MakePlayable(const TimelineClipSource& source, AssetLinker& links) {
  const ClassInfo* type = ClassInfo::Find(source.playable);
  Object* made = type && type->creatable() ? type->Create() : nullptr;
  std::unique_ptr<PlayableAsset> playable(dynamic_cast<PlayableAsset*>(made));
  if (!playable) {
    // The class may be creatable yet of another kind: the cast then gives null, the pointer above
    // owns nothing and the object is still to be freed here.
    delete made;
    throw Error("its clip \"{}\" plays \"{}\", which is no playable asset class", source.name,
                source.playable);
  }
  // With exceptions off, bad text gives a discarded value, so the error can name the clip.
  const Json fields = Json::parse(source.fields, nullptr, false);
  if (fields.is_discarded()) throw Error("the fields of its clip \"{}\" are not JSON", source.name);
  PlayableContext context(links);
  Object* object = playable.get();
  LoadSavedFields(
      *type, [object](const ClassInfo& level) { return level.Cast(object); }, fields, context);
  return playable;
}

}  // namespace

Bytes WriteTimelineRecord(const TimelineSource& timeline) {
  ByteWriter out;
  out.U8(kVersion);
  out.F32(timeline.duration);
  out.U32(static_cast<std::uint32_t>(timeline.tracks.size()));
  for (const TimelineTrackSource& track : timeline.tracks) {
    out.String(track.name);
    out.U8(track.kind);
    out.U8(track.muted ? 1 : 0);
    out.U32(static_cast<std::uint32_t>(track.clips.size()));
    for (const TimelineClipSource& clip : track.clips) {
      out.String(clip.name);
      out.F32(clip.start);
      out.F32(clip.duration);
      out.F32(clip.clip_in);
      out.I32(clip.animation);
      out.String(clip.playable);
      out.String(clip.fields);
    }
  }
  return out.Take();
}

TimelineSource ReadTimelineRecord(ByteSpan record) {
  ByteReader in(record, "timeline");
  if (in.U8() != kVersion) in.Fail("its version is unknown");
  TimelineSource timeline;
  timeline.duration = Time(in);
  timeline.tracks.resize(in.Count(10));
  for (TimelineTrackSource& track : timeline.tracks) {
    track.name = in.String();
    track.kind = in.U8();
    // Bounds the later cast to TrackKind; a kind added after Playable must move this limit.
    if (track.kind > static_cast<std::uint8_t>(TrackKind::Playable)) in.Fail("a track's kind is unknown");
    track.muted = in.U8() != 0;
    track.clips.resize(in.Count(28));
    for (TimelineClipSource& clip : track.clips) {
      clip.name = in.String();
      clip.start = Time(in);
      clip.duration = Time(in);
      clip.clip_in = Time(in);
      clip.animation = in.I32();
      clip.playable = in.String();
      clip.fields = in.String();
    }
  }
  // Left-over bytes mean that the record does not match this layout, even if every field could be
  // read.
  if (!in.done()) in.Fail("it has bytes after its last field");
  return timeline;
}

namespace {

// Exists for its initializer, which registers the codec during static initialization.
const bool registered = [] {
  RegisterAssetCodec(AssetKind::Timeline,
                     {&ClassOf<TimelineAsset>(),
                      [](const BundleEntry&, Bytes record) -> std::any { return ReadTimelineRecord(record); },
                      [](const BundleEntry& entry, std::any& prepared, AssetLinker& links) -> Asset* {
                        // Holds what the function above returned; the reference avoids a copy.
                        const auto& source = std::any_cast<TimelineSource&>(prepared);
                        std::vector<TimelineTrack> tracks;
                        for (const TimelineTrackSource& track_source : source.tracks) {
                          TimelineTrack& track = tracks.emplace_back();
                          track.name = track_source.name;
                          track.kind = static_cast<TrackKind>(track_source.kind);
                          track.muted = track_source.muted;
                          for (const TimelineClipSource& clip_source : track_source.clips) {
                            TimelineClip& clip = track.clips.emplace_back();
                            clip.name = clip_source.name;
                            clip.start = clip_source.start;
                            clip.duration = clip_source.duration;
                            clip.clip_in = clip_source.clip_in;
                            // A negative index means no animation; 0 is a valid one.
                            if (clip_source.animation >= 0) {
                              clip.animation = dynamic_cast<AnimationClipAsset*>(
                                  links.Resolve(static_cast<std::size_t>(clip_source.animation)));
                              if (!clip.animation)
                                throw Error("the timeline \"{}\" animates with a clip that cannot be loaded",
                                            entry.name);
                            }
                            if (!clip_source.playable.empty()) {
                              try {
                                clip.playable = MakePlayable(clip_source, links);
                              } catch (const Error& error) {
                                // MakePlayable's text goes on from this prefix, as in: the
                                // timeline "A": its clip "B" plays "C", which is no playable asset
                                // class.
                                throw Error("the timeline \"{}\": {}", entry.name, error.what());
                              }
                            }
                          }
                        }
                        // Made only once every clip has loaded, so an error above leaves no
                        // half-filled asset behind.
                        auto* asset = Asset::Make<TimelineAsset>("");
                        asset->fixed_duration = source.duration;
                        asset->tracks = std::move(tracks);
                        return asset;
                      }});
  return true;
}();

}  // namespace
}  // namespace ormo::engine
