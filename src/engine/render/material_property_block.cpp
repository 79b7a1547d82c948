/*
 * Stores shader values in a vector sorted by property id, so that Slot and Find can use a binary
 * search. CopyTo passes them on to the ShaderProperties of a draw.
 */
#include "engine/render/material_property_block.h"

#include <algorithm>

#include "engine/render/gpu_resources.h"

namespace ormo::engine {

// Inserts at the place the search gives, which keeps the order: id 5 goes between 3 and 9. The
// reference holds only until the next insertion.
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

// The getters do not look at the kind: asked for a value stored as a vector, this gives its x. An
// id that is absent gives zero.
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

// Adds to what `out` already holds without clearing it.
void MaterialPropertyBlock::CopyTo(ShaderProperties& out) const {
  for (const Value& value : values_) {
    switch (value.kind) {
      case Kind::Float:
        out.SetFloat(value.id, value.vector.x);
        break;
      case Kind::Vector:
        out.SetVector(value.id, value.vector);
        break;
      case Kind::Texture:
        // A missing texture is skipped and not written as null, so `out` keeps any value it had
        // for that id.
        if (const Texture* texture = value.texture.get())
          out.SetTexture(value.id, &GpuResources::TextureOf(*texture));
        break;
    }
  }
}

}  // namespace ormo::engine
