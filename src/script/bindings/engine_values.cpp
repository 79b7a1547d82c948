#include "script/bindings/engine_values.h"

namespace ormo::script::values {

Vector3 Make3(float x, float y, float z) { return {x, y, z}; }
Vector2 Make2(float x, float y) { return {x, y}; }
Vector4 Make4(float x, float y, float z, float w) { return {x, y, z, w}; }
Quaternion MakeQuaternion(float x, float y, float z, float w) { return Quaternion(w, x, y, z); }
Color MakeColor(float r, float g, float b, float a) { return {r, g, b, a}; }

}  // namespace ormo::script::values
