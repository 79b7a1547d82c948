// Named values that shaders read: floats, vectors and colours, matrices and textures. Materials, property
// blocks, the global properties and the per-draw values are each one ShaderProperties; a draw reads the
// first that holds a uniform's name. Names become small integers once (PropertyId), so that lookups by id
// are a search in a short sorted array. Main thread, like everything that draws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"

namespace ormo::engine {

class GpuTexture;

// The same name always gives the same id, for the life of the process; never -1.
int PropertyId(std::string_view name);

struct ShaderValue {
  enum class Kind : uint8_t { Float, Vector, Matrix, Texture };
  Kind kind = Kind::Float;
  Vector4 vector{0};  // a float is in x
  Matrix4x4 matrix{1};
  const GpuTexture* texture = nullptr;
};

class ShaderProperties {
 public:
  void SetFloat(int id, float value);
  void SetVector(int id, const Vector4& value);
  void SetColor(int id, const Color& value) { SetVector(id, value.ToVector()); }
  void SetMatrix(int id, const Matrix4x4& value);
  void SetTexture(int id, const GpuTexture* texture);
  template <class T>
  void Set(std::string_view name, const T& value);

  const ShaderValue* Find(int id) const;
  float GetFloat(int id, float fallback = 0) const;
  Vector4 GetVector(int id, const Vector4& fallback = Vector4(0)) const;
  bool Has(int id) const { return Find(id) != nullptr; }
  void Remove(int id);
  void Clear() { values_.clear(); }
  bool empty() const { return values_.empty(); }
  size_t size() const { return values_.size(); }

 private:
  ShaderValue& Slot(int id);
  std::vector<std::pair<int, ShaderValue>> values_;  // sorted by id
};

template <class T>
void ShaderProperties::Set(std::string_view name, const T& value) {
  const int id = PropertyId(name);
  if constexpr (std::is_same_v<T, Color>)
    SetColor(id, value);
  else if constexpr (std::is_same_v<T, Vector4>)
    SetVector(id, value);
  else if constexpr (std::is_same_v<T, Matrix4x4>)
    SetMatrix(id, value);
  else if constexpr (std::is_pointer_v<T>)
    SetTexture(id, value);
  else
    SetFloat(id, float(value));
}

}  // namespace ormo::engine
