// Saved fields: how a described field is read from content and copied with a template.
//
// Content is JSON. Each field type has a SavedValue<T> that reads it and copies it; references to other
// objects in the same tree are written as paths from the tree's root ("." is the root, "Body/Arm" a
// descendant) and remapped when a tree is copied, so that a copy refers to its own parts. Mistakes throw
// ormo::Error with the field's name and what was expected; the loader adds the file and the object.
#pragma once

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/error.h"
#include "engine/data/json.h"
#include "engine/describe/class_info.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/math.h"
#include "engine/object/handle.h"

namespace ormo::engine {

// Resolves what a field refers to while content is loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object at `path` in the tree being loaded that is, or carries a component that is, of `type`.
  virtual Object* ResolveObject(std::string_view path, const ClassInfo& type) = 0;
  // The asset that `reference` names, of `type`; null when it cannot be had.
  virtual Object* ResolveAsset(std::string_view reference, const ClassInfo& type) = 0;
};

// Maps the objects of a copied tree to their copies.
class CopyContext {
 public:
  std::unordered_map<const Object*, Object*> copies;

  template <class T>
  T* Remap(T* object) const {
    if (!object) return nullptr;
    auto found = copies.find(object);
    return found == copies.end() ? object : static_cast<T*>(found->second);
  }
};

template <class T, class = void>
struct SavedValue;

class SavedField {
 public:
  explicit SavedField(std::string name) : name_(std::move(name)) {}
  virtual ~SavedField() = default;
  const std::string& name() const { return name_; }
  // `object` is the address of the part of the object that the field's class declares.
  virtual void Load(const Json& value, void* object, LoadContext& context) const = 0;
  virtual void Copy(const void* from, void* to, CopyContext& context) const = 0;

 private:
  std::string name_;
};

template <class T, class V>
class SavedMember final : public SavedField {
 public:
  SavedMember(std::string name, V T::*member) : SavedField(std::move(name)), member_(member) {}
  void Load(const Json& value, void* object, LoadContext& context) const override {
    SavedValue<V>::Load(value, static_cast<T*>(object)->*member_, context);
  }
  void Copy(const void* from, void* to, CopyContext& context) const override {
    SavedValue<V>::Copy(static_cast<const T*>(from)->*member_, static_cast<T*>(to)->*member_, context);
  }

 private:
  V T::*member_;
};

// Reads the keys of the JSON object `value` into the saved fields of `type` and its bases; `part(level)` is
// the address of the part of the object that class `level` declares. A key that no field has is an error.
void LoadSavedFields(const ClassInfo& type, const std::function<void*(const ClassInfo&)>& part,
                     const Json& value, LoadContext& context);
// Copies every saved field of `type` and its bases from one object to another of the same class.
void CopySavedFields(const ClassInfo& type, const std::function<const void*(const ClassInfo&)>& from,
                     const std::function<void*(const ClassInfo&)>& to, CopyContext& context);

namespace detail {
[[noreturn]] void ThrowExpected(std::string_view what, const Json& got);
float ReadFloat(const Json& value);
}  // namespace detail

template <class T>
struct SavedValue<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
  static void Load(const Json& value, T& out, LoadContext&) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!value.is_boolean()) detail::ThrowExpected("true or false", value);
      out = value.get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
      out = static_cast<T>(detail::ReadFloat(value));
    } else {
      if (!value.is_number_integer()) detail::ThrowExpected("a whole number", value);
      using Wide = std::conditional_t<std::is_enum_v<T>, long long, T>;
      out = static_cast<T>(value.get<Wide>());
    }
  }
  static void Copy(const T& from, T& to, CopyContext&) { to = from; }
};

template <>
struct SavedValue<std::string> {
  static void Load(const Json& value, std::string& out, LoadContext&) {
    if (!value.is_string()) detail::ThrowExpected("a string", value);
    out = value.get<std::string>();
  }
  static void Copy(const std::string& from, std::string& to, CopyContext&) { to = from; }
};

// Vectors, quaternions (as Euler angles in degrees or x, y, z, w), colours ("#RRGGBB" or numbers) and
// rectangles are arrays of numbers.
template <class T>
requires std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> || std::is_same_v<T, Rect>
struct SavedValue<T> {
  static void Load(const Json& value, T& out, LoadContext& context);
  static void Copy(const T& from, T& to, CopyContext&) { to = from; }
};

// Null in content is no value.
template <class T>
struct SavedValue<std::optional<T>> {
  static void Load(const Json& value, std::optional<T>& out, LoadContext& context) {
    if (value.is_null()) {
      out.reset();
      return;
    }
    T loaded{};
    SavedValue<T>::Load(value, loaded, context);
    out = std::move(loaded);
  }
  static void Copy(const std::optional<T>& from, std::optional<T>& to, CopyContext& context) {
    if (!from) {
      to.reset();
      return;
    }
    T copied{};
    SavedValue<T>::Copy(*from, copied, context);
    to = std::move(copied);
  }
};

template <class T>
struct SavedValue<std::vector<T>> {
  static void Load(const Json& value, std::vector<T>& out, LoadContext& context) {
    if (!value.is_array()) detail::ThrowExpected("a list", value);
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      try {
        SavedValue<T>::Load(value[i], out[i], context);
      } catch (const Error& error) {
        throw Error("[{}]: {}", i, error.what());
      }
    }
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& context) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) SavedValue<T>::Copy(from[i], to[i], context);
  }
};

// A reference to an object of the same tree, by path. An empty string or null is none.
template <class T>
struct SavedValue<Handle<T>> {
  static void Load(const Json& value, Handle<T>& out, LoadContext& context) {
    if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
      out = nullptr;
      return;
    }
    if (!value.is_string()) detail::ThrowExpected("a path such as \"Body/Arm\" or \".\"", value);
    Object* object = context.ResolveObject(value.get<std::string>(), ClassOf<T>());
    if (!object) throw Error("nothing of type {} at \"{}\"", ClassOf<T>().name(), value.get<std::string>());
    out = static_cast<T*>(object);
  }
  static void Copy(const Handle<T>& from, Handle<T>& to, CopyContext& context) {
    to = context.Remap(from.get());
  }
};

// A plain record with its own description: a JSON object of its saved fields.
template <class T>
requires(std::is_class_v<T> && !std::is_base_of_v<Object, T> && !std::is_same_v<T, Rect> &&
         requires(int& probe) { T::Describe(probe); }) struct SavedValue<T> {
  static void Load(const Json& value, T& out, LoadContext& context) {
    LoadSavedFields(
        ClassOf<T>(), [&](const ClassInfo&) -> void* { return &out; }, value, context);
  }
  static void Copy(const T& from, T& to, CopyContext& context) {
    CopySavedFields(
        ClassOf<T>(), [&](const ClassInfo&) -> const void* { return &from; },
        [&](const ClassInfo&) -> void* { return &to; }, context);
  }
};

// A plain record held by a shared pointer, which scripts may hold too: loaded into the record (made when
// missing); a copy gets a record of its own with the saved fields copied.
template <class T>
requires(std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
         requires(int& probe) { T::Describe(probe); }) struct SavedValue<std::shared_ptr<T>> {
  static void Load(const Json& value, std::shared_ptr<T>& out, LoadContext& context) {
    if (!out) out = std::make_shared<T>();
    SavedValue<T>::Load(value, *out, context);
  }
  static void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, CopyContext& context) {
    if (!from) {
      to = nullptr;
      return;
    }
    to = std::make_shared<T>();
    SavedValue<T>::Copy(*from, *to, context);
  }
};

}  // namespace ormo::engine
