// Outline effects drawn from copies of a graphic's vertices. ModifiedShadow hands the vertex stream, while
// the effect is enabled, to ModifyVertices, which its subclasses override, and takes back what it gives.
// CircleOutline draws rings of copies around the graphic, in the shadow's colour and out to its effect
// distance: ring r of m_circleCount holds m_firstSample + (r - 1) x m_sampleIncrement copies, spread evenly
// round the circle, every odd ring turned by half a step. The copies lie beneath the graphic's own
// triangles. Main thread only.
#pragma once

#include <vector>

#include "engine/ui/effects/shadow.h"

namespace ormo::ui {

class ModifiedShadow : public engine::Shadow {
 public:
  void ModifyMesh(std::vector<engine::UIVertex>& stream) override;
  virtual void ModifyVertices(std::vector<engine::UIVertex>& verts) { (void)verts; }

  static void Describe(auto& type) {
    type.Named("ModifiedShadow");
    type.Base(engine::of<engine::Shadow>);
  }
};

class CircleOutline : public ModifiedShadow {
 public:
  static constexpr int kMinCircleCount = 1;
  static constexpr int kMinFirstSample = 2;
  static constexpr int kMinSampleIncrement = 1;

  int circleCount() const { return std::max(m_circleCount, kMinCircleCount); }
  void SetCircleCount(int value);
  int firstSample() const { return std::max(m_firstSample, kMinFirstSample); }
  void SetFirstSample(int value);
  int sampleIncrement() const { return std::max(m_sampleIncrement, kMinSampleIncrement); }
  void SetSampleIncrement(int value);

  void ModifyVertices(std::vector<engine::UIVertex>& verts) override;

  static void Describe(auto& type) {
    type.Named("CircleOutline");
    type.Base(engine::of<ModifiedShadow>);
    type.Saved("m_circleCount", &CircleOutline::m_circleCount, engine::Says("rings of shadow copies (4)"));
    type.Saved("m_firstSample", &CircleOutline::m_firstSample, engine::Says("copies in the first ring (2)"));
    type.Saved("m_sampleIncrement", &CircleOutline::m_sampleIncrement,
               engine::Says("copies added each further ring (4)"));
  }

 private:
  int m_circleCount = 4;
  int m_firstSample = 2;
  int m_sampleIncrement = 4;
};

}  // namespace ormo::ui
