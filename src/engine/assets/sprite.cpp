/*
 * Makes a sprite in code, named after its texture or unnamed without one; border and packed keep
 * their defaults.
 */
#include "engine/assets/sprite.h"

namespace ormo::engine {

Sprite* Sprite::Create(Texture* texture, const Rect& area, Vector2 pivot, float pixelsPerUnit) {
  auto* sprite = Asset::Make<Sprite>(texture ? texture->name() : std::string());
  sprite->texture = texture;
  sprite->rect = area;
  sprite->pivot = pivot;
  sprite->pixels_per_unit = pixelsPerUnit;
  return sprite;
}

}  // namespace ormo::engine
