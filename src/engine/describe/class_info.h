// What the engine knows of a described class: its name, its base, how to make one, its saved fields and its
// messages. Each class states these once, in `static void Describe(auto& type)`; ClassOf<T>() runs that
// description through ClassBuilder, and other layers (the Lua binding) run the same description through their
// own builders.
//
// Class information is made once and never changes; any thread may read it. Registration by name happens
// while the process starts.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/describe/member_text.h"
#include "engine/object/object.h"

namespace ormo::engine {

class SavedField;

// The argument of a message sent by name.
using MessageValue = std::variant<std::monostate, bool, double, std::string, Object*>;

struct MessageInfo {
  std::string name;
  std::function<void(Object& target, const MessageValue& argument)> invoke;
};

class ClassInfo {
 public:
  const std::string& name() const { return name_; }
  const ClassInfo* base() const { return base_; }
  bool IsA(const ClassInfo& other) const {
    for (const ClassInfo* type = this; type; type = type->base_)
      if (type == &other) return true;
    return false;
  }

  // Null for classes that content cannot make: abstract ones, and those without a default constructor.
  Object* Create() const;
  bool creatable() const { return create_ != nullptr; }

  // The address of the part of `object` that this class declares; `object` must be of this class.
  void* Cast(Object* object) const { return cast_(object); }
  const void* Cast(const Object* object) const { return cast_(const_cast<Object*>(object)); }

  // The saved fields of this class alone, in the order of its description; bases hold theirs.
  std::span<const std::unique_ptr<SavedField>> own_saved() const { return saved_; }
  // The message handler of that name, this class's or a base's.
  const MessageInfo* FindMessage(std::string_view name) const;

  // Bits of the per-frame hooks the class overrides, for classes that have hooks.
  uint32_t hooks() const { return hooks_; }

  // The class registered under that name, or null.
  static const ClassInfo* Find(std::string_view name);
  // Makes the class known by name. Called while the process starts, from the lists of bound classes.
  static void Register(const ClassInfo& type);

 private:
  template <class T>
  friend class ClassBuilder;
  friend class ClassInfoAccess;

  std::string name_;
  const ClassInfo* base_ = nullptr;
  Object* (*create_)() = nullptr;
  void* (*cast_)(Object*) = nullptr;
  std::vector<std::unique_ptr<SavedField>> saved_;
  std::vector<MessageInfo> messages_;
  uint32_t hooks_ = 0;
};

// For ClassOf<T>, which fills in what a description does not say.
class ClassInfoAccess {
 public:
  static void SetCreate(ClassInfo& type, Object* (*create)()) { type.create_ = create; }
  static void SetCast(ClassInfo& type, void* (*cast)(Object*)) { type.cast_ = cast; }
  static void SetHooks(ClassInfo& type, uint32_t hooks) { type.hooks_ = hooks; }
};

// How a class's description is found: its static Describe, or a specialisation of this template for types we
// cannot add members to (GLM's vectors, for example).
template <class T>
struct Description {
  static constexpr bool kPrimary = true;  // specialisations leave it out
  static void Describe(auto& type) { T::Describe(type); }
};

// Whether T has a description of its own or a specialisation of Description.
template <class T>
concept Described = requires(int& probe) {
  T::Describe(probe);
}
|| !requires { Description<T>::kPrimary; };

// Facts about a class that its kind fills in: components say which hooks a class overrides.
template <class T>
struct ClassTraits {
  static constexpr uint32_t hooks = 0;
};

// Names a base class in a description: `type.Base(of<Component>)`.
template <class T>
struct ClassTag {
  using Type = T;
};
template <class T>
inline constexpr ClassTag<T> of{};

// One name of an enumeration in a description: `type.Enum("Mode", {{"Single", 0}, {"Additive", 1}})`.
struct EnumValue {
  const char* name;
  long long value;
  template <class E>
  requires std::is_enum_v<E> || std::is_integral_v<E>
  constexpr EnumValue(const char* n, E v) : name(n), value(static_cast<long long>(v)) {}
};

// Default values of trailing parameters: `type.Method("Log", &Logger::Log, Defaults(true, false))`.
template <class... Values>
struct DefaultArguments {
  std::tuple<Values...> values;
};
template <class... Values>
DefaultArguments<std::decay_t<Values>...> Defaults(Values&&... values) {
  return {{std::forward<Values>(values)...}};
}

template <class T>
const ClassInfo& ClassOf();

void Object::Describe(auto& type) {
  type.Named("Object");
  type.Property("name", &Object::name, &Object::set_name, Says("the object's name"));
  type.Static("Destroy", &Destroy, Defaults(0.f),
              Says("object, delay",
                   "destroys the object at the end of this frame, or after delay seconds of "
                   "game time; a scene object takes its children and components with it"));
  type.Static("DestroyImmediate", &DestroyImmediate,
              Says("object", "destroys the object now: its hooks run inside the call"));
  type.Static("SurviveSceneLoads", &SurviveSceneLoads,
              Says("object", "keeps a root object and everything under it through scene loads"));
  type.Static("Instantiate", &Instantiate, Defaults(nullptr, false),
              Says("original, parent, worldPositionStays",
                   "a deep copy of a scene object, a component's object or a template, placed under parent "
                   "(else at the root of the active scene); references inside the copy point into the copy"));
}

}  // namespace ormo::engine
