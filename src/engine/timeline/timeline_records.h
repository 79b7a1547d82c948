// How timelines are stored in bundles. An animation clip names its animation by the position of that clip
// among the references of its bundle entry; a playable clip names the class of its asset and keeps the
// asset's saved fields as JSON, read when the timeline is made.
//
// Writing is for the content packer (any thread); reading makes the asset (main thread).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/bundle/byte_io.h"

namespace ormo::engine {

struct TimelineClipSource {
  std::string name;
  float start = 0;
  float duration = 0;
  float clip_in = 0;
  int animation = -1;         // reference position, or -1
  std::string playable;       // class name, or empty
  std::string fields = "{}";  // the playable asset's saved fields, as JSON
};

struct TimelineTrackSource {
  std::string name;
  std::uint8_t kind = 0;  // a TrackKind
  bool muted = false;
  std::vector<TimelineClipSource> clips;
};

struct TimelineSource {
  float duration = 0;  // 0: the end of the last clip
  std::vector<TimelineTrackSource> tracks;
};

Bytes WriteTimelineRecord(const TimelineSource& timeline);
// Throws Error when the record is damaged.
TimelineSource ReadTimelineRecord(ByteSpan record);

}  // namespace ormo::engine
