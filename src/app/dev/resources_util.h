// The kind of a content file by its extension, for development tools that sort content. Pure; any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace ormo::app {

enum class ResourceType : int32_t {
  texture = 0,
  font = 1,
  audio = 2,
  shader = 3,
  material = 4,
  controller = 5,
  fbx = 6,
  anim = 7,
  asset = 8,
  template_ = 9,
  scene = 10,
  script = 11,
  video = 12,
  none = 13,
};

class ResourcesUtil {
 public:
  // By the lower-cased extension; script sources are Lua. Animations and videos are never recognised.
  static ResourceType GetResourceType(std::string_view path);
};

}  // namespace ormo::app
