/*
 * Draws a graphic's shadow or outline by adding moved, recoloured copies of its vertices to the
 * mesh stream. ModifyMesh appends the copies through ApplyShadow, then rotates the stream to bring
 * them to the front. The setters end in Changed, which marks the graphic's vertices dirty if there
 * is a graphic.
 */
#include "engine/ui/effects/shadow.h"

#include <algorithm>

namespace ormo::engine {

void Shadow::Changed() {
  if (Graphic* target = graphic()) target->SetVerticesDirty();
}

void Shadow::SetEffectColor(const Color& color) {
  effect_color_ = color;
  Changed();
}

void Shadow::SetEffectDistance(const Vector2& distance) {
  // Each axis is clamped on its own: (700, -5) is kept as (600, -5).
  effect_distance_ = glm::clamp(distance, Vector2(-600), Vector2(600));
  Changed();
}

void Shadow::SetUseGraphicAlpha(bool value) {
  use_graphic_alpha_ = value;
  Changed();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& stream, const Color& color, size_t start, size_t end, float x,
                         float y) const {
  stream.reserve(stream.size() + (end - start));
  for (size_t i = start; i < end; ++i) {
    UIVertex vertex = stream[i];
    vertex.position += Vector3(x, y, 0);
    ByteColor painted = ByteColor::From(color);
    // Integer scaling by the source vertex's alpha: 128 over a vertex alpha of 100 gives 12800 /
    // 255 = 50.
    if (use_graphic_alpha_) painted.a = uint8_t(painted.a * stream[i].color.a / 255);
    vertex.color = painted;
    stream.push_back(vertex);
  }
}

// Copies go first in the stream so that the graphic's own triangles are drawn over them.
void Shadow::ModifyMesh(std::vector<UIVertex>& stream) {
  if (!IsActive()) return;
  const size_t count = stream.size();
  ApplyShadow(stream, effect_color_, 0, count, effect_distance_.x, effect_distance_.y);
  std::rotate(stream.begin(), stream.begin() + long(count), stream.end());
}

void Outline::ModifyMesh(std::vector<UIVertex>& stream) {
  if (!IsActive()) return;
  // Taken before any copy is added, so that each corner copies the originals alone: 6 vertices
  // become 30, not 96.
  const size_t count = stream.size();
  const Vector2 d = effectDistance();
  for (const Vector2& corner :
       {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)})
    ApplyShadow(stream, effectColor(), 0, count, corner.x, corner.y);
  std::rotate(stream.begin(), stream.begin() + long(count), stream.end());
}

}  // namespace ormo::engine
