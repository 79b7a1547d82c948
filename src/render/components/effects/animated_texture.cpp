#include "render/components/effects/animated_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/material.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace ormo::render {

void AnimatedTexture::Start() {
  _size =
      Vector2(1.f / static_cast<float>(std::max(_uvTieX, 1)), 1.f / static_cast<float>(std::max(_uvTieY, 1)));
  _myRenderer = sceneObject().GetComponent<engine::Renderer>();
  if (!_myRenderer) SetEnabled(false);
}

void AnimatedTexture::Update() {
  engine::Renderer* renderer = _myRenderer.get();
  if (!renderer) return;
  const int columns = std::max(_uvTieX, 1), rows = std::max(_uvTieY, 1);
  const double frames = std::floor(engine::Time::timeSinceSceneLoad() * _fps);
  const int index = static_cast<int>(std::fmod(std::max(frames, 0.0), columns * rows));
  if (index == _lastIndex) return;
  const int column = index % columns, row = index / columns;
  if (engine::Material* material = renderer->material()) {
    material->SetTextureOffset("_MainTex", Vector2(_size.x * static_cast<float>(column),
                                                   1 - _size.y - _size.y * static_cast<float>(row)));
    material->SetTextureScale("_MainTex", _size);
  }
  _lastIndex = index;
}

}  // namespace ormo::render
