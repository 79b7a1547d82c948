// Calling C++ functions with arguments from the Lua stack.
//
// Parameters read Lua arguments in order; a non-const reference to a plain value is an out-argument that
// reads nothing and comes back as a further result; trailing parameters with stated defaults may be left out.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "script/binding/script_thread.h"
#include "script/binding/value.h"

namespace ormo::script {

template <class P>
constexpr bool kIsOut = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> &&
                        !DescribedObject<Plain<P>> && !std::is_same_v<Plain<P>, engine::ClassInfo> &&
                        std::is_copy_constructible_v<Plain<P>> && !DescribedRecord<Plain<P>>;

// By reference to something that must not be copied: held as a pointer.
template <class P>
constexpr bool kByPointer = std::is_lvalue_reference_v<P> && !kIsOut<P> &&
                            (DescribedObject<Plain<P>> || std::is_same_v<Plain<P>, engine::ClassInfo> ||
                             !std::is_copy_constructible_v<Plain<P>>);

template <class P>
using Holder = std::conditional_t<kByPointer<P>, std::remove_reference_t<P>*, Plain<P>>;

template <class P>
decltype(auto) Pass(Holder<P>& holder) {
  if constexpr (kByPointer<P>)
    return static_cast<P>(*holder);
  else if constexpr (std::is_rvalue_reference_v<P>)
    return std::move(holder);
  else
    return static_cast<P&>(holder);
}

template <class... Args>
struct Parameters {
  static constexpr int kCount = sizeof...(Args);
  static constexpr int kOut = (0 + ... + (kIsOut<Args> ? 1 : 0));
  static constexpr int kLua = kCount - kOut;

  // The Lua offset of parameter K from the first argument.
  template <size_t K>
  static constexpr int Offset() {
    constexpr bool out[] = {kIsOut<Args>..., false};
    int offset = 0;
    for (size_t k = 0; k < K; ++k) offset += out[k] ? 0 : 1;
    return offset;
  }
};

template <class P>
[[gnu::always_inline]] inline Holder<P> ReadParameter(lua_State* L, int index) {
  if constexpr (kIsOut<P>) {
    return Plain<P>{};
  } else if constexpr (kByPointer<P>) {
    return &LuaValue<Plain<P>>::Get(L, index);
  } else {
    return LuaValue<Plain<P>>::Get(L, index);
  }
}

template <class... Args, class Defaults, size_t... K>
[[gnu::always_inline]] inline std::tuple<Holder<Args>...> ReadParameters(lua_State* L, int first, int given,
                                                                         const Defaults& defaults,
                                                                         std::index_sequence<K...>) {
  constexpr int kDefaults = std::tuple_size_v<decltype(defaults.values)>;
  constexpr int kCount = sizeof...(Args);
  auto read = [&]<size_t I>(std::integral_constant<size_t, I>)
                  [[gnu::always_inline]] -> Holder<std::tuple_element_t<I, std::tuple<Args...>>> {
    using P = std::tuple_element_t<I, std::tuple<Args...>>;
    constexpr int offset = Parameters<Args...>::template Offset<I>();
    if constexpr (!kIsOut<P> && static_cast<int>(I) >= kCount - kDefaults) {
      if (offset >= given || lua_isnone(L, first + offset)) {
        using D =
            std::tuple_element_t<I - (kCount - kDefaults), std::remove_cvref_t<decltype(defaults.values)>>;
        if constexpr (kByPointer<P>)
          return nullptr;
        else if constexpr (std::is_constructible_v<Plain<P>, const D&>)
          return Plain<P>(std::get<I - (kCount - kDefaults)>(defaults.values));
        else
          return Plain<P>{};
      }
    }
    return ReadParameter<P>(L, first + offset);
  };
  (void)read;  // a function without parameters reads nothing
  return std::tuple<Holder<Args>...>{read(std::integral_constant<size_t, K>{})...};
}

template <class P>
bool AcceptsParameter(lua_State* L, int index) {
  if constexpr (kIsOut<P>)
    return true;
  else
    return LuaValue<Plain<P>>::Is(L, index);
}

// Whether the arguments from `first` on fit these parameters by count and type.
template <size_t Defaults, class... Args, size_t... K>
bool Accepts(lua_State* L, int first, std::index_sequence<K...>) {
  const int given = lua_gettop(L) - first + 1;
  constexpr int lua_count = Parameters<Args...>::kLua;
  if (given > lua_count || given < lua_count - static_cast<int>(Defaults)) return false;
  bool fits = true;
  ((fits = fits && (kIsOut<Args> || Parameters<Args...>::template Offset<K>() >= given ||
                    AcceptsParameter<Args>(L, first + Parameters<Args...>::template Offset<K>()))),
   ...);
  return fits;
}

// A member that answers a non-const reference to a record or a list hands out the live thing, which scripts
// then read and write in place (`ConfigManager.gameConfig.frameRate = 60`); any other result is a copy. Like
// a manager's pointer, such a reference must outlive every machine (class-wide state), unless it is a part
// of the object whose member answered it (`owner`), which is then checked at every use.
template <class R>
constexpr bool kLive = std::is_lvalue_reference_v<R> && !std::is_const_v<std::remove_reference_t<R>>;

template <class R>
int PushResult(lua_State* L, R&& result, const engine::Object* owner = nullptr) {
  using V = Plain<R>;
  if constexpr (std::is_pointer_v<V>)
    LuaValue<V>::Push(L, result);
  else if constexpr (kLive<R> && DescribedRecord<V> && std::is_copy_constructible_v<V>)
    owner ? PushPart(L, *owner, &result, engine::ClassOf<V>())
          : PushPointer(L, &result, engine::ClassOf<V>());
  else if constexpr (kLive<R> && kIsList<V>)
    LiveList<V>::Push(L, result);
  else
    LuaValue<V>::Push(L, std::forward<R>(result));  // move-only results, such as routines, move out
  return 1;
}

template <class... Args, size_t... K>
int PushOuts([[maybe_unused]] lua_State* L, [[maybe_unused]] std::tuple<Holder<Args>...>& holders,
             std::index_sequence<K...>) {
  int count = 0;
  (
      [&] {
        if constexpr (kIsOut<Args>) {
          LuaValue<Plain<Args>>::Push(L, std::get<K>(holders));
          ++count;
        }
      }(),
      ...);
  return count;
}

// Calls `function` (with `self` first when it is a member) and pushes its results; `owner` is the object
// whose member it is, if any. Inlined into the member's own C function.
template <class R, class... Args, class Call, class Defaults>
[[gnu::always_inline]] inline int CallWith(lua_State* L, int first, const Defaults& defaults, Call&& call,
                                           const engine::Object* owner = nullptr) {
  // Only trailing defaults need the count; a missing argument otherwise reads as none and is refused.
  constexpr bool kHasDefaults = std::tuple_size_v < decltype(defaults.values) >> 0;
  const int given = kHasDefaults ? std::max(0, lua_gettop(L) - first + 1) : Parameters<Args...>::kLua;
  auto holders = ReadParameters<Args...>(L, first, given, defaults, std::index_sequence_for<Args...>{});
  int results = 0;
  if constexpr (std::is_void_v<R>) {
    std::apply([&](auto&... held) { call(Pass<Args>(held)...); }, holders);
  } else {
    decltype(auto) result =
        std::apply([&](auto&... held) -> decltype(auto) { return call(Pass<Args>(held)...); }, holders);
    results = PushResult<decltype(result)>(L, std::forward<decltype(result)>(result), owner);
  }
  return results + PushOuts<Args...>(L, holders, std::index_sequence_for<Args...>{});
}

}  // namespace ormo::script

namespace ormo::script {

template <class R, class... Args>
R LuaFunctionTarget<R, Args...>::Invoke(Args... args) {
  lua_State* L = ref_.token->L;
  if (!L) {
    if constexpr (std::is_void_v<R>)
      return;
    else
      return R{};
  }
  const int top = lua_gettop(L);
  PushRef(L, ref_);
  (LuaValue<Plain<Args>>::Push(L, args), ...);
  const bool ran = CallLogged(L, sizeof...(Args), std::is_void_v<R> ? 0 : 1, "a script callback");
  if constexpr (std::is_void_v<R>) {
    lua_settop(L, top);
  } else {
    R result{};
    if (ran) {
      try {
        if (!lua_isnil(L, -1)) result = LuaValue<Plain<R>>::Get(L, -1);
      } catch (const std::exception&) {
        result = R{};
      }
    }
    lua_settop(L, top);
    return result;
  }
}

template <class R, class... Args>
std::optional<std::string> LuaFunctionTarget<R, Args...>::TryInvoke(Args... args) {
  lua_State* L = ref_.token->L;
  if (!L) return std::nullopt;
  const int top = lua_gettop(L);
  PushRef(L, ref_);
  (LuaValue<Plain<Args>>::Push(L, args), ...);
  std::optional<std::string> failure = CallCatching(L, sizeof...(Args));
  lua_settop(L, top);
  return failure;
}

// A C++ callback handed to Lua becomes a function; a Lua function comes back as itself.

template <class R, class... Args>
int CallBoxedCallback(lua_State* L) {
  auto* callback = static_cast<engine::Callback<R(Args...)>*>(lua_touserdata(L, lua_upvalueindex(1)));
  {
    try {
      CheckScriptThread();
      return CallWith<R, Args...>(L, 1, engine::DefaultArguments<>{}, *callback);
    } catch (const std::exception& error) {
      PushFailure(L, "callback", 0, false, error);
    }
  }
  return lua_error(L);
}

template <class R, class... Args>
void LuaValue<engine::Callback<R(Args...)>>::Push(lua_State* L, const engine::Callback<R(Args...)>& value) {
  if (!value) return lua_pushnil(L);
  if (auto* lua = dynamic_cast<LuaFunctionTarget<R, Args...>*>(value.target().get());
      lua && lua->ref().token->L == L) {
    PushRef(L, lua->ref());
    return;
  }
  auto* boxed =
      static_cast<engine::Callback<R(Args...)>*>(lua_newuserdata(L, sizeof(engine::Callback<R(Args...)>)));
  new (boxed) engine::Callback<R(Args...)>(value);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, [](lua_State* S) {
    auto* collected = static_cast<engine::Callback<R(Args...)>*>(lua_touserdata(S, 1));
    ReleaseOnMainThread(std::make_shared<engine::Callback<R(Args...)>>(std::move(*collected)));
    collected->~Callback();
    return 0;
  });
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_pushcclosure(L, &CallBoxedCallback<R, Args...>, 1);
}

}  // namespace ormo::script
