// The UI camera as the effect components and rigs find it for themselves: the camera on the scene object
// named "UICamera", wherever it stands. Main thread only.
#pragma once

#include <string_view>

namespace ormo::engine {
class Camera;
}  // namespace ormo::engine

namespace ormo::core {

inline constexpr std::string_view kUICameraName = "UICamera";

// The camera of the first scene object named "UICamera", or null.
engine::Camera* FindUICamera();

}  // namespace ormo::core
