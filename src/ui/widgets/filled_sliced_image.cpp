/*
 * Builds the mesh of a sliced picture: the borders become cap widths, the fill amount places four
 * columns across the rectangle, and three quads join neighbouring columns. Positions and texture
 * coordinates are worked out as separate arrays that share an index, so both must change together.
 * Without a sprite, or for another image type, the base class draws instead.
 */
#include "ui/widgets/filled_sliced_image.h"

#include <algorithm>
#include <array>

#include "engine/ui/rect_transform.h"

namespace ormo::ui {

void FilledSlicedImage::UpdateUvRect(const engine::Sprite& sprite) {
  // Mesh rebuilds with the same sprite reuse the rectangle; another sprite's id forces a new
  // computation.
  if (uvFlag && uvSprite_ == sprite.id()) return;
  uvRect = {0, 0, 1, 1};
  const engine::Texture* texture = sprite.texture.get();
  if (sprite.packed && texture && texture->width > 0 && texture->height > 0) {
    const Rect& r = sprite.textureRect();
    const auto width = static_cast<float>(texture->width), height = static_cast<float>(texture->height);
    uvRect = {r.x / width, r.y / height, r.width / width, r.height / height};
  }
  uvSprite_ = sprite.id();
  uvFlag = true;
}

void FilledSlicedImage::OnPopulateMesh(engine::MeshBuilder& mesh) {
  const engine::Sprite* active = overrideSprite();
  if (!active || type() != Type::Sliced) {
    UIImage::OnPopulateMesh(mesh);
    return;
  }
  UpdateUvRect(*active);
  mesh.Clear();

  const Rect r = PixelSnappedRect();
  const Rect laid = rectTransform().rect();
  const engine::SpriteFrame frame = Frame();
  // The horizontal borders in canvas units, fitted to r as a sliced image fits them.
  const float unit = 1 / std::max(pixelsPerUnit(), 1e-4f);
  // A border of 20 at 2 pixels per unit is a cap 10 units wide; the lower bound keeps a zero from
  // dividing.
  float left = active->border.x * unit, right = active->border.z * unit;
  // Pixel snapping may change the width, and the caps follow in proportion.
  if (laid.width > 0) {
    left *= r.width / laid.width;
    right *= r.width / laid.width;
  }
  // Caps wider than the whole rectangle shrink together: 30 and 30 in a width of 40 become 20 and
  // 20.
  if (left + right > r.width && left + right > 0) {
    const float shrink = r.width / (left + right);
    left *= shrink;
    right *= shrink;
  }
  const float f = fillAmount();
  const float filled = f * r.width;
  const float caps = r.width > 0 ? (left + right) / r.width : 0;

  std::array<float, 4> xs{};
  // With width 100 and caps of 20, caps is 0.4: a fill of 0.7 puts the columns at 0, 20, 50 and
  // 70, and a fill of 0.2 at 0, 10, 10 and 20, a middle of no width.
  if (f < caps)
    xs = {0, filled / 2, filled / 2, filled};
  else
    xs = {0, left, filled - right, filled};

  // The sprite's outer and inner edges in texture coordinates.
  const Rect& outer = frame.uv;
  const float inner_left =
      frame.size.x > 0 ? outer.x + active->border.x / frame.size.x * outer.width : outer.x;
  const float inner_right =
      frame.size.x > 0 ? outer.x + outer.width - active->border.z / frame.size.x * outer.width : outer.x;
  std::array<float, 4> us{uvRect.x, inner_left, inner_right, outer.x + outer.width};
  // The shortened caps show the sprite's outer ends instead of squeezing the full caps: 20 filled
  // on a sprite 100 wide, with uvRect spanning 0 to 1, gives 0.1 and 0.9.
  if (caps > f) {
    const float pixel_width = std::max(active->rect.width, 1e-4f);
    us[1] = uvRect.x + uvRect.width * (filled * 0.5f / pixel_width);
    us[2] = uvRect.x + uvRect.width - (us[1] - uvRect.x);
  }

  const ByteColor tint = ByteColor::From(color());
  const float v0 = uvRect.y, v1 = uvRect.y + uvRect.height;
  for (int i = 0; i < 3; ++i) {
    const float x0 = r.x + xs[i], x1 = r.x + xs[i + 1];
    // Read before the quad's vertices are added, so the triangle indices start at this quad's
    // first corner, 4 in the second round.
    const int first = mesh.vertexCount();
    const auto vertex = [&](float x, float y, float u, float v) {
      engine::UIVertex made;
      made.position = Vector3(x, y, 0);
      made.uv0 = Vector2(u, v);
      made.color = tint;
      mesh.AddVertex(made);
    };
    vertex(x0, r.y, us[i], v0);
    vertex(x0, r.y + r.height, us[i], v1);
    vertex(x1, r.y + r.height, us[i + 1], v1);
    vertex(x1, r.y, us[i + 1], v0);
    mesh.AddTriangle(first, first + 1, first + 2);
    mesh.AddTriangle(first + 2, first + 3, first);
  }
}

}  // namespace ormo::ui
