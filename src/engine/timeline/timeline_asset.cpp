/*
 * Works out a timeline's length and its outputs from the tracks on each call, with nothing cached.
 */
#include "engine/timeline/timeline_asset.h"

#include <algorithm>

namespace ormo::engine {

double TimelineAsset::duration() const {
  if (fixed_duration > 0) return fixed_duration;
  double end = 0;
  for (const TimelineTrack& track : tracks)
    for (const TimelineClip& clip : track.clips) end = std::max(end, clip.end());
  return end;
}

std::vector<PlayableBinding> TimelineAsset::outputs() const {
  std::vector<PlayableBinding> bindings;
  // The bindings point into `tracks` and hold only while that vector stays unchanged.
  for (const TimelineTrack& track : tracks) bindings.push_back({track.name, &track});
  return bindings;
}

}  // namespace ormo::engine
