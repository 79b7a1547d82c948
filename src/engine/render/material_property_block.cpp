#include "engine/render/material_property_block.h"

#include <algorithm>

namespace ormo::engine {

MaterialPropertyBlock::Value& MaterialPropertyBlock::Slot(int id, Kind kind) {
  auto at = std::lower_bound(values_.begin(), values_.end(), id,
                             [](const Value& value, int key) { return value.id < key; });
  if (at == values_.end() || at->id != id) at = values_.insert(at, Value{id});
  at->kind = kind;
  return *at;
}

const MaterialPropertyBlock::Value* MaterialPropertyBlock::Find(int id) const {
  const auto at = std::lower_bound(values_.begin(), values_.end(), id,
                                   [](const Value& value, int key) { return value.id < key; });
  return at != values_.end() && at->id == id ? &*at : nullptr;
}

float MaterialPropertyBlock::GetFloat(int id) const {
  const Value* value = Find(id);
  return value ? value->vector.x : 0.0f;
}

Color MaterialPropertyBlock::GetColor(int id) const {
  const Value* value = Find(id);
  if (!value) return kClear;
  return {value->vector.x, value->vector.y, value->vector.z, value->vector.w};
}

Vector4 MaterialPropertyBlock::GetVector(int id) const {
  const Value* value = Find(id);
  return value ? value->vector : Vector4(0);
}

Texture* MaterialPropertyBlock::GetTexture(int id) const {
  const Value* value = Find(id);
  return value ? value->texture.get() : nullptr;
}

}  // namespace ormo::engine
