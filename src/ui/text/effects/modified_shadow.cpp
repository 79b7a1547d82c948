/*
 * Builds a round outline by appending shifted copies of the original vertices ring by ring, then
 * moving them in front of the originals. Setters and getters clamp to the same minimums, so that
 * loaded field values too give at least one ring and two copies in it.
 */
#include "ui/text/effects/modified_shadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/describe/describe.h"

namespace ormo::ui {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<ModifiedShadow>()),
                          engine::ClassInfo::Register(engine::ClassOf<CircleOutline>()), true);

}  // namespace

void ModifiedShadow::ModifyMesh(std::vector<engine::UIVertex>& stream) {
  if (!IsActive()) return;
  ModifyVertices(stream);
}

void CircleOutline::SetCircleCount(int value) {
  m_circleCount = std::max(value, kMinCircleCount);
  Changed();
}

void CircleOutline::SetFirstSample(int value) {
  m_firstSample = std::max(value, kMinFirstSample);
  Changed();
}

void CircleOutline::SetSampleIncrement(int value) {
  m_sampleIncrement = std::max(value, kMinSampleIncrement);
  Changed();
}

void CircleOutline::ModifyVertices(std::vector<engine::UIVertex>& verts) {
  // Taken before the stream grows: each pass copies the original range alone, not the copies made
  // so far.
  const size_t count = verts.size();
  const int rings = circleCount();
  const Vector2 distance = effectDistance();
  for (int r = 1; r <= rings; ++r) {
    // With the defaults the four rings hold 2, 6, 10 and 14 copies.
    const int copies = firstSample() + (r - 1) * sampleIncrement();
    const double step = 2 * std::numbers::pi / copies;
    // Ring 1 with two copies has a step of 180 degrees and a turn of 90, which puts them at 90 and
    // 270 degrees.
    const double turn = r % 2 == 1 ? step / 2 : 0;
    const float reach = float(r) / float(rings);
    for (int j = 0; j < copies; ++j) {
      const double angle = step * j + turn;
      ApplyShadow(verts, effectColor(), 0, count, distance.x * reach * float(std::cos(angle)),
                  distance.y * reach * float(std::sin(angle)));
    }
  }
  // The copies first, so that the graphic's own triangles are drawn over them.
  std::rotate(verts.begin(), verts.begin() + long(count), verts.end());
}

}  // namespace ormo::ui
