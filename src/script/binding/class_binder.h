// LuaClass<T>: the Lua binding's reading of a class's description.
//
// Each line of the description becomes a member of the class in Lua: methods and properties of its instances,
// statics, enumerations and constants on its class table, a constructor called as `Class(...)`. Members of
// the same name are overloads, chosen by the count and types of the arguments. What is built is held by the
// machine and installed in its state; see machine.h.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/binding/doc_builder.h"
#include "script/binding/invoke.h"
#include "script/binding/script_thread.h"

namespace ormo::script {

// One callable member: a method, a static, a getter or setter, a constructor.
class Member {
 public:
  virtual ~Member() = default;
  virtual int Call(lua_State* L) = 0;
  virtual bool Accepts(lua_State* L) = 0;
  // What the parameter read from stack index `index` takes, when it refuses the value there: its type as the
  // reference writes it ("number"). Empty when it takes that value, nothing when no parameter reads it.
  virtual std::optional<std::string> Expected(lua_State* /*L*/, int /*index*/) const { return std::nullopt; }
};

// A member's hold on a slot of MemberSlots, given back when the member goes.
class SlotClaim {
 public:
  SlotClaim() = default;
  SlotClaim(void (*give_back)(size_t), size_t index) : give_back_(give_back), index_(index) {}
  SlotClaim(SlotClaim&& other) noexcept
      : give_back_(std::exchange(other.give_back_, nullptr)), index_(other.index_) {}
  SlotClaim& operator=(SlotClaim&& other) noexcept {
    if (this != &other) {
      Release();
      give_back_ = std::exchange(other.give_back_, nullptr);
      index_ = other.index_;
    }
    return *this;
  }
  ~SlotClaim() { Release(); }

 private:
  void Release() {
    if (give_back_) std::exchange(give_back_, nullptr)(index_);
  }

  void (*give_back_)(size_t) = nullptr;
  size_t index_ = 0;
};

// Same-named members. A Lua closure holds one as its upvalue.
struct Overloads {
  std::string name;     // "Class.Member", for messages
  bool method = false;  // self is argument 1
  bool setter = false;  // the value is argument 2
  int skipped = 0;      // leading arguments that the script did not write: a constructor's class table
  std::vector<std::unique_ptr<Member>> members;
  SlotClaim slot;  // of the single member, while it has no overloads; given back before the members go
};

// Pushes the message for a failure inside a member. The caller raises it once out of the handler, so that no
// C++ exception ever crosses into Lua.
void PushMemberError(lua_State* L, const Overloads& overloads, const std::exception& error);
int CallOverloads(lua_State* L);  // the closure of a member with several overloads

template <class M>
int CallMember(lua_State* L, M& member, const Overloads& overloads) {
  {
    const RunningScript running(L);
    try {
      CheckScriptThread();
      return member.M::Call(L);
    } catch (const std::exception& error) {
      PushMemberError(L, overloads, error);
    }
  }
  return lua_error(L);
}

// The closure of a member without overloads, which finds it through its upvalue.
template <class M>
int CallSingle(lua_State* L) {
  auto* overloads = static_cast<Overloads*>(lua_touserdata(L, lua_upvalueindex(1)));
  return CallMember(L, *static_cast<M*>(overloads->members.front().get()), *overloads);
}

// C functions of their own for members without overloads. Reading an upvalue is a call into Lua's API, which
// costs about a tenth of a whole call of a small method; a function that knows its slot reads a static. Each
// member type has a few slots, shared by the members of that type in every machine alive; members past them
// take CallSingle, which is slower and otherwise the same. Slots are claimed and given back while bindings
// are built and dropped, under a lock; a slot is read only by calls into the machine whose member holds it.
template <class M>
class MemberSlots {
 public:
  static constexpr size_t kCount = 4;

  // The function that calls `member`, or null when every slot is taken.
  static lua_CFunction Claim(M& member, Overloads& overloads) {
    const std::lock_guard lock(mutex_);
    for (size_t i = 0; i < kCount; ++i)
      if (!slots_[i].member) {
        slots_[i] = {&member, &overloads};
        overloads.slot = SlotClaim(&GiveBack, i);
        return kFunctions[i];
      }
    return nullptr;
  }

 private:
  struct Slot {
    M* member = nullptr;
    const Overloads* overloads = nullptr;
  };

  static void GiveBack(size_t index) {
    const std::lock_guard lock(mutex_);
    slots_[index] = {};
  }

  template <size_t I>
  static int Call(lua_State* L) {
    return CallMember(L, *slots_[I].member, *slots_[I].overloads);
  }

  static constexpr std::array<lua_CFunction, kCount> kFunctions = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<lua_CFunction, kCount>{&Call<I>...};
  }
  (std::make_index_sequence<kCount>{});

  static inline std::mutex mutex_;
  static inline std::array<Slot, kCount> slots_{};
};

// The C function of `overloads`, whose one member is `member`.
template <class M>
lua_CFunction SingleFunction(M& member, Overloads& overloads) {
  if (lua_CFunction function = MemberSlots<M>::Claim(member, overloads)) return function;
  return &CallSingle<M>;
}

// What a class offers in Lua, before it is installed.
struct ClassBinding {
  const engine::ClassInfo* type = nullptr;
  const engine::ClassInfo* base = nullptr;
  std::string name;
  struct Entry {
    std::string name;
    lua_CFunction function;
    std::unique_ptr<Overloads> overloads;
  };
  std::vector<Entry> methods, getters, setters, statics, static_getters, static_setters, metamethods;
  Entry constructor;
  std::vector<std::pair<std::string, double>> constants;
  std::vector<std::pair<std::string, std::vector<engine::EnumValue>>> enums;
  std::vector<std::pair<std::string, const engine::ClassInfo*>> nested;
  // Members that this class adds to another class and its subclasses; called with the instance first.
  std::vector<std::pair<const engine::ClassInfo*, Entry>> extensions;
  // For value proxies with a destructor: moves the value out of the proxy, to be destroyed later.
  std::shared_ptr<void> (*take_value)(void* proxy) = nullptr;
};

namespace detail {

template <class F>
struct FunctionTraits;
template <class R, class... Args>
struct FunctionTraits<R (*)(Args...)> {
  using Result = R;
  using Class = void;
  using Arguments = std::tuple<Args...>;
};
template <class R, class C, class... Args>
struct FunctionTraits<R (C::*)(Args...)> {
  using Result = R;
  using Class = C;
  using Arguments = std::tuple<Args...>;
};
template <class R, class C, class... Args>
struct FunctionTraits<R (C::*)(Args...) const> {
  using Result = R;
  using Class = const C;
  using Arguments = std::tuple<Args...>;
};

// The object `self` at index 1 as a T, or an error. `type` is T's class, looked up once when binding.
template <class T>
T& Self(lua_State* L, const engine::ClassInfo* type) {
  if constexpr (DescribedObject<std::remove_const_t<T>>)
    return *static_cast<T*>(GetObjectFast(L, 1, *type));
  else
    return LuaValue<std::remove_const_t<T>>::Get(L, 1);
}

template <class T, class F, class D, class = typename FunctionTraits<F>::Arguments>
class Function;

// A member function called on self, or a plain function given every argument.
template <class T, class F, class D, class... Args>
class Function<T, F, D, std::tuple<Args...>> final : public Member {
 public:
  using Traits = FunctionTraits<F>;
  static constexpr bool kMember = !std::is_void_v<typename Traits::Class>;

  Function(F function, D defaults) : function_(function), defaults_(std::move(defaults)) {}

  // Inlined into the C function that Lua calls (CallMember), so that a call is one C frame.
  [[gnu::always_inline]] int Call(lua_State* L) override {
    using R = typename Traits::Result;
    if constexpr (kMember) {
      auto& self = Self<std::conditional_t<std::is_const_v<typename Traits::Class>, const T, T>>(L, type_);
      const engine::Object* owner = nullptr;
      if constexpr (DescribedObject<T>) owner = &self;
      return CallWith<R, Args...>(
          L, 2, defaults_,
          [&](auto&&... args) -> decltype(auto) {
            return (self.*function_)(std::forward<decltype(args)>(args)...);
          },
          owner);
    } else {
      return CallWith<R, Args...>(L, first_, defaults_, [&](auto&&... args) -> decltype(auto) {
        return function_(std::forward<decltype(args)>(args)...);
      });
    }
  }
  bool Accepts(lua_State* L) override {
    constexpr size_t kDefaults = std::tuple_size_v<decltype(defaults_.values)>;
    if constexpr (kMember) {
      if (!LuaValue<std::remove_const_t<T>>::Is(L, 1)) return false;
      return script::Accepts<kDefaults, Args...>(L, 2, std::index_sequence_for<Args...>{});
    } else {
      return script::Accepts<kDefaults, Args...>(L, first_, std::index_sequence_for<Args...>{});
    }
  }
  std::optional<std::string> Expected([[maybe_unused]] lua_State* L, int index) const override {
    std::optional<std::string> found;
    [[maybe_unused]] int at = index - (kMember ? 2 : first_);
    (
        [&] {
          if constexpr (!kIsOut<Args>)
            if (at-- == 0)
              found = AcceptsParameter<Args>(L, index) ? std::string() : LuaTypeName<Plain<Args>>::Get();
        }(),
        ...);
    return found;
  }
  // For constructors, whose first argument is the class table.
  void SetFirst(int first) { first_ = first; }

 private:
  F function_;
  D defaults_;
  int first_ = 1;
  const engine::ClassInfo* type_ = &engine::ClassOf<std::remove_const_t<T>>();
};

template <class T, class V>
class FieldGetter final : public Member {
 public:
  explicit FieldGetter(V T::*field) : field_(field) {}
  int Call(lua_State* L) override { return PushResult<const V&>(L, Self<T>(L, type_).*field_); }
  bool Accepts(lua_State*) override { return true; }

 private:
  V T::*field_;
  const engine::ClassInfo* type_ = &engine::ClassOf<T>();
};

template <class T, class V>
class FieldSetter final : public Member {
 public:
  explicit FieldSetter(V T::*field) : field_(field) {}
  int Call(lua_State* L) override {
    Self<T>(L, type_).*field_ = LuaValue<Plain<V>>::Get(L, 2);
    return 0;
  }
  bool Accepts(lua_State*) override { return true; }

 private:
  V T::*field_;
  const engine::ClassInfo* type_ = &engine::ClassOf<T>();
};

template <class V>
class VariableGetter final : public Member {
 public:
  explicit VariableGetter(V* variable) : variable_(variable) {}
  int Call(lua_State* L) override { return PushResult<const V&>(L, *variable_); }
  bool Accepts(lua_State*) override { return true; }

 private:
  V* variable_;
};

template <class V>
class VariableSetter final : public Member {
 public:
  explicit VariableSetter(V* variable) : variable_(variable) {}
  int Call(lua_State* L) override {
    *variable_ = LuaValue<Plain<V>>::Get(L, 1);
    return 0;
  }
  bool Accepts(lua_State*) override { return true; }

 private:
  V* variable_;
};

}  // namespace detail

template <class T>
class LuaClass {
 public:
  explicit LuaClass(ClassBinding& binding) : binding_(binding) {
    binding_.type = &engine::ClassOf<T>();
    if constexpr (DescribedRecord<T> && std::is_copy_constructible_v<T> &&
                  !std::is_trivially_destructible_v<T>)
      binding_.take_value = [](void* proxy) -> std::shared_ptr<void> {
        T& value = static_cast<ValueProxy<T>*>(proxy)->value;
        auto taken = std::make_shared<T>(std::move(value));
        value.~T();
        return taken;
      };
  }

  void Named(std::string_view name) { binding_.name = name; }
  template <class B>
  void Base(engine::ClassTag<B>) {
    binding_.base = &engine::ClassOf<B>();
  }

  // A saved field reads and writes as a field, unless the class gives a property of the same name: then
  // the property stands alone, so that its setter's work (a shape rebuilt, a mesh marked) is never skipped.
  template <class C, class V>
  void Saved(std::string_view name, V C::*field) {
    Field(name, field);
    saved_.emplace_back(name);
  }
  template <class C, class V>
  void Field(std::string_view name, V C::*field) {
    Add(binding_.getters, name, false, std::make_unique<detail::FieldGetter<T, V>>(field));
    if constexpr (std::is_copy_assignable_v<V>)
      Add(binding_.setters, name, true, std::make_unique<detail::FieldSetter<T, V>>(field));
  }

  template <class F, class... D>
  void Method(std::string_view name, F function, engine::DefaultArguments<D...> defaults = {}) {
    auto member =
        std::make_unique<detail::Function<T, F, engine::DefaultArguments<D...>>>(function, defaults);
    const bool meta = name.starts_with("__");
    Add(meta ? binding_.metamethods : binding_.methods, name, true, std::move(member));
  }

  template <class G>
  void Property(std::string_view name, G getter) {
    DropSavedField(name);
    Add(binding_.getters, name, true,
        std::make_unique<detail::Function<T, G, engine::DefaultArguments<>>>(getter,
                                                                             engine::DefaultArguments<>{}));
  }
  template <class G, engine::NotMemberText S>
  void Property(std::string_view name, G getter, S setter) {
    Property(name, getter);
    Add(binding_.setters, name, true,
        std::make_unique<detail::Function<T, S, engine::DefaultArguments<>>>(setter,
                                                                             engine::DefaultArguments<>{}));
  }

  template <class F, class... D>
  void Static(std::string_view name, F function, engine::DefaultArguments<D...> defaults = {}) {
    Add(binding_.statics, name, false,
        std::make_unique<detail::Function<T, F, engine::DefaultArguments<D...>>>(function, defaults));
  }
  template <class G>
  void StaticProperty(std::string_view name, G getter) {
    Add(binding_.static_getters, name, false,
        std::make_unique<detail::Function<T, G, engine::DefaultArguments<>>>(getter,
                                                                             engine::DefaultArguments<>{}));
  }
  template <class G, engine::NotMemberText S>
  void StaticProperty(std::string_view name, G getter, S setter) {
    StaticProperty(name, getter);
    Add(binding_.static_setters, name, false,
        std::make_unique<detail::Function<T, S, engine::DefaultArguments<>>>(setter,
                                                                             engine::DefaultArguments<>{}));
  }
  template <class V>
  void StaticField(std::string_view name, V* variable) {
    Add(binding_.static_getters, name, false, std::make_unique<detail::VariableGetter<V>>(variable));
    if constexpr (!std::is_const_v<V>)
      Add(binding_.static_setters, name, false, std::make_unique<detail::VariableSetter<V>>(variable));
  }

  template <class V>
  void Constant(std::string_view name, V value) {
    binding_.constants.emplace_back(std::string(name), static_cast<double>(value));
  }
  void Enum(std::string_view name, std::initializer_list<engine::EnumValue> values) {
    binding_.enums.emplace_back(std::string(name), std::vector<engine::EnumValue>(values));
  }
  template <class U>
  void Nested(std::string_view name, engine::ClassTag<U>) {
    binding_.nested.emplace_back(std::string(name), &engine::ClassOf<U>());
  }

  // A free function that scripts call as a method of `Target` instances (the instance is its first
  // argument).
  template <class Target, class F, class... D>
  void Extension(engine::ClassTag<Target>, std::string_view name, F function,
                 engine::DefaultArguments<D...> defaults = {}) {
    using M = detail::Function<T, F, engine::DefaultArguments<D...>>;
    auto overloads = std::make_unique<Overloads>();
    overloads->name = engine::ClassOf<Target>().name() + ":" + std::string(name);
    overloads->method = true;
    auto& member = *overloads->members.emplace_back(std::make_unique<M>(function, defaults));
    const lua_CFunction call = SingleFunction(static_cast<M&>(member), *overloads);
    binding_.extensions.push_back(
        {&engine::ClassOf<Target>(), ClassBinding::Entry{std::string(name), call, std::move(overloads)}});
  }

  template <class F, class... D>
  void Constructor(F function, engine::DefaultArguments<D...> defaults = {}) {
    using M = detail::Function<T, F, engine::DefaultArguments<D...>>;
    auto member = std::make_unique<M>(function, defaults);
    member->SetFirst(2);
    if (!binding_.constructor.overloads) {
      binding_.constructor.name = "new";
      binding_.constructor.overloads = std::make_unique<Overloads>();
      binding_.constructor.overloads->name = binding_.name + "()";
      binding_.constructor.overloads->skipped = 1;
    }
    Overloads& overloads = *binding_.constructor.overloads;
    overloads.members.push_back(std::move(member));
    if (overloads.members.size() == 1) {
      binding_.constructor.function = SingleFunction(static_cast<M&>(*overloads.members.front()), overloads);
    } else {
      overloads.slot = {};
      binding_.constructor.function = &CallOverloads;
    }
  }

  // What a line says for the reference: the binding passes it over.
  template <class C, class V>
  void Saved(std::string_view name, V C::*field, engine::MemberText) {
    Saved(name, field);
  }
  template <class C, class V>
  void Field(std::string_view name, V C::*field, engine::MemberText) {
    Field(name, field);
  }
  template <class F>
  void Method(std::string_view name, F function, engine::MemberText) {
    Method(name, function);
  }
  template <class F, class... D>
  void Method(std::string_view name, F function, engine::DefaultArguments<D...> defaults,
              engine::MemberText) {
    Method(name, function, defaults);
  }
  template <class G>
  void Property(std::string_view name, G getter, engine::MemberText) {
    Property(name, getter);
  }
  template <class G, class S>
  void Property(std::string_view name, G getter, S setter, engine::MemberText) {
    Property(name, getter, setter);
  }
  template <class F>
  void Static(std::string_view name, F function, engine::MemberText) {
    Static(name, function);
  }
  template <class F, class... D>
  void Static(std::string_view name, F function, engine::DefaultArguments<D...> defaults,
              engine::MemberText) {
    Static(name, function, defaults);
  }
  template <class G>
  void StaticProperty(std::string_view name, G getter, engine::MemberText) {
    StaticProperty(name, getter);
  }
  template <class G, class S>
  void StaticProperty(std::string_view name, G getter, S setter, engine::MemberText) {
    StaticProperty(name, getter, setter);
  }
  template <class V>
  void StaticField(std::string_view name, V* variable, engine::MemberText) {
    StaticField(name, variable);
  }
  template <class V>
  void Constant(std::string_view name, V value, engine::MemberText) {
    Constant(name, value);
  }
  void Enum(std::string_view name, std::initializer_list<engine::EnumValue> values, engine::MemberText) {
    Enum(name, values);
  }
  template <class U>
  void Nested(std::string_view name, engine::ClassTag<U> nested, engine::MemberText) {
    Nested(name, nested);
  }
  template <class Target, class F>
  void Extension(engine::ClassTag<Target> target, std::string_view name, F function, engine::MemberText) {
    Extension(target, name, function);
  }
  template <class Target, class F, class... D>
  void Extension(engine::ClassTag<Target> target, std::string_view name, F function,
                 engine::DefaultArguments<D...> defaults, engine::MemberText) {
    Extension(target, name, function, defaults);
  }
  template <class F>
  void Constructor(F function, engine::MemberText) {
    Constructor(function);
  }
  template <class F, class... D>
  void Constructor(F function, engine::DefaultArguments<D...> defaults, engine::MemberText) {
    Constructor(function, defaults);
  }
  void Note(std::string_view) {}

 private:
  void DropSavedField(std::string_view name) {
    if (std::erase(saved_, name) == 0) return;
    const auto named = [name](const ClassBinding::Entry& entry) { return entry.name == name; };
    std::erase_if(binding_.getters, named);
    std::erase_if(binding_.setters, named);
  }

  template <class M>
  void Add(std::vector<ClassBinding::Entry>& entries, std::string_view name, bool method,
           std::unique_ptr<M> member) {
    const bool setter = &entries == &binding_.setters || &entries == &binding_.static_setters;
    for (auto& entry : entries)
      if (entry.name == name) {
        entry.overloads->members.push_back(std::move(member));
        entry.overloads->slot = {};
        entry.function = &CallOverloads;
        return;
      }
    auto overloads = std::make_unique<Overloads>();
    overloads->name = binding_.name + "." + std::string(name);
    overloads->method = method;
    overloads->setter = setter;
    M& single = *member;
    overloads->members.push_back(std::move(member));
    const lua_CFunction call = SingleFunction(single, *overloads);
    entries.push_back({std::string(name), call, std::move(overloads)});
  }

  ClassBinding& binding_;
  std::vector<std::string> saved_;  // names of saved fields not yet given a property
};

// Builds the binding of T from its description.
template <class T>
std::unique_ptr<ClassBinding> BindingOf() {
  auto binding = std::make_unique<ClassBinding>();
  LuaClass<T> builder(*binding);
  engine::Description<T>::Describe(builder);
  if (binding->name.empty()) binding->name = engine::ClassOf<T>().name();
  return binding;
}

}  // namespace ormo::script
