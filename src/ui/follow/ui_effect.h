// UIEffect: makes a 3D effect (particle systems, mesh effects) shown inside the UI sort correctly between
// UI layers. It normalises the sorting orders of the effect's particle renderers and sort-layer components
// once, to fractions of their spread, and then maps them into a target range or shifts them up, keeping the
// effect's own order; it also sets material floats, clears trails and aims a particle burst at a point.
//
// The renderers and components below it are looked up once, inactive ones included; orders changed after
// the normalisation are not read again. Mapped orders are computed in whole numbers, so that a shift never
// gains 1 from rounding. Scripts drive it; main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/object/handle.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "render/components/ui/qv_sort_layer.h"

namespace ormo::ui {

class UIEffect final : public engine::Component {
 public:
  std::vector<float> normalizePsrOrder;  // of the particle renderers, 0 to 1
  std::vector<float> normalizeRimOrder;  // of the sort-layer components
  int32_t minOrder = 0;
  int32_t maxOrder = 0;

  // Orders from `min` (0 at least) to `max`; a `max` of 0 keeps the effect's own spread.
  void MapSortingOrderToRange(int min, int max);
  // The effect's own orders shifted up by `min` (0 at least).
  void AddSortingOrder(int min);
  void SetSortingOrder(int v);
  // Each order becomes `v` plus its last digit, its place within the effect.
  void SetPsrSortingOrder(int v);
  // Sets each float on the own material of every particle and mesh renderer below.
  void MaterialPropsSetFloat(const std::map<std::string, float>& paramss);
  void ClearTrailRenderer();
  void FlyParticleToPos(Vector3 pos, float rotateDegree);

  std::vector<engine::ParticleSystemRenderer*> GetPsrArray();
  std::vector<render::QvSortLayer*> GetRimSortingComponentAry();
  std::vector<engine::MeshRenderer*> GetMeshRendererAry();

  static void Describe(auto& type) {
    type.Named("UIEffect");
    type.Base(engine::of<engine::Component>);
    type.Field("normalizePsrOrder", &UIEffect::normalizePsrOrder,
               engine::Says("the particle renderers' orders, normalised to 0 to 1"));
    type.Field("normalizeRimOrder", &UIEffect::normalizeRimOrder,
               engine::Says("the sort-layer components' orders, normalised"));
    type.Field("minOrder", &UIEffect::minOrder, engine::Says("the effect's lowest own order"));
    type.Field("maxOrder", &UIEffect::maxOrder, engine::Says("the effect's highest own order"));
    type.Property("ParticleSystemRendererAry", &UIEffect::GetPsrArray,
                  engine::Says("the particle renderers below the effect"));
    type.Property("rimSortingComponentAry", &UIEffect::GetRimSortingComponentAry,
                  engine::Says("the sort-layer components below the effect"));
    type.Property("MeshRendererAry", &UIEffect::GetMeshRendererAry,
                  engine::Says("the mesh renderers below the effect"));
    type.Method(
        "MapSortingOrderToRange", &UIEffect::MapSortingOrderToRange,
        engine::Says("min, max", "spreads the effect's orders over min to max; max 0 keeps its own spread"));
    type.Method("AddSortingOrder", &UIEffect::AddSortingOrder,
                engine::Says("min", "shifts the effect's orders up by min"));
    type.Method("SetSortingOrder", &UIEffect::SetSortingOrder,
                engine::Says("v", "gives every renderer the order v"));
    type.Method("SetPsrSortingOrder", &UIEffect::SetPsrSortingOrder,
                engine::Says("v", "gives each particle renderer v plus its place within the effect"));
    type.Method("MaterialPropsSetFloat", &UIEffect::MaterialPropsSetFloat,
                engine::Says("paramss", "sets each named float on the renderers' own materials"));
    type.Method("ClearTrailRenderer", &UIEffect::ClearTrailRenderer,
                engine::Says("", "clears every active trail below the effect"));
    type.Method("FlyParticleToPos", &UIEffect::FlyParticleToPos,
                engine::Says("pos, rotateDegree", "sends the effect's flying particles to a point"));
    type.Method("GetPsrArray", &UIEffect::GetPsrArray,
                engine::Says("", "the particle renderers below the effect"));
    type.Method("GetRimSortingComponentAry", &UIEffect::GetRimSortingComponentAry,
                engine::Says("", "the sort-layer components below the effect"));
    type.Method("GetMeshRendererAry", &UIEffect::GetMeshRendererAry,
                engine::Says("", "the mesh renderers below the effect"));
  }

 private:
  void LookUp();
  void NormalizeSortingOrder();
  // Applies `order(recorded)` to every particle renderer and every live sort-layer component.
  template <class Order>
  void Reorder(Order order);

  bool looked_up_ = false;
  bool normalized_ = false;
  std::vector<engine::Handle<engine::ParticleSystemRenderer>> psr_;
  std::vector<engine::Handle<render::QvSortLayer>> rim_;
  std::vector<engine::Handle<engine::MeshRenderer>> meshes_;
  std::vector<int> psr_orders_;  // recorded at normalisation, for the exact mapping
  std::vector<int> rim_orders_;
};

}  // namespace ormo::ui
