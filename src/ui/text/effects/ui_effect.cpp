/*
 * Tints mesh vertices with one colour or by their place within a bounding rectangle. BlendColor
 * edits the mesh's vertices directly, while the gradients go through PaintGradient, which measures
 * the bounds of each group of stream vertices, lets the effect paint them and writes the stream
 * back. The gradients multiply what the vertices already hold, so they add to the work of effects
 * that ran earlier.
 */
#include "ui/text/effects/ui_effect.h"

#include <algorithm>
#include <span>

#include "engine/describe/describe.h"
#include "ui/text/effects/quad_stream.h"

namespace ormo::ui::UiEffect {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<BlendColor>()),
                          engine::ClassInfo::Register(engine::ClassOf<GradientColor>()),
                          engine::ClassInfo::Register(engine::ClassOf<GradientAlpha>()), true);

// The result may leave 0..1, as 0.8 + 0.5 = 1.3 does in Additive mode; the conversion back to
// bytes clamps it.
float Channel(BlendColor::BlendMode mode, float vertex, float colour) {
  switch (mode) {
    case BlendColor::BlendMode::Multiply:
      return vertex * colour;
    case BlendColor::BlendMode::Additive:
      return vertex + colour;
    case BlendColor::BlendMode::Subtractive:
      return vertex - colour;
    case BlendColor::BlendMode::Override:
      return colour;
  }
  // Reached when the mode holds a number outside the enum: the vertex keeps its channel.
  return vertex;
}

// The blend factors of a vertex within bounds: vertical, then horizontal.
struct Gradient {
  Vector2 low{0}, high{0};
  float offset_vertical = 0, offset_horizontal = 0;

  // The offset slides the ramp: with low 10, extent 20 and offset 0.25, a vertex at 20 gets 0.5 +
  // 0.25 = 0.75, and from 25 upwards the factor stays at 1. The test for a zero extent avoids a
  // division by zero.
  static float Factor(float at, float low, float extent, float offset) {
    return std::clamp(extent == 0 ? offset : (at - low) / extent + offset, 0.f, 1.f);
  }
  float Vertical(const Vector3& p) const { return Factor(p.y, low.y, high.y - low.y, offset_vertical); }
  float Horizontal(const Vector3& p) const { return Factor(p.x, low.x, high.x - low.x, offset_horizontal); }
};

// Calls paint(vertex, gradient) for every vertex, the bounds taken over the whole stream or per character.
template <class Paint>
void PaintGradient(engine::MeshBuilder& mesh, bool split, float offset_vertical, float offset_horizontal,
                   Paint paint) {
  PooledStream pooled(mesh);
  std::vector<engine::UIVertex>& stream = *pooled;
  if (stream.empty()) return;
  // Without the split the whole stream is one group and the loop runs once.
  const size_t group = split ? size_t(kStreamVerticesPerQuad) : stream.size();
  for (size_t begin = 0; begin < stream.size(); begin += group) {
    const std::span<engine::UIVertex> part(stream.data() + begin, std::min(group, stream.size() - begin));
    // The bounds start from a vertex of the group, not from zero, or a group away from the origin
    // would get bounds that reach back to it.
    Gradient gradient{Vector2(part[0].position), Vector2(part[0].position), offset_vertical,
                      offset_horizontal};
    for (const engine::UIVertex& v : part) {
      gradient.low = glm::min(gradient.low, Vector2(v.position));
      gradient.high = glm::max(gradient.high, Vector2(v.position));
    }
    // A second pass, because the factors need the finished bounds.
    for (engine::UIVertex& v : part) paint(v, gradient);
  }
  WriteStreamBack(mesh, stream);
}

Color Blend(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

}  // namespace

void BlendColor::ModifyMesh(engine::MeshBuilder& mesh) {
  if (!IsActive()) return;
  for (engine::UIVertex& v : mesh.vertices()) {
    const Color own = v.color.ToColor();
    const Color blended{Channel(m_blendMode, own.r, m_color.r), Channel(m_blendMode, own.g, m_color.g),
                        Channel(m_blendMode, own.b, m_color.b), own.a};
    const uint8_t alpha = v.color.a;
    v.color = ByteColor::From(blended);  // clamps each channel
    // Puts back the exact byte instead of one that went through a float.
    v.color.a = alpha;
  }
}

void GradientColor::ModifyMesh(engine::MeshBuilder& mesh) {
  if (!IsActive()) return;
  PaintGradient(mesh, m_splitTextGradient, m_gradientOffsetVertical, m_gradientOffsetHorizontal,
                [this](engine::UIVertex& v, const Gradient& g) {
                  // The two axes multiply: a vertical and a horizontal blend of 0.5 leave a
                  // quarter of the vertex's channel. White on all four sides changes nothing.
                  const Color tint = Blend(m_colorBottom, m_colorTop, g.Vertical(v.position)) *
                                     Blend(m_colorLeft, m_colorRight, g.Horizontal(v.position));
                  v.color = ByteColor::From(v.color.ToColor() * tint);
                });
}

void GradientAlpha::ModifyMesh(engine::MeshBuilder& mesh) {
  if (!IsActive()) return;
  PaintGradient(
      mesh, m_splitTextGradient, m_gradientOffsetVertical, m_gradientOffsetHorizontal,
      [this](engine::UIVertex& v, const Gradient& g) {
        const float vertical = m_alphaBottom + (m_alphaTop - m_alphaBottom) * g.Vertical(v.position);
        const float horizontal = m_alphaLeft + (m_alphaRight - m_alphaLeft) * g.Horizontal(v.position);
        // The temporary colour only serves to clamp and convert the alpha; red, green and blue of
        // the vertex stay untouched.
        v.color.a = ByteColor::From(Color{0, 0, 0, v.color.ToColor().a * vertical * horizontal}).a;
      });
}

}  // namespace ormo::ui::UiEffect
