// Descriptions of the engine's value types, which are GLM's and so cannot carry their own.
#pragma once

#include <algorithm>

#include "engine/describe/class_info.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace ormo::script::values {

Vector3 Make3(float x, float y, float z);
Vector2 Make2(float x, float y);
Vector4 Make4(float x, float y, float z, float w);
Quaternion MakeQuaternion(float x, float y, float z, float w);
Color MakeColor(float r, float g, float b, float a);

}  // namespace ormo::script::values

namespace ormo::engine {

template <>
struct Description<Vector3> {
  static void Describe(auto& type) {
    type.Named("Vector3");
    type.Constructor(&script::values::Make3, Defaults(0.f, 0.f, 0.f));
    type.Field("x", &Vector3::x);
    type.Field("y", &Vector3::y);
    type.Field("z", &Vector3::z);
    type.Property(
        "magnitude", +[](const Vector3& v) { return glm::length(v); });
    type.Property(
        "squaredMagnitude", +[](const Vector3& v) { return SquaredMagnitude(v); });
    type.Property(
        "normalized", +[](const Vector3& v) { return Normalize(v); });
    type.Method(
        "__add", +[](const Vector3& a, const Vector3& b) { return a + b; });
    type.Method(
        "__sub", +[](const Vector3& a, const Vector3& b) { return a - b; });
    type.Method(
        "__unm", +[](const Vector3& a) { return -a; });
    type.Method(
        "__mul", +[](const Vector3& a, float k) { return a * k; });
    type.Method(
        "__mul", +[](float k, const Vector3& a) { return a * k; });
    type.Method(
        "__div", +[](const Vector3& a, float k) { return k == 0 ? Vector3(0) : a / k; });
    type.Method(
        "__eq", +[](const Vector3& a, const Vector3& b) { return Approximately(a, b); });
    type.Static(
        "Distance", +[](const Vector3& a, const Vector3& b) { return glm::distance(a, b); });
    type.Static(
        "Dot", +[](const Vector3& a, const Vector3& b) { return glm::dot(a, b); });
    type.Static(
        "Cross", +[](const Vector3& a, const Vector3& b) { return glm::cross(a, b); });
    type.Static(
        "Lerp", +[](const Vector3& a, const Vector3& b, float t) { return Lerp(a, b, t); });
    type.Static(
        "Angle", +[](const Vector3& a, const Vector3& b) { return Angle(a, b); });
    type.Static(
        "Normalize", +[](const Vector3& v) { return Normalize(v); });
    type.Static(
        "MoveTowards", +[](const Vector3& a, const Vector3& b, float d) { return MoveTowards(a, b, d); });
    type.StaticProperty(
        "zero", +[] { return Vector3(0); });
    type.StaticProperty(
        "one", +[] { return Vector3(1); });
    type.StaticProperty(
        "up", +[] { return kUp; });
    type.StaticProperty(
        "forward", +[] { return kForward; });
    type.StaticProperty(
        "right", +[] { return kRight; });
  }
};

template <>
struct Description<Vector2> {
  static void Describe(auto& type) {
    type.Named("Vector2");
    type.Constructor(&script::values::Make2, Defaults(0.f, 0.f));
    type.Field("x", &Vector2::x);
    type.Field("y", &Vector2::y);
    type.Property(
        "magnitude", +[](const Vector2& v) { return glm::length(v); });
    type.Method(
        "__add", +[](const Vector2& a, const Vector2& b) { return a + b; });
    type.Method(
        "__sub", +[](const Vector2& a, const Vector2& b) { return a - b; });
    type.Method(
        "__mul", +[](const Vector2& a, float k) { return a * k; });
    type.Method(
        "__eq", +[](const Vector2& a, const Vector2& b) { return a == b; });
    type.StaticProperty(
        "zero", +[] { return Vector2(0); });
  }
};

template <>
struct Description<Vector4> {
  static void Describe(auto& type) {
    type.Named("Vector4");
    type.Constructor(&script::values::Make4, Defaults(0.f, 0.f, 0.f, 0.f));
    type.Field("x", &Vector4::x);
    type.Field("y", &Vector4::y);
    type.Field("z", &Vector4::z);
    type.Field("w", &Vector4::w);
  }
};

template <>
struct Description<Quaternion> {
  static void Describe(auto& type) {
    type.Named("Quaternion");
    type.Constructor(&script::values::MakeQuaternion, Defaults(0.f, 0.f, 0.f, 1.f));
    type.Field("x", &Quaternion::x);
    type.Field("y", &Quaternion::y);
    type.Field("z", &Quaternion::z);
    type.Field("w", &Quaternion::w);
    type.Property(
        "eulerAngles", +[](const Quaternion& q) { return EulerAngles(q); });
    type.Method(
        "__mul", +[](const Quaternion& a, const Quaternion& b) { return a * b; });
    type.Method(
        "__mul", +[](const Quaternion& q, const Vector3& v) { return q * v; });
    type.Static(
        "Euler", +[](float x, float y, float z) { return Euler(x, y, z); });
    type.Static(
        "FromAxisAngle", +[](float angle, const Vector3& axis) { return FromAxisAngle(angle, axis); });
    type.Static(
        "LookRotation", +[](const Vector3& forward) { return LookRotation(forward); });
    type.Static(
        "Slerp", +[](const Quaternion& a, const Quaternion& b, float t) { return Slerp(a, b, t); });
    type.StaticProperty(
        "identity", +[] { return Quaternion(1, 0, 0, 0); });
  }
};

template <>
struct Description<Color> {
  static void Describe(auto& type) {
    type.Named("Color");
    type.Constructor(&script::values::MakeColor, Defaults(1.f));
    type.Field("r", &Color::r);
    type.Field("g", &Color::g);
    type.Field("b", &Color::b);
    type.Field("a", &Color::a);
    type.Method(
        "__eq", +[](const Color& a, const Color& b) { return a == b; });
  }
};

// Colours of bytes, as pixels come: channels from 0 to 255.
template <>
struct Description<ByteColor> {
  static void Describe(auto& type) {
    type.Named("ByteColor");
    type.Constructor(
        +[](int r, int g, int b, int a) {
          const auto byte = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
          return ByteColor{byte(r), byte(g), byte(b), byte(a)};
        },
        Defaults(255));
    type.Field("r", &ByteColor::r);
    type.Field("g", &ByteColor::g);
    type.Field("b", &ByteColor::b);
    type.Field("a", &ByteColor::a);
    type.Method(
        "__eq", +[](const ByteColor& a, const ByteColor& b) { return a == b; });
  }
};

}  // namespace ormo::engine
