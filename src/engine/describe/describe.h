// ClassOf<T>(): the engine's reading of a class's description.
//
// A description is a list of lines (see class_info.h). The engine keeps the name, the base, the saved fields
// and the messages, and skips what only the script binding uses. Every builder accepts every line, so a
// description is written once for all of them.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/describe/class_info.h"
#include "engine/describe/saved.h"

namespace ormo::engine {

namespace detail {

// A value of a message argument as a parameter of type A, or an error.
template <class A, class Plain = std::remove_cvref_t<A>>
Plain MessageArgument(const MessageValue& value) {
  if constexpr (std::is_same_v<Plain, bool>) {
    if (auto* b = std::get_if<bool>(&value)) return *b;
  } else if constexpr (std::is_arithmetic_v<Plain> || std::is_enum_v<Plain>) {
    if (auto* d = std::get_if<double>(&value)) return static_cast<Plain>(*d);
  } else if constexpr (std::is_convertible_v<std::string, Plain>) {
    if (auto* s = std::get_if<std::string>(&value)) return Plain(*s);
  } else if constexpr (std::is_pointer_v<Plain> && std::is_base_of_v<Object, std::remove_pointer_t<Plain>>) {
    if (auto* o = std::get_if<Object*>(&value)) return dynamic_cast<Plain>(*o);
  }
  throw Error("the message's argument has the wrong type");
}

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  void Named(std::string_view name) { info_.name_ = name; }

  template <class B>
  void Base(ClassTag<B>) {
    static_assert(std::is_base_of_v<B, T>, "a description's base must be a base of the class");
    info_.base_ = &ClassOf<B>();
  }

  template <class C, class V>
  void Saved(std::string_view name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.saved_.push_back(std::make_unique<SavedMember<T, V>>(std::string(name), member));
  }
  template <class C, class V>
  void Saved(std::string_view name, V C::*member, MemberText) {
    Saved(name, member);
  }

  // Methods without arguments, or with one simple argument, also answer messages sent by name.
  template <class F, class... Rest>
  void Method(std::string_view name, F method, Rest&&...) {
    if constexpr (std::is_member_function_pointer_v<F> && std::is_base_of_v<Object, T>)
      AddMessage(name, method);
  }

  // Lines that only the script binding reads.
  void Field(auto&&...) {}
  void Property(auto&&...) {}
  void Static(auto&&...) {}
  void StaticProperty(auto&&...) {}
  void StaticField(auto&&...) {}
  void Constant(auto&&...) {}
  void Enum(std::string_view, std::initializer_list<EnumValue>, MemberText = {}) {}
  void Constructor(auto&&...) {}
  void Nested(auto&&...) {}
  void Extension(auto&&...) {}
  void Note(std::string_view) {}

 private:
  template <class C, class R>
  void AddMessage(std::string_view name, R (C::*method)()) {
    info_.messages_.push_back({std::string(name), [method](Object& target, const MessageValue&) {
                                 (static_cast<T&>(target).*method)();
                               }});
  }
  template <class C, class R>
  void AddMessage(std::string_view name, R (C::*method)() const) {
    info_.messages_.push_back({std::string(name), [method](Object& target, const MessageValue&) {
                                 (static_cast<T&>(target).*method)();
                               }});
  }
  template <class C, class R, class A>
  void AddMessage(std::string_view name, R (C::*method)(A)) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_arithmetic_v<Plain> || std::is_enum_v<Plain> ||
                  std::is_convertible_v<std::string, Plain> || std::is_pointer_v<Plain>) {
      info_.messages_.push_back({std::string(name), [method](Object& target, const MessageValue& value) {
                                   (static_cast<T&>(target).*method)(detail::MessageArgument<A>(value));
                                 }});
    }
  }
  void AddMessage(auto&&...) {}

  ClassInfo& info_;
};

template <class T>
const ClassInfo& ClassOf() {
  // Class information is immutable, so one per process is right even across resets of the engine.
  static const ClassInfo* const info = [] {
    auto* made = new ClassInfo;
    ClassBuilder<T> builder(*made);
    Description<T>::Describe(builder);
    if constexpr (std::is_base_of_v<Object, T>) {
      ClassInfoAccess::SetCast(*made, [](Object* object) -> void* { return static_cast<T*>(object); });
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        ClassInfoAccess::SetCreate(*made, []() -> Object* {
          T* object = new T();
          ObjectFactory::SetType(*object, ClassOf<T>());
          return object;
        });
    }
    ClassInfoAccess::SetHooks(*made, ClassTraits<T>::hooks);
    return made;
  }();
  return *info;
}

}  // namespace ormo::engine
