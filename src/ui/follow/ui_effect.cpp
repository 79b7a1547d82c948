/*
 * Finds the renderers and sort layers below the effect once, records their orders once, and
 * computes new orders from that record. LookUp fills the handle lists, NormalizeSortingOrder
 * derives the bounds and fractions on the first mapping or shift, and Reorder then applies a
 * formula to the recorded orders. The two plain setters bypass the record and write to the
 * components directly, so the latest call of either kind decides what shows.
 */
#include "ui/follow/ui_effect.h"

#include <algorithm>

#include "engine/effects/trail_renderer.h"
#include "engine/scene/scene_object.h"
#include "entity/effect/particle_fly_effect.h"

namespace ormo::ui {
namespace {

// The ceiling of a / b for a positive b, exact in whole numbers.
int64_t CeilDiv(int64_t a, int64_t b) { return a / b + (a % b != 0 && a > 0 ? 1 : 0); }

// Gives one entry per handle in lookup order, so an index here matches the same index in the
// normalised lists.
template <class T>
std::vector<T*> Live(const std::vector<engine::Handle<T>>& handles) {
  std::vector<T*> out;
  out.reserve(handles.size());
  for (const auto& handle : handles) out.push_back(handle.get());
  return out;
}

}  // namespace

void UIEffect::LookUp() {
  if (looked_up_) return;
  // The lists are filled this one time; psr_orders_ and rim_orders_ are matched to them by index,
  // so their length and order must not change later.
  looked_up_ = true;
  for (auto* renderer : sceneObject().GetComponentsInChildren<engine::ParticleSystemRenderer>(true))
    psr_.emplace_back(renderer);
  for (auto* layer : sceneObject().GetComponentsInChildren<render::QvSortLayer>(true))
    rim_.emplace_back(layer);
  for (auto* renderer : sceneObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    meshes_.emplace_back(renderer);
}

std::vector<engine::ParticleSystemRenderer*> UIEffect::GetPsrArray() {
  LookUp();
  return Live(psr_);
}

std::vector<render::QvSortLayer*> UIEffect::GetRimSortingComponentAry() {
  LookUp();
  return Live(rim_);
}

std::vector<engine::MeshRenderer*> UIEffect::GetMeshRendererAry() {
  LookUp();
  return Live(meshes_);
}

void UIEffect::NormalizeSortingOrder() {
  LookUp();
  normalized_ = true;
  psr_orders_.clear();
  rim_orders_.clear();
  int high = 0, low = 0;
  for (size_t i = 0; i < psr_.size(); ++i) {
    // A destroyed renderer still records a 0, which keeps the two lists the same length.
    const int order = psr_[i] ? psr_[i]->sortingOrder : 0;
    psr_orders_.push_back(order);
    high = i == 0 ? order : std::max(high, order);
    low = i == 0 ? order : std::min(low, order);
  }
  for (size_t i = 0; i < rim_.size(); ++i) {
    const int order = rim_[i] ? rim_[i]->_Order : 0;
    // Authored effects are tuned to the first sort layer standing in for a bound of 0 or less.
    if (i == 0) {
      // Without particle renderers both bounds are still 0 here and take the first layer's order;
      // particle orders 0 and 4 with a first layer of 2 give bounds 2 and 4.
      if (high <= 0) high = order;
      if (low <= 0) low = order;
    }
    rim_orders_.push_back(order);
    high = std::max(high, order);
    low = std::min(low, order);
  }
  minOrder = low;
  maxOrder = high;
  const auto normalise = [&](int order) {
    return high == low ? 0.f : static_cast<float>(order - low) / static_cast<float>(high - low);
  };
  normalizePsrOrder.clear();
  normalizeRimOrder.clear();
  for (const int order : psr_orders_) normalizePsrOrder.push_back(normalise(order));
  for (const int order : rim_orders_) normalizeRimOrder.push_back(normalise(order));
}

template <class Order>
void UIEffect::Reorder(Order order) {
  for (size_t i = 0; i < psr_.size(); ++i)
    if (psr_[i]) psr_[i]->sortingOrder = order(psr_orders_[i]);
  for (size_t i = 0; i < rim_.size(); ++i)
    if (rim_[i]) rim_[i]->_Order = order(rim_orders_[i]);
}

void UIEffect::MapSortingOrderToRange(int min, int max) {
  if (!normalized_) NormalizeSortingOrder();
  min = std::max(min, 0);
  // Runs after the clamp of min, so the effect's own spread starts from the raised value.
  if (max == 0) max = min + (maxOrder - minOrder);
  // Widened to 64 bits because the product of two order differences can exceed an int.
  const int64_t spread = int64_t(maxOrder) - minOrder;
  const int64_t range = int64_t(max) - min;
  // ceil(normalised * range + min), with normalised = (order - minOrder) / spread taken exactly.
  Reorder([&](int recorded) {
    // With one order throughout there is nothing to divide by, and everything lands on min.
    if (spread == 0) return min;
    // Recorded orders 2, 3 and 5 mapped to 10 to 20 have spread 3 and range 10: order 3 becomes 10
    // + ceil(10 / 3) = 14, the ends 10 and 20.
    return static_cast<int>(min + CeilDiv((int64_t(recorded) - minOrder) * range, spread));
  });
}

// Starts from the recorded orders, so repeated calls do not add up: a recorded 3 with min 5
// becomes 8 each time.
void UIEffect::AddSortingOrder(int min) {
  if (!normalized_) NormalizeSortingOrder();
  const int base = std::max(min, 0);
  // ceil(normalised * spread + base + minOrder) is the recorded order plus base, exactly.
  Reorder([&](int recorded) { return maxOrder == minOrder ? base + minOrder : recorded + base; });
}

// Leaves the record alone, but when nothing was normalised yet, a later mapping records these
// equal orders and finds no spread.
void UIEffect::SetSortingOrder(int v) {
  LookUp();
  for (const auto& renderer : psr_)
    if (renderer) renderer->sortingOrder = v;
  for (const auto& layer : rim_)
    if (layer) layer->_Order = v;
}

// Reads the current order, not the record: 123 with v 200 becomes 203. A v that is a multiple of
// ten keeps that digit for the next call.
void UIEffect::SetPsrSortingOrder(int v) {
  LookUp();
  for (const auto& renderer : psr_)
    if (renderer) renderer->sortingOrder = v + renderer->sortingOrder % 10;
  for (const auto& layer : rim_)
    if (layer) layer->_Order = v + layer->_Order % 10;
}

void UIEffect::MaterialPropsSetFloat(const std::map<std::string, float>& paramss) {
  LookUp();
  const auto set = [&](engine::Renderer* renderer) {
    if (!renderer) return;
    engine::Material* material = renderer->material();
    if (!material) return;
    for (const auto& [name, value] : paramss) material->SetFloat(name, value);
  };
  for (const auto& renderer : psr_) set(renderer.get());
  for (const auto& renderer : meshes_) set(renderer.get());
}

void UIEffect::ClearTrailRenderer() {
  // Searched afresh on each call, unlike the cached lists.
  for (auto* trail : sceneObject().GetComponentsInChildren<engine::TrailRenderer>()) trail->Clear();
}

void UIEffect::FlyParticleToPos(Vector3 pos, float rotateDegree) {
  if (auto* fly = sceneObject().GetComponentInChildren<entity::ParticleFlyEffect>(true))
    fly->FlyToPos(pos, rotateDegree);
}

}  // namespace ormo::ui
