// Descriptions of the engine's value types, which are GLM's and so cannot carry their own.
#pragma once

#include <algorithm>

#include "engine/describe/class_info.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace ormo::script::values {

// The Make functions are declared here because the descriptions below take their addresses as
// constructors. MakeQuaternion takes w last, and the order of its parameters must stay matched to
// the defaults and the parameter names given beside it.
Vector3 Make3(float x, float y, float z);
Vector2 Make2(float x, float y);
Vector4 Make4(float x, float y, float z, float w);
Quaternion MakeQuaternion(float x, float y, float z, float w);
Color MakeColor(float r, float g, float b, float a);

}  // namespace ormo::script::values

namespace ormo::engine {

// An explicit specialization has to be declared before anything in a source file would instantiate
// the general template for the same type. A file that binds a class with vectors, rotations or
// colours in its signatures should therefore include this header first, or the program is
// ill-formed, and the compiler need not report it.
template <>
struct Description<Vector3> {
  // The parameter is auto, so this is a template: the body is compiled against whatever builder it
  // is called with, and a mistake in a builder call shows up only once a caller instantiates it.
  static void Describe(auto& type) {
    type.Named("Vector3");
    type.Constructor(&script::values::Make3, Defaults(0.f, 0.f, 0.f),
                     Says("x, y, z", "makes a vector; a coordinate left out is 0"));
    type.Field("x", &Vector3::x, Says("the x coordinate (right)"));
    type.Field("y", &Vector3::y, Says("the y coordinate (up)"));
    type.Field("z", &Vector3::z, Says("the z coordinate (forward)"));
    // The unary plus turns a captureless lambda into a plain function pointer, whose parameter and
    // result types the builder can read. A lambda that captured something would not compile here.
    type.Property(
        "magnitude", +[](const Vector3& v) { return glm::length(v); }, Says("the vector's length"));
    // For (3, 4, 0) this is 25 where magnitude is 5. Compare it with a squared limit: to test for
    // "within 5", compare with 25.
    type.Property(
        "squaredMagnitude", +[](const Vector3& v) { return SquaredMagnitude(v); },
        Says("the length squared, cheaper than magnitude for comparing lengths"));
    // This goes through the engine's Normalize and not glm::normalize, which divides by the length
    // and so yields NaN for a zero vector.
    type.Property(
        "normalized", +[](const Vector3& v) { return Normalize(v); },
        Says("the vector scaled to length 1; a zero (or tiny) vector stays zero"));
    type.Method(
        "__add", +[](const Vector3& a, const Vector3& b) { return a + b; },
        Says("other", "`v + other`: the sum, coordinate by coordinate"));
    type.Method(
        "__sub", +[](const Vector3& a, const Vector3& b) { return a - b; },
        Says("other", "`v - other`: the difference, coordinate by coordinate"));
    type.Method(
        "__unm", +[](const Vector3& a) { return -a; }, Says("", "`-v`: the vector pointing the other way"));
    // Lua passes the operands to __mul in the order they were written, so `v * 2` and `2 * v`
    // arrive with their types swapped. Each order needs its own overload; this one has the vector
    // on the left.
    type.Method(
        "__mul", +[](const Vector3& a, float k) { return a * k; },
        Says("k", "`v * k`: the vector scaled by the number k"));
    type.Method(
        "__mul", +[](float k, const Vector3& a) { return a * k; },
        Says("v", "`k * v`: the vector scaled by the number k"));
    // Only an exact zero, of either sign, takes the guarded path: (1, 2, 3) / 0 gives (0, 0, 0),
    // where a plain float division would give infinities, or NaN for a zero coordinate. A tiny
    // divisor is still divided by and can give huge values.
    type.Method(
        "__div", +[](const Vector3& a, float k) { return k == 0 ? Vector3(0) : a / k; },
        Says("k", "`v / k`: the vector divided by the number k; dividing by 0 gives the zero vector"));
    // Equality with a tolerance is not transitive: x values of 0, 0.000008 and 0.000016 are equal
    // pair by pair in sequence, yet the first and last differ. Lua consults __eq for == and ~=
    // only, so table keys do not get this tolerance.
    type.Method(
        "__eq", +[](const Vector3& a, const Vector3& b) { return Approximately(a, b); },
        Says("other", "`v == other`: true when every coordinate is less than 0.00001 apart"));
    type.Static(
        "Distance", +[](const Vector3& a, const Vector3& b) { return glm::distance(a, b); },
        Says("a, b", "the distance between the points a and b"));
    type.Static(
        "Dot", +[](const Vector3& a, const Vector3& b) { return glm::dot(a, b); },
        Says("a, b", "the dot product of a and b"));
    // The order of the arguments sets the sign: Cross(up, forward) is (1, 0, 0), which is right,
    // and Cross(forward, up) is (-1, 0, 0).
    type.Static(
        "Cross", +[](const Vector3& a, const Vector3& b) { return glm::cross(a, b); },
        Says("a, b", "the cross product of a and b, at right angles to both"));
    type.Static(
        "Lerp", +[](const Vector3& a, const Vector3& b, float t) { return Lerp(a, b, t); },
        Says("a, b, t", "the point t of the way from a to b; t is held within 0 to 1"));
    type.Static(
        "Angle", +[](const Vector3& a, const Vector3& b) { return Angle(a, b); },
        Says("a, b", "the angle between a and b in degrees, from 0 to 180; 0 when either is zero"));
    type.Static(
        "Normalize", +[](const Vector3& v) { return Normalize(v); },
        Says("v", "v scaled to length 1; a zero (or tiny) vector stays zero"));
    type.Static(
        "MoveTowards", +[](const Vector3& a, const Vector3& b, float d) { return MoveTowards(a, b, d); },
        Says("current, target, maxStep", "current moved toward target by at most maxStep, never past it"));
    // The constants are getters that return by value, kUp, kForward and kRight included, so a
    // script that changes the vector it received cannot alter the engine's constant.
    type.StaticProperty(
        "zero", +[] { return Vector3(0); }, Says("(0, 0, 0)"));
    type.StaticProperty(
        "one", +[] { return Vector3(1); }, Says("(1, 1, 1)"));
    type.StaticProperty(
        "up", +[] { return kUp; }, Says("(0, 1, 0)"));
    type.StaticProperty(
        "forward", +[] { return kForward; }, Says("(0, 0, 1)"));
    type.StaticProperty(
        "right", +[] { return kRight; }, Says("(1, 0, 0)"));
  }
};

// A smaller set than Vector3's: there is no negation, division or normalizing here, so a script
// writes `v * -1` to turn a vector round.
template <>
struct Description<Vector2> {
  static void Describe(auto& type) {
    type.Named("Vector2");
    type.Constructor(&script::values::Make2, Defaults(0.f, 0.f),
                     Says("x, y", "makes a vector; a coordinate left out is 0"));
    type.Field("x", &Vector2::x, Says("the x coordinate"));
    type.Field("y", &Vector2::y, Says("the y coordinate"));
    type.Property(
        "magnitude", +[](const Vector2& v) { return glm::length(v); }, Says("the vector's length"));
    type.Method(
        "__add", +[](const Vector2& a, const Vector2& b) { return a + b; },
        Says("other", "`v + other`: the sum, coordinate by coordinate"));
    type.Method(
        "__sub", +[](const Vector2& a, const Vector2& b) { return a - b; },
        Says("other", "`v - other`: the difference, coordinate by coordinate"));
    // Only the vector-first order is described. `2 * v` reaches __mul with the number first, which
    // matches no overload here, so scripts keep the number on the right.
    type.Method(
        "__mul", +[](const Vector2& a, float k) { return a * k; },
        Says("k", "`v * k`: the vector scaled by the number k"));
    // Exact, unlike Vector3: an x of 0 and an x of 0.000001 are different here but equal there.
    // Results of arithmetic are better compared by the magnitude of their difference.
    type.Method(
        "__eq", +[](const Vector2& a, const Vector2& b) { return a == b; },
        Says("other", "`v == other`: true when both coordinates are exactly equal"));
    type.StaticProperty(
        "zero", +[] { return Vector2(0); }, Says("(0, 0)"));
  }
};

template <>
struct Description<Vector4> {
  static void Describe(auto& type) {
    type.Named("Vector4");
    type.Constructor(&script::values::Make4, Defaults(0.f, 0.f, 0.f, 0.f),
                     Says("x, y, z, w", "makes a vector; a coordinate left out is 0"));
    type.Field("x", &Vector4::x, Says("the first coordinate"));
    type.Field("y", &Vector4::y, Says("the second coordinate"));
    type.Field("z", &Vector4::z, Says("the third coordinate"));
    type.Field("w", &Vector4::w, Says("the fourth coordinate"));
  }
};

template <>
struct Description<Quaternion> {
  static void Describe(auto& type) {
    type.Named("Quaternion");
    // The last default is 1, not 0, because four zeros are no rotation at all, while w = 1 with a
    // zero axis term is the identity.
    type.Constructor(&script::values::MakeQuaternion, Defaults(0.f, 0.f, 0.f, 1.f),
                     Says("x, y, z, w",
                          "makes a rotation from its four parts; left out, it is the identity (0, 0, 0, 1)"));
    type.Field("x", &Quaternion::x, Says("the x part of the rotation's axis term"));
    type.Field("y", &Quaternion::y, Says("the y part of the rotation's axis term"));
    type.Field("z", &Quaternion::z, Says("the z part of the rotation's axis term"));
    type.Field("w", &Quaternion::w, Says("the scalar part (1 for no rotation)"));
    // The angles read back need not be the ones put in: a turn of -90 about y reads as 270, and
    // different triples can name the same rotation. Code that adds to an angle should keep its own
    // count instead of reading it back from here.
    type.Property(
        "eulerAngles", +[](const Quaternion& q) { return EulerAngles(q); },
        Says("the rotation as degrees about x, y and z, each from 0 up to 360"));
    // The right operand acts first and the product does not commute, so swapping the operands
    // generally gives another rotation.
    type.Method(
        "__mul", +[](const Quaternion& a, const Quaternion& b) { return a * b; },
        Says("other", "`q * other`: the rotation other followed by q"));
    // The type of the right operand picks between this overload and the one above. With q a turn
    // of 90 degrees about y, `q * Vector3.forward` is (1, 0, 0). The rotation has to stand on the
    // left, since `v * q` consults Vector3's __mul first, and that takes only a number beside the
    // vector.
    type.Method(
        "__mul", +[](const Quaternion& q, const Vector3& v) { return q * v; },
        Says("v", "`q * v`: the vector v turned by q"));
    // As a product this is y * x * z, the rightmost factor acting first. Changing the order
    // changes the result as soon as two of the angles are not zero.
    type.Static(
        "Euler", +[](float x, float y, float z) { return Euler(x, y, z); },
        Says("x, y, z", "the rotation of z degrees about z, then x about x, then y about y"));
    type.Static(
        "FromAxisAngle", +[](float angle, const Vector3& axis) { return FromAxisAngle(angle, axis); },
        Says("angle, axis", "the rotation of angle degrees about axis"));
    // Only the forward direction is taken, so a script cannot choose another up direction through
    // this call.
    type.Static(
        "LookRotation", +[](const Vector3& forward) { return LookRotation(forward); },
        Says("forward", "the rotation that turns +z to forward with y up; the identity for a zero forward"));
    // A quaternion and its negation are the same rotation, which is why the arc has to be chosen.
    // From 0 to 270 degrees about y the shorter way runs backwards through 90 degrees, so t = 0.5
    // gives -45, not 135.
    type.Static(
        "Slerp", +[](const Quaternion& a, const Quaternion& b, float t) { return Slerp(a, b, t); },
        Says("a, b, t",
             "the rotation t of the way from a to b along the shorter arc; t is held within 0 to 1"));
    // This constructor takes w first, so the 1 is the scalar part. MakeQuaternion and the script
    // constructor take w last, where the same rotation is (0, 0, 0, 1); copying the numbers from
    // one form to the other gives a half turn about an axis.
    type.StaticProperty(
        "identity", +[] { return Quaternion(1, 0, 0, 0); }, Says("no rotation"));
  }
};

template <>
struct Description<Color> {
  static void Describe(auto& type) {
    type.Named("Color");
    type.Constructor(&script::values::MakeColor, Defaults(1.f),
                     Says("r, g, b, a", "makes a colour from channels from 0 to 1; alpha left out is 1"));
    type.Field("r", &Color::r, Says("red, from 0 to 1"));
    type.Field("g", &Color::g, Says("green, from 0 to 1"));
    type.Field("b", &Color::b, Says("blue, from 0 to 1"));
    type.Field("a", &Color::a, Says("alpha (opacity), from 0 to 1"));
    // The channels are compared exactly, so two colours reached by different arithmetic can differ
    // in the last bit and compare unequal.
    type.Method(
        "__eq", +[](const Color& a, const Color& b) { return a == b; },
        Says("other", "`c == other`: true when all four channels are equal"));
  }
};

// Colours of bytes, as pixels come: channels from 0 to 255.
template <>
struct Description<ByteColor> {
  static void Describe(auto& type) {
    type.Named("ByteColor");
    // The channels come in as int and not as uint8_t, so that a value out of range reaches the
    // clamp below intact.
    type.Constructor(
        +[](int r, int g, int b, int a) {
          // The clamp has to come before the cast, which keeps only the low eight bits: 300
          // becomes 255 here and would otherwise be 44, and -5 becomes 0 instead of 251.
          const auto byte = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
          return ByteColor{byte(r), byte(g), byte(b), byte(a)};
        },
        Defaults(255),
        Says("r, g, b, a",
             "makes a colour from channels from 0 to 255, each held within that range; a channel left out is "
             "255"));
    type.Field("r", &ByteColor::r, Says("red, from 0 to 255"));
    type.Field("g", &ByteColor::g, Says("green, from 0 to 255"));
    type.Field("b", &ByteColor::b, Says("blue, from 0 to 255"));
    type.Field("a", &ByteColor::a, Says("alpha (opacity), from 0 to 255"));
    type.Method(
        "__eq", +[](const ByteColor& a, const ByteColor& b) { return a == b; },
        Says("other", "`c == other`: true when all four channels are equal"));
  }
};

}  // namespace ormo::engine
