// AnimatedTexture: plays a texture sheet (a grid of frames in one texture, left to right, top row first) on
// its renderer's own material by moving the main texture's offset, at a steady rate of frames since the
// scene loaded. Counts below 1 count as 1. Effect templates carry it; main thread only.
#pragma once

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace ormo::render {

class AnimatedTexture final : public engine::Component {
 public:
  int32_t _uvTieX = 1;  // columns
  int32_t _uvTieY = 1;  // rows
  int32_t _fps = 10;
  Vector2 _size{1, 1};  // one frame, in texture space
  engine::Handle<engine::Renderer> _myRenderer;
  int32_t _lastIndex = -1;

  void Start() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("AnimatedTexture");
    type.Base(engine::of<engine::Component>);
    type.Saved("_uvTieX", &AnimatedTexture::_uvTieX, engine::Says("frames across the sheet"));
    type.Saved("_uvTieY", &AnimatedTexture::_uvTieY, engine::Says("frames down the sheet"));
    type.Saved("_fps", &AnimatedTexture::_fps, engine::Says("frames a second (10)"));
  }
};

}  // namespace ormo::render
