// A renderer's own material copies.
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace ormo::engine {

// Compares the slot with the copy last made for it: while they match, that copy is returned, so
// repeated calls make no more. Setting any other material, even the shared original again, leads
// to a fresh copy.
Material* Renderer::OwnCopy(size_t i) {
  if (own_.size() < materials_.size()) own_.resize(materials_.size());
  Material* current = materials_[i].get();
  if (!current || current == own_[i].get()) return current;
  Material* copy = current->Copy();
  copy->set_name(current->name() + " (Instance)");
  own_[i] = copy;
  materials_[i] = copy;
  return copy;
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> copies;
  copies.reserve(materials_.size());
  for (size_t i = 0; i < materials_.size(); ++i) copies.push_back(OwnCopy(i));
  return copies;
}

Material* Renderer::material() { return materials_.empty() ? nullptr : OwnCopy(0); }

}  // namespace ormo::engine
