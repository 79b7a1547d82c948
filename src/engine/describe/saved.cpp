/*
 * Reads saved fields from JSON and copies them between objects, following a class's description up
 * through its bases. LoadSavedFields goes key by key and hands each value to the field's
 * SavedValue, whose readers for vectors, colours and rectangles are defined here. Those check the
 * shape of the value first, then read each number through ReadFloat. A mismatch throws from the
 * innermost reader, and each level on the way out puts its key in front of the message.
 */
#include "engine/describe/saved.h"

#include <cmath>
#include <limits>

namespace ormo::engine {
namespace detail {

void ThrowExpected(std::string_view what, const Json& got) {
  std::string text = got.dump();
  // Keeps at most 40 characters: 37 of the value and three dots.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  throw Error("expected {}, found {}", what, text);
}

float ReadFloat(const Json& value) {
  if (!value.is_number()) ThrowExpected("a number", value);
  const double number = value.get<double>();
  // Checked as a double before narrowing: 1e39 is finite there but beyond a float's range.
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
    ThrowExpected("a number that fits a float", value);
  return static_cast<float>(number);
}

}  // namespace detail

namespace {

template <size_t N>
std::array<float, N> ReadNumbers(const Json& value, std::string_view what) {
  // The exact count is required, so neither missing nor extra numbers pass.
  if (!value.is_array() || value.size() != N) detail::ThrowExpected(what, value);
  std::array<float, N> numbers{};
  for (size_t i = 0; i < N; ++i) numbers[i] = detail::ReadFloat(value[i]);
  return numbers;
}

}  // namespace

template <class T>
requires std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> || std::is_same_v<T, Rect>
void SavedValue<T>::Load(const Json& value, T& out, LoadContext&) {
  if constexpr (std::is_same_v<T, Vector2>) {
    auto [x, y] = ReadNumbers<2>(value, "[x, y]");
    out = {x, y};
  } else if constexpr (std::is_same_v<T, Vector3>) {
    auto [x, y, z] = ReadNumbers<3>(value, "[x, y, z]");
    out = {x, y, z};
  } else if constexpr (std::is_same_v<T, Vector4>) {
    auto [x, y, z, w] = ReadNumbers<4>(value, "[x, y, z, w]");
    out = {x, y, z, w};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    if (value.is_array() && value.size() == 4) {
      auto [x, y, z, w] = ReadNumbers<4>(value, "[x, y, z, w]");
      // Content puts w last while the constructor takes it first. Normalising lets hand-written
      // values be of other than unit length.
      out = Normalize(Quaternion(w, x, y, z));
    } else {
      // Anything but a four-element array lands here, so the message names both accepted forms.
      auto [x, y, z] = ReadNumbers<3>(value, "Euler angles [x, y, z] in degrees, or [x, y, z, w]");
      out = Euler(x, y, z);
    }
  } else if constexpr (std::is_same_v<T, Color>) {
    if (value.is_string()) {
      auto parsed = Color::Parse(value.get<std::string>());
      if (!parsed) detail::ThrowExpected("a colour such as \"#FF8000\" or \"red\"", value);
      out = *parsed;
    } else if (value.is_array() && value.size() == 3) {
      auto [r, g, b] = ReadNumbers<3>(value, "[r, g, b]");
      // Three numbers mean an opaque colour.
      out = {r, g, b, 1};
    } else {
      auto [r, g, b, a] = ReadNumbers<4>(value, "a colour \"#RRGGBB\", [r, g, b] or [r, g, b, a]");
      out = {r, g, b, a};
    }
  } else {
    auto [x, y, width, height] = ReadNumbers<4>(value, "[x, y, width, height]");
    out = {x, y, width, height};
  }
}

// Load is defined in this file alone, so each type its template accepts needs an instantiation
// here to link.
template struct SavedValue<Vector2>;
template struct SavedValue<Vector3>;
template struct SavedValue<Vector4>;
template struct SavedValue<Quaternion>;
template struct SavedValue<Color>;
template struct SavedValue<Rect>;

void LoadSavedFields(const ClassInfo& type, const std::function<void*(const ClassInfo&)>& part,
                     const Json& value, LoadContext& context) {
  if (!value.is_object()) detail::ThrowExpected("an object of fields", value);
  for (const auto& [key, field_value] : value.items()) {
    const SavedField* field = nullptr;
    const ClassInfo* owner = nullptr;
    // The search starts at the most derived class, so a field there hides a base's field of the
    // same name.
    for (const ClassInfo* level = &type; level && !field; level = level->base())
      for (const auto& candidate : level->own_saved())
        if (candidate->name() == key) {
          field = candidate.get();
          owner = level;
          break;
        }
    // Only keys present in the content are visited; other fields keep the values they had. Fields
    // loaded before a failing key stay changed.
    if (!field) throw Error("{} has no saved field \"{}\"", type.name(), key);
    try {
      // The field's member pointer belongs to the class that declares it, so the address must be
      // that class's part.
      field->Load(field_value, part(*owner), context);
    } catch (const Error& error) {
      // Nested errors build a path: a bad third element of a list "points" reads "points: [2]:
      // expected a number, found ...".
      throw Error("{}: {}", key, error.what());
    }
  }
}

void CopySavedFields(const ClassInfo& type, const std::function<const void*(const ClassInfo&)>& from,
                     const std::function<void*(const ClassInfo&)>& to, CopyContext& context) {
  // Copies by level, not by name, so a base's field hidden from loading is still copied.
  for (const ClassInfo* level = &type; level; level = level->base())
    for (const auto& field : level->own_saved()) field->Copy(from(*level), to(*level), context);
}

}  // namespace ormo::engine
