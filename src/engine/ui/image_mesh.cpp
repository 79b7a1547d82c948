/*
 * Turns a rectangle and a sprite's texture area into vertices, appended four at a time to the
 * caller's list, which is never cleared here. Plain, sliced, straight and completely filled
 * pictures are upright quads from one helper. A partial radial fill picks a centre, a start angle
 * and a signed sweep, and is then cut at the rectangle's corners into triangles. Positions and
 * texture coordinates are cut in the same proportion, so a partial fill uncovers the picture
 * instead of squeezing it.
 */
#include "engine/ui/image_mesh.h"

#include <cmath>

namespace ormo::engine {
namespace {

UIVertex Vertex(const Vector2& position, const Vector2& uv, ByteColor color) {
  UIVertex v;
  v.position = Vector3(position, 0);
  v.uv0 = uv;
  v.color = color;
  return v;
}

// The texture coordinate of a point of the rectangle.
Vector2 UvAt(const Rect& rect, const Rect& uv, const Vector2& p) {
  // The floor prevents a division by zero for a rectangle without width or height; the result is
  // then the low edge of the texture area.
  const Vector2 t = (p - rect.min()) / glm::max(rect.size(), Vector2(1e-6f));
  return uv.min() + t * uv.size();
}

// A triangle as a quad whose last vertex repeats the first: every mesh stays a list of quads.
void AppendTriangle(std::vector<UIVertex>& out, const Rect& rect, const Rect& uv, ByteColor color,
                    const Vector2& a, const Vector2& b, const Vector2& c) {
  out.push_back(Vertex(a, UvAt(rect, uv, a), color));
  out.push_back(Vertex(b, UvAt(rect, uv, b), color));
  out.push_back(Vertex(c, UvAt(rect, uv, c), color));
  out.push_back(Vertex(c, UvAt(rect, uv, c), color));
}

// Where a ray from `center` at `angle` (radians, 0 along +x, counter-clockwise) leaves the rectangle.
Vector2 RayExit(const Rect& rect, const Vector2& center, float angle) {
  const Vector2 d(std::cos(angle), std::sin(angle));
  float t = 1e30f;
  // The nearest side ahead wins. Components within 1e-6 of zero count as parallel to a side:
  // cos(pi/2) in floats is about -4e-8, and from a centre on the left edge it would give distance
  // 0 and collapse the ray onto the centre.
  if (d.x > 1e-6f) t = std::min(t, (rect.x + rect.width - center.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (rect.x - center.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (rect.y + rect.height - center.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (rect.y - center.y) / d.y);
  return center + d * std::max(t, 0.f);
}

// A negative `sweep` turns clockwise. Example: a square filled from its lower left corner with
// start pi/2 and sweep -3 pi/8 meets the upper right corner at -pi/4, so the cuts are 0, -pi/4 and
// -3 pi/8 and two triangles come out.
void BuildRadial(std::vector<UIVertex>& out, const Rect& rect, const Rect& uv, ByteColor color,
                 const Vector2& center, float start, float sweep) {
  // Cut the sweep where it passes a corner, so that each piece is one triangle from the centre.
  const Vector2 corners[4] = {
      rect.min(), {rect.x + rect.width, rect.y}, rect.max(), {rect.x, rect.y + rect.height}};
  std::vector<float> cuts = {0, sweep};
  for (const Vector2& corner : corners) {
    const Vector2 to = corner - center;
    if (SquaredMagnitude(to) < 1e-12f) continue;
    float angle = std::atan2(to.y, to.x) - start;
    // Measured along the sweep's own direction, in [0, 2 pi).
    if (sweep < 0) angle = -angle;
    // The inner fmod can leave a negative remainder; adding a full turn and reducing again turns
    // -pi/2 into 3 pi/2.
    angle = std::fmod(std::fmod(angle, 2 * kPi) + 2 * kPi, 2 * kPi);
    if (angle < std::abs(sweep)) cuts.push_back(sweep < 0 ? -angle : angle);
  }
  // Ordered from 0 towards the end of the sweep, so that neighbours in the list bound one piece.
  std::sort(cuts.begin(), cuts.end(), [&](float a, float b) { return sweep < 0 ? a > b : a < b; });
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (std::abs(cuts[i + 1] - cuts[i]) < 1e-6f) continue;
    const Vector2 a = RayExit(rect, center, start + cuts[i]);
    const Vector2 b = RayExit(rect, center, start + cuts[i + 1]);
    // Clockwise on screen, whichever way the fill turns.
    if (sweep < 0)
      AppendTriangle(out, rect, uv, color, center, a, b);
    else
      AppendTriangle(out, rect, uv, color, center, b, a);
  }
}

}  // namespace

void AppendQuad(std::vector<UIVertex>& out, const Rect& position, const Rect& uv, ByteColor color) {
  const Vector2 p0 = position.min(), p1 = position.max(), t0 = uv.min(), t1 = uv.max();
  out.push_back(Vertex({p0.x, p1.y}, {t0.x, t1.y}, color));
  out.push_back(Vertex({p1.x, p1.y}, {t1.x, t1.y}, color));
  out.push_back(Vertex({p1.x, p0.y}, {t1.x, t0.y}, color));
  out.push_back(Vertex({p0.x, p0.y}, {t0.x, t0.y}, color));
}

void BuildSimpleImage(std::vector<UIVertex>& out, const Rect& rect, const SpriteFrame& sprite,
                      ByteColor color, bool preserve_aspect, Vector2 pivot) {
  Rect place = rect;
  // An empty rectangle or a sprite without a size has no usable ratio and skips the fitting.
  // Example: a 200x100 sprite in a 100x100 box has ratio 2 against 1, so the height becomes 50 and
  // a pivot of 0.5 raises it by 25.
  if (preserve_aspect && sprite.size.x > 0 && sprite.size.y > 0 && rect.width > 0 && rect.height > 0) {
    const float picture = sprite.size.x / sprite.size.y, box = rect.width / rect.height;
    if (picture > box) {
      place.height = rect.width / picture;
      place.y += (rect.height - place.height) * pivot.y;
    } else {
      place.width = rect.height * picture;
      place.x += (rect.width - place.width) * pivot.x;
    }
  }
  AppendQuad(out, place, sprite.uv, color);
}

void BuildSlicedImage(std::vector<UIVertex>& out, const Rect& rect, const SpriteFrame& sprite,
                      ByteColor color, bool fill_center, float pixels_per_unit_multiplier) {
  // The sprite's size is a divisor further down, so a sprite without one is stretched as a single
  // quad.
  if (sprite.border == Vector4(0) || sprite.size.x <= 0 || sprite.size.y <= 0) {
    AppendQuad(out, rect, sprite.uv, color);
    return;
  }
  const float unit =
      1 / std::max(sprite.pixels_per_unit * std::max(pixels_per_unit_multiplier, 1e-4f), 1e-4f);
  Vector4 border = sprite.border * unit;  // canvas units: left, bottom, right, top
  // Borders that do not fit shrink in proportion.
  const float across = border.x + border.z, up = border.y + border.w;
  // With left 30, right 10 and a width of 20 the factor is 0.5: the borders become 15 and 5 and
  // use up the middle column.
  if (across > rect.width && across > 0) border.x *= rect.width / across, border.z *= rect.width / across;
  if (up > rect.height && up > 0) border.y *= rect.height / up, border.w *= rect.height / up;
  const float xs[4] = {rect.x, rect.x + border.x, rect.x + rect.width - border.z, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + border.y, rect.y + rect.height - border.w, rect.y + rect.height};
  // Taken from the sprite's pixels, not from the shrunk canvas borders, so a squeezed border still
  // shows its whole strip of the picture.
  const Vector4 uv_border(
      sprite.border.x / sprite.size.x * sprite.uv.width, sprite.border.y / sprite.size.y * sprite.uv.height,
      sprite.border.z / sprite.size.x * sprite.uv.width, sprite.border.w / sprite.size.y * sprite.uv.height);
  const float us[4] = {sprite.uv.x, sprite.uv.x + uv_border.x, sprite.uv.x + sprite.uv.width - uv_border.z,
                       sprite.uv.x + sprite.uv.width};
  const float vs[4] = {sprite.uv.y, sprite.uv.y + uv_border.y, sprite.uv.y + sprite.uv.height - uv_border.w,
                       sprite.uv.y + sprite.uv.height};
  for (int row = 2; row >= 0; --row)
    for (int column = 0; column < 3; ++column) {
      if (!fill_center && row == 1 && column == 1) continue;
      if (xs[column + 1] - xs[column] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      AppendQuad(out, Rect::MinMax({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}),
                 Rect::MinMax({us[column], vs[row]}, {us[column + 1], vs[row + 1]}), color);
    }
}

void BuildFilledImage(std::vector<UIVertex>& out, const Rect& rect, const SpriteFrame& sprite,
                      ByteColor color, const FillSettings& fill) {
  const float amount = Clamp01(fill.amount);
  if (amount <= 0) return;
  const Rect& uv = sprite.uv;
  if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
    const bool across = fill.method == FillMethod::Horizontal;
    Rect place = rect, part = uv;
    // Example: 0.25 of a width of 200 from origin 1 keeps 50 units starting at 150, with the last
    // quarter of the texture area. An origin other than 1 counts as 0.
    if (across) {
      place.width *= amount;
      part.width *= amount;
      if (fill.origin == 1)
        place.x = rect.x + rect.width - place.width, part.x = uv.x + uv.width - part.width;
    } else {
      place.height *= amount;
      part.height *= amount;
      if (fill.origin == 1)
        place.y = rect.y + rect.height - place.height, part.y = uv.y + uv.height - part.height;
    }
    AppendQuad(out, place, part, color);
    return;
  }
  if (amount >= 1) {
    AppendQuad(out, rect, uv, color);
    return;
  }
  // The fill turns about `center` through the angles [low, low + range] that lie inside the rectangle:
  // clockwise from the upper end, counter-clockwise from the lower one (angles counter-clockwise from +x).
  const Vector2 lo = rect.min(), hi = rect.max(), mid = rect.center();
  // Keeps the index within the four-entry tables below: 5 wraps to 1.
  const int origin = fill.origin & 3;
  Vector2 center = mid;
  float low = 0, range = 2 * kPi;
  if (fill.method == FillMethod::Radial90) {
    const Vector2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    const float lows[4] = {0, -kPi / 2, -kPi, kPi / 2};
    center = corners[origin];
    low = lows[origin];
    range = kPi / 2;
  } else if (fill.method == FillMethod::Radial180) {
    const Vector2 edges[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
    const float lows[4] = {0, -kPi / 2, -kPi, kPi / 2};
    center = edges[origin];
    low = lows[origin];
    range = kPi;
  } else {
    const float directions[4] = {-kPi / 2, 0, kPi / 2, kPi};
    low = directions[origin];
  }
  // `amount` is a share of the angle, not of the area.
  const float sweep = range * amount;
  // For a full circle both ends are the same direction, so `low` starts the fill either way round.
  if (fill.clockwise)
    BuildRadial(out, rect, uv, color, center, fill.method == FillMethod::Radial360 ? low : low + range,
                -sweep);
  else
    BuildRadial(out, rect, uv, color, center, low, sweep);
}

}  // namespace ormo::engine
