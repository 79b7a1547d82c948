// The sun's shadow map: one depth picture of the scene's occluders as the sun sees them, drawn in one pass
// over the slice of a camera's view that the shadows cover, and read by every later draw until the next
// pass. Shaders ask for it with ormo_SunShadow (see shader_library.h); the map, its placement and whether
// it is on reach them as values of the draw context, so they hold for every camera that draws after.
//
// Depth is packed into the colour channels of an ordinary target, so that any device that draws can cast.
// Only renderers whose first material is opaque cast. Graphics thread (the main thread here).
#pragma once

#include "engine/math/math.h"

namespace ormo::engine {

class Camera;
class DrawContext;
class SunShadow;

// Where the map stands: the sun's view and projection of the covered slice, the depth they span in metres
// and the world size of one texel.
struct ShadowFrame {
  Matrix4x4 view{1};
  Matrix4x4 projection{1};
  float depth = 1;
  float texel = 1;
};

class ShadowMap {
 public:
  // What the last pass drew, for tests and benchmarks.
  struct Pass {
    int frame = -1;
    int resolution = 0;
    float distance = 0;  // metres of the view covered
    int casters = 0;
  };

  // Draws what `sun`'s occluder layers hold, from its sun light, over `camera`'s view up to the covered
  // distance, and leaves the map for the shaders. Leaves the device's target and camera to be set again.
  static void Draw(Camera& camera, const SunShadow& sun, DrawContext& draw);
  // Shaders sample no shadows until the next Draw, and the map's memory goes back.
  static void Off(DrawContext& draw);
  static const Pass& lastPass();

  // The sun's view of the slice of `camera` from its near plane to `distance` metres, for a map of
  // `resolution` texels a side: a box round the slice, reaching back towards the sun for casters outside
  // it, moved in whole texels so that the shadows of still things stay put while the camera moves.
  static ShadowFrame FrameFor(const Camera& camera, const Vector3& sun_direction, float distance,
                              int resolution);

  // How far past the covered slice, towards the sun, an occluder still casts.
  static constexpr float kCasterReach = 20;
};

}  // namespace ormo::engine
