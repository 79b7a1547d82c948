// LuaValue<T>: how a C++ value crosses into and out of Lua.
//
//   Is(L, i)     whether the Lua value at i can become a T, without raising: overloads resolve with it
//   Get(L, i)    the T, or ArgumentError naming what was expected
//   Push(L, v)   pushes v
//
// Numbers narrow without undefined behaviour (NaN is 0, out-of-range values saturate); 64-bit integers are
// numbers; byte arrays are strings; lists and maps are tables; engine objects are userdata, always the same
// one for the same object; callbacks are functions. Main thread only, like the machine.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/callback.h"
#include "engine/base/error.h"
#include "engine/describe/class_info.h"
#include "engine/describe/describe.h"
#include "engine/object/handle.h"
#include "engine/object/object_arg.h"
#include "script/binding/lua.h"
#include "script/binding/proxy.h"

namespace ormo::script {

// A wrong argument. The binding turns it into a Lua error that names the member.
class ArgumentError : public std::exception {
 public:
  ArgumentError(int index, std::string expected, std::string got)
      : index_(index), expected_(std::move(expected)), got_(std::move(got)) {}
  const char* what() const noexcept override { return expected_.c_str(); }
  int index() const { return index_; }
  const std::string& expected() const { return expected_; }
  const std::string& got() const { return got_; }

 private:
  int index_;
  std::string expected_;
  std::string got_;
};

// The Lua type name at `index`, with our classes by name.
std::string TypeNameAt(lua_State* L, int index);
// Raises ArgumentError for the value at `index`. Out of line and cold: a check's call site stays one call.
[[noreturn, gnu::cold]] void ThrowArgument(lua_State* L, int index, std::string_view expected);

// Objects: pushes the one userdata of `object` (nil for null or destroyed).
void PushObject(lua_State* L, engine::Object* object);
// The object at `index` if it is (a subclass of) `type` and alive; throws otherwise. Nil gives null when
// `nullable`.
engine::Object* GetObject(lua_State* L, int index, const engine::ClassInfo& type, bool nullable);
// Whether the value at `index` is an object of that class, alive or not.
bool IsObject(lua_State* L, int index, const engine::ClassInfo& type);
// GetObject without the liveness check, for tolerant parameters: the id of an object of that class, which may
// have been destroyed since.
engine::ObjectId GetObjectId(lua_State* L, int index, const engine::ClassInfo& type);

// GetObject for the common case, inline: our userdata of that class or one built on it, alive. Anything else
// takes the full path, which raises the errors.
[[gnu::always_inline]] inline engine::Object* GetObjectFast(lua_State* L, int index,
                                                            const engine::ClassInfo& type) {
  auto* proxy = static_cast<ObjectProxy*>(lua_touserdata(L, index));
  // A light userdata has no length, so the size test also turns those away. Only objects and assets hold an
  // id: a shared proxy may be of an object's class too.
  if (proxy && lua_objlen(L, index) >= sizeof(ObjectProxy) && proxy->header.magic == ProxyHeader::kMagic &&
      (proxy->header.kind == ProxyKind::kObject || proxy->header.kind == ProxyKind::kAsset) &&
      proxy->header.type->IsA(type))
    if (engine::Object* object = engine::Object::Find(proxy->id)) return object;
  return GetObject(L, index, type, false);
}

// Values, pointers and shared pointers of described classes. GetBoxed raises "destroyed" for a dead proxy;
// `header` is what ToProxy read at `index`.
void* PushBoxed(lua_State* L, ProxyKind kind, const engine::ClassInfo& type, size_t size);
void* GetBoxed(lua_State* L, int index, ProxyHeader* header, ProxyKind kind, const engine::ClassInfo& type);
inline void* GetBoxed(lua_State* L, int index, ProxyKind kind, const engine::ClassInfo& type) {
  return GetBoxed(L, index, ToProxy(L, index), kind, type);
}
// The one userdata of what `pointer` points at, seen as `type`, as long as Lua holds it; made when it has
// none.
void PushPointer(lua_State* L, void* pointer, const engine::ClassInfo& type);
// The one userdata of a record that lives inside `owner`, as long as Lua holds it: it reads and writes the
// record in place while the owner lives, and raises "destroyed" after.
void PushPart(lua_State* L, const engine::Object& owner, void* pointer, const engine::ClassInfo& type);
// The same for a shared thing; `request` is the same thing seen as something to wait for, or null.
void PushShared(lua_State* L, std::shared_ptr<void> pointer, const engine::ClassInfo& type,
                engine::Request* request = nullptr);
// The class a class table (or a class name) at `index` stands for.
const engine::ClassInfo* GetClassArgument(lua_State* L, int index);

// What outlives a machine: whether it is still open, and the references to release on the main thread.
struct MachineToken {
  lua_State* L = nullptr;  // null once closed
  std::mutex mutex;
  std::vector<int> released;
};

// Keeps `held` until the main thread next releases what finalisers freed (Machine::ReleaseFinalised).
// Finalisers may run on the collector thread, and what they free may belong to the main thread. Any thread.
void ReleaseOnMainThread(std::shared_ptr<void> held);

// Functions as callbacks.
class Machine;
struct FunctionRef {
  std::shared_ptr<MachineToken> token;
  int ref = LUA_NOREF;
  const void* identity = nullptr;
};
FunctionRef RefFunction(lua_State* L, int index);
void PushRef(lua_State* L, const FunctionRef& ref);
bool RefAlive(const FunctionRef& ref);
void ReleaseRef(FunctionRef& ref);
// Marks, for as long as a bound member runs, the Lua thread whose script called it on this thread: the
// traceback that error and stack records carry is that script's.
class RunningScript {
 public:
  explicit RunningScript(lua_State* L) noexcept : saved_(current_) { current_ = L; }
  ~RunningScript() { current_ = saved_; }
  RunningScript(const RunningScript&) = delete;
  RunningScript& operator=(const RunningScript&) = delete;

  static lua_State* current() noexcept { return current_; }

 private:
  static inline thread_local lua_State* current_ = nullptr;
  lua_State* saved_;
};

// Pushes "file:line: " of the script that called into the binding (past the binding's own closures and C
// functions), or "" when no script did. Every error the binding raises starts with it.
void PushCallerPlace(lua_State* L);
// Pushes the message of a failure inside `name` ("Class.Member"), placed at the caller: a wrong argument
// (counted past `leading` arguments the script did not write) names what was expected, and a nil one the
// missing global that the line reads, if any.
void PushFailure(lua_State* L, std::string_view name, int leading, bool setter, const std::exception& error);

// Calls the function on the stack top with `arguments` values above it under the traceback handler; logs a
// failure. Answers whether it ran.
bool CallLogged(lua_State* L, int arguments, int results, const char* where);
// The same call without results, for callers that log failures in words of their own: answers the failure's
// message with its traceback, or nothing when the function ran.
std::optional<std::string> CallCatching(lua_State* L, int arguments);

template <class T, class = void>
struct LuaValue;

template <class T>
using Plain = std::remove_cvref_t<T>;

template <class T>
concept DescribedObject = std::is_base_of_v<engine::Object, T>;

template <class T>
concept DescribedRecord = std::is_class_v<T> && !std::is_base_of_v<engine::Object, T> && engine::Described<T>;

// bool: booleans, and nil as false.
template <>
struct LuaValue<bool> {
  static bool Is(lua_State* L, int i) { return lua_isboolean(L, i) || lua_isnoneornil(L, i); }
  static bool Get(lua_State* L, int i) {
    if (!Is(L, i)) ThrowArgument(L, i, "boolean");
    return lua_toboolean(L, i) != 0;
  }
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};

// The whole-number type a number becomes: an enumeration's own, so that a huge number saturates at its
// range's end instead of wrapping round into one of its values.
template <class T>
struct IntegerOf {
  using type = T;
};
template <class T>
requires std::is_enum_v<T>
struct IntegerOf<T> {
  using type = std::underlying_type_t<T>;
};

template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T> struct LuaValue<T> {
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
  static T Get(lua_State* L, int i) {
    const lua_Number value = lua_tonumber(L, i);  // numeric strings count, as in Lua
    // Anything else reads as 0, so only a 0 needs a second look.
    if (value == 0 && !lua_isnumber(L, i)) [[unlikely]]
      ThrowArgument(L, i, "number");
    return Narrow(value);
  }
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }

  static T Narrow(double value) {
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(value);
    } else {
      using Integer = typename IntegerOf<T>::type;
      if (std::isnan(value)) return static_cast<T>(0);
      constexpr double low = static_cast<double>(std::numeric_limits<Integer>::lowest());
      constexpr double high = static_cast<double>(std::numeric_limits<Integer>::max());
      if (value <= low) return static_cast<T>(std::numeric_limits<Integer>::lowest());
      if (value >= high) return static_cast<T>(std::numeric_limits<Integer>::max());
      return static_cast<T>(static_cast<Integer>(value));
    }
  }
};

// Strings are byte arrays: NULs and all.
template <>
struct LuaValue<std::string> {
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  static std::string Get(lua_State* L, int i) {
    size_t size = 0;
    const char* data =
        lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER ? lua_tolstring(L, i, &size) : nullptr;
    if (!data) ThrowArgument(L, i, "string");
    return std::string(data, size);
  }
  static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <>
struct LuaValue<std::string_view> {
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  // Points into the Lua string, which stays on the stack for the whole call.
  static std::string_view Get(lua_State* L, int i) {
    size_t size = 0;
    const char* data =
        lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER ? lua_tolstring(L, i, &size) : nullptr;
    if (!data) ThrowArgument(L, i, "string");
    return {data, size};
  }
  static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <>
struct LuaValue<const char*> {
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING || lua_isnil(L, i); }
  static const char* Get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return nullptr;
    if (lua_type(L, i) != LUA_TSTRING) ThrowArgument(L, i, "string");
    return lua_tostring(L, i);
  }
  static void Push(lua_State* L, const char* value) {
    if (value)
      lua_pushstring(L, value);
    else
      lua_pushnil(L);
  }
};

// Byte arrays. Like strings, nil is refused; a member that takes an absent one declares it optional.
template <>
struct LuaValue<std::vector<uint8_t>> {
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  static std::vector<uint8_t> Get(lua_State* L, int i) {
    size_t size = 0;
    const char* data = lua_type(L, i) == LUA_TSTRING ? lua_tolstring(L, i, &size) : nullptr;
    if (!data) ThrowArgument(L, i, "string of bytes");
    return {reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + size};
  }
  static void Push(lua_State* L, const std::vector<uint8_t>& value) {
    lua_pushlstring(L, reinterpret_cast<const char*>(value.data()), value.size());
  }
};

template <class T>
struct LuaValue<std::optional<T>> {
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || LuaValue<T>::Is(L, i); }
  static std::optional<T> Get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return std::nullopt;
    return LuaValue<T>::Get(L, i);
  }
  static void Push(lua_State* L, const std::optional<T>& value) {
    if (value)
      LuaValue<T>::Push(L, *value);
    else
      lua_pushnil(L);
  }
};

// A live list (see PushResult): a userdata that reads and writes the native list in place, with `#`, and
// `ipairs` and `pairs` as over a table. Index n + 1 appends.
template <class V>
constexpr bool kIsList = false;
template <class T>
constexpr bool kIsList<std::vector<T>> = !std::is_same_v<T, uint8_t>;

struct ListProxy {
  static constexpr uint32_t kMagic = 0x4f524d4c;  // "ORML"
  uint32_t magic = kMagic;
  const void* kind;  // which LiveList made it
  void* list;
};
// The live list at `index` made by `kind`, or null.
void* ToList(lua_State* L, int index, const void* kind);
// Pushes the one live list of `list`; `metatable` fills a new metatable (on the stack top) once per machine.
void PushList(lua_State* L, void* list, const void* kind, void (*metatable)(lua_State* L));

template <class V>
struct LiveList {
  using T = typename V::value_type;
  static inline const char kKind = 0;

  static void Push(lua_State* L, V& list) { PushList(L, &list, &kKind, &Fill); }
  static V* To(lua_State* L, int index) { return static_cast<V*>(ToList(L, index, &kKind)); }

 private:
  static V& Self(lua_State* L) { return *static_cast<V*>(ToList(L, 1, &kKind)); }
  static int Guarded(lua_State* L, int (*body)(lua_State*)) {
    {
      try {
        return body(L);
      } catch (const std::exception& error) {
        PushFailure(L, "list", 1, true, error);
      }
    }
    return lua_error(L);
  }
  static int Index(lua_State* L) {
    return Guarded(L, [](lua_State* S) {
      V& list = Self(S);
      const lua_Number key = lua_tonumber(S, 2);
      if (lua_type(S, 2) != LUA_TNUMBER || key < 1 || key > static_cast<lua_Number>(list.size()) ||
          key != std::floor(key))
        return lua_pushnil(S), 1;
      LuaValue<T>::Push(S, list[static_cast<size_t>(key) - 1]);
      return 1;
    });
  }
  static int NewIndex(lua_State* L) {
    return Guarded(L, [](lua_State* S) {
      V& list = Self(S);
      const lua_Number key = lua_tonumber(S, 2);
      if (lua_type(S, 2) != LUA_TNUMBER || key < 1 || key > static_cast<lua_Number>(list.size()) + 1 ||
          key != std::floor(key))
        throw Error("index {} is outside 1 to {}",
                    lua_tostring(S, 2) ? lua_tostring(S, 2) : luaL_typename(S, 2), list.size() + 1);
      T value = LuaValue<T>::Get(S, 3);
      if (static_cast<size_t>(key) == list.size() + 1)
        list.push_back(std::move(value));
      else
        list[static_cast<size_t>(key) - 1] = std::move(value);
      return 0;
    });
  }
  static int Length(lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(Self(L).size()));
    return 1;
  }
  static int Next(lua_State* L) {
    const size_t at = static_cast<size_t>(lua_tonumber(L, 2));
    V& list = Self(L);
    if (at >= list.size()) return 0;
    lua_pushnumber(L, static_cast<lua_Number>(at + 1));
    LuaValue<T>::Push(L, list[at]);
    return 2;
  }
  static int Pairs(lua_State* L) {
    lua_pushcfunction(L, &Next);
    lua_pushvalue(L, 1);
    lua_pushnumber(L, 0);
    return 3;
  }
  static void Fill(lua_State* L) {
    lua_pushcfunction(L, &Index);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &NewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, &Length);
    lua_setfield(L, -2, "__len");
    lua_pushcfunction(L, &Pairs);
    lua_setfield(L, -2, "__ipairs");
    lua_pushcfunction(L, &Pairs);
    lua_setfield(L, -2, "__pairs");
  }
};

// Lists: tables, or a live list (which comes in as a copy).
template <class T>
requires(!std::is_same_v<T, uint8_t>) struct LuaValue<std::vector<T>> {
  static bool Is(lua_State* L, int i) {
    return lua_istable(L, i) || lua_isnil(L, i) || LiveList<std::vector<T>>::To(L, i);
  }
  static std::vector<T> Get(lua_State* L, int i) {
    std::vector<T> out;
    if (lua_isnoneornil(L, i)) return out;
    if (std::vector<T>* live = LiveList<std::vector<T>>::To(L, i)) return *live;
    if (!lua_istable(L, i)) ThrowArgument(L, i, "table");
    const int table = i < 0 ? lua_gettop(L) + i + 1 : i;
    const size_t count = lua_objlen(L, table);
    for (size_t k = 1; k <= count; ++k) {
      lua_rawgeti(L, table, static_cast<int>(k));
      out.push_back(LuaValue<Plain<T>>::Get(L, -1));
      lua_pop(L, 1);
    }
    return out;
  }
  static void Push(lua_State* L, const std::vector<T>& value) {
    lua_createtable(L, static_cast<int>(value.size()), 0);
    for (size_t k = 0; k < value.size(); ++k) {
      LuaValue<Plain<T>>::Push(L, value[k]);
      lua_rawseti(L, -2, static_cast<int>(k + 1));
    }
  }
};

// Maps with string or number keys.
template <class Map>
struct LuaMapValue {
  using K = typename Map::key_type;
  using V = typename Map::mapped_type;
  static bool Is(lua_State* L, int i) { return lua_istable(L, i) || lua_isnil(L, i); }
  static Map Get(lua_State* L, int i) {
    Map out;
    if (lua_isnoneornil(L, i)) return out;
    if (!lua_istable(L, i)) ThrowArgument(L, i, "table");
    const int table = i < 0 ? lua_gettop(L) + i + 1 : i;
    lua_pushnil(L);
    while (lua_next(L, table)) {
      if (LuaValue<K>::Is(L, -2)) {
        lua_pushvalue(L, -2);  // Get may convert a number key to a string in place
        K key = LuaValue<K>::Get(L, -1);
        lua_pop(L, 1);
        out.emplace(std::move(key), LuaValue<Plain<V>>::Get(L, -1));
      }
      lua_pop(L, 1);
    }
    return out;
  }
  static void Push(lua_State* L, const Map& value) {
    lua_createtable(L, 0, static_cast<int>(value.size()));
    for (const auto& [key, item] : value) {
      LuaValue<K>::Push(L, key);
      LuaValue<Plain<V>>::Push(L, item);
      lua_rawset(L, -3);
    }
  }
};
template <class K, class V, class C>
struct LuaValue<std::map<K, V, C>> : LuaMapValue<std::map<K, V, C>> {};
template <class K, class V, class H, class E>
struct LuaValue<std::unordered_map<K, V, H, E>> : LuaMapValue<std::unordered_map<K, V, H, E>> {};

// Engine objects, by pointer, reference or handle.
template <DescribedObject T>
struct LuaValue<T*> {
  static bool Is(lua_State* L, int i) {
    return lua_isnoneornil(L, i) || IsObject(L, i, engine::ClassOf<T>());
  }
  static T* Get(lua_State* L, int i) { return static_cast<T*>(GetObject(L, i, engine::ClassOf<T>(), true)); }
  static void Push(lua_State* L, const T* value) { PushObject(L, const_cast<T*>(value)); }
};
template <DescribedObject T>
struct LuaValue<T> {
  static bool Is(lua_State* L, int i) { return IsObject(L, i, engine::ClassOf<T>()); }
  static T& Get(lua_State* L, int i) {
    return *static_cast<T*>(GetObject(L, i, engine::ClassOf<T>(), false));
  }
  static void Push(lua_State* L, const T& value) { PushObject(L, const_cast<T*>(&value)); }
};
template <class T>
struct LuaValue<engine::Handle<T>> {
  static bool Is(lua_State* L, int i) { return LuaValue<T*>::Is(L, i); }
  static engine::Handle<T> Get(lua_State* L, int i) { return LuaValue<T*>::Get(L, i); }
  static void Push(lua_State* L, const engine::Handle<T>& value) { PushObject(L, value.get()); }
};
// A tolerant object parameter: nil, or an object of that class, alive or destroyed. Anything else is refused.
template <class T>
struct LuaValue<engine::ObjectArg<T>> {
  static bool Is(lua_State* L, int i) {
    return lua_isnoneornil(L, i) || IsObject(L, i, engine::ClassOf<T>());
  }
  static engine::ObjectArg<T> Get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return {};
    return engine::ObjectArg<T>(GetObjectId(L, i, engine::ClassOf<T>()));
  }
  static void Push(lua_State* L, const engine::ObjectArg<T>& value) { PushObject(L, value.get()); }
};
template <class T>
struct LuaValue<engine::AssetRef<T>> {
  static bool Is(lua_State* L, int i) { return LuaValue<T*>::Is(L, i); }
  static engine::AssetRef<T> Get(lua_State* L, int i) { return LuaValue<T*>::Get(L, i); }
  static void Push(lua_State* L, const engine::AssetRef<T>& value) { PushObject(L, value.get()); }
};

// Plain described records and value types: copies. One that C++ holds by shared pointer (an event that a
// component hands out) comes to Lua as that pointer, and is reached through it as `self` of its members.
// A live record (see PushResult) comes back as the record it stands for.
template <DescribedRecord T>
requires std::is_copy_constructible_v<T>
struct LuaValue<T> {
  static bool Is(lua_State* L, int i) {
    ProxyHeader* header = ToProxy(L, i);
    return header &&
           (header->kind == ProxyKind::kValue || header->kind == ProxyKind::kShared ||
            header->kind == ProxyKind::kPointer || header->kind == ProxyKind::kPart) &&
           header->type->IsA(engine::ClassOf<T>());
  }
  static T& Get(lua_State* L, int i) {
    ProxyHeader* header = ToProxy(L, i);
    const engine::ClassInfo& type = engine::ClassOf<T>();
    switch (header ? header->kind : ProxyKind::kValue) {
      case ProxyKind::kPart:
        return *static_cast<T*>(
            static_cast<PartProxy*>(GetBoxed(L, i, header, ProxyKind::kPart, type))->pointer);
      case ProxyKind::kShared:
        return *static_cast<T*>(
            static_cast<SharedProxy*>(GetBoxed(L, i, header, ProxyKind::kShared, type))->pointer.get());
      case ProxyKind::kPointer:
        return *static_cast<T*>(
            static_cast<PointerProxy*>(GetBoxed(L, i, header, ProxyKind::kPointer, type))->pointer);
      default:
        return *static_cast<T*>(GetBoxed(L, i, header, ProxyKind::kValue, type));
    }
  }
  static void Push(lua_State* L, const T& value) {
    void* storage = PushBoxed(L, ProxyKind::kValue, engine::ClassOf<T>(), sizeof(ValueProxy<T>));
    new (&static_cast<ValueProxy<T>*>(storage)->value) T(value);
  }
};

// Described things that are neither objects nor copyable, and outlive every machine (the managers).
template <DescribedRecord T>
requires(!std::is_copy_constructible_v<T>) struct LuaValue<T*> {
  static bool Is(lua_State* L, int i) {
    ProxyHeader* header = ToProxy(L, i);
    return lua_isnoneornil(L, i) ||
           (header && (header->kind == ProxyKind::kPointer || header->kind == ProxyKind::kShared) &&
            header->type->IsA(engine::ClassOf<T>()));
  }
  // A shared thing (a tween, a load) is reached through its shared proxy too, as `self` of its members.
  static T* Get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return nullptr;
    if (ProxyHeader* header = ToProxy(L, i); header && header->kind == ProxyKind::kShared)
      return static_cast<T*>(
          static_cast<SharedProxy*>(GetBoxed(L, i, ProxyKind::kShared, engine::ClassOf<T>()))->pointer.get());
    return static_cast<T*>(
        static_cast<PointerProxy*>(GetBoxed(L, i, ProxyKind::kPointer, engine::ClassOf<T>()))->pointer);
  }
  static void Push(lua_State* L, const T* value) {
    if (!value) return lua_pushnil(L);
    PushPointer(L, const_cast<T*>(value), engine::ClassOf<T>());
  }
};
template <DescribedRecord T>
requires(!std::is_copy_constructible_v<T>) struct LuaValue<T> {
  static bool Is(lua_State* L, int i) { return !lua_isnoneornil(L, i) && LuaValue<T*>::Is(L, i); }
  static T& Get(lua_State* L, int i) {
    T* value = LuaValue<T*>::Get(L, i);
    if (!value) ThrowArgument(L, i, engine::ClassOf<T>().name());
    return *value;
  }
  static void Push(lua_State* L, const T& value) { LuaValue<T*>::Push(L, &value); }
};

// Shared things: requests and loads. Nil is refused, self included; a member that takes an absent one
// declares it optional.
template <class T>
requires DescribedRecord<T> || DescribedObject<T>
struct LuaValue<std::shared_ptr<T>> {
  static bool Is(lua_State* L, int i) {
    ProxyHeader* header = ToProxy(L, i);
    return header && header->kind == ProxyKind::kShared && header->type->IsA(engine::ClassOf<T>());
  }
  static std::shared_ptr<T> Get(lua_State* L, int i) {
    auto* proxy = static_cast<SharedProxy*>(GetBoxed(L, i, ProxyKind::kShared, engine::ClassOf<T>()));
    return std::static_pointer_cast<T>(proxy->pointer);
  }
  static void Push(lua_State* L, const std::shared_ptr<T>& value) {
    if (!value) return lua_pushnil(L);
    engine::Request* request = nullptr;
    if constexpr (std::is_base_of_v<engine::Request, T>) request = value.get();
    PushShared(L, value, engine::ClassOf<T>(), request);
  }
};

// A class, given as its class table or its name: `object:AddComponent(Spinner)`.
template <>
struct LuaValue<engine::ClassInfo> {
  static bool Is(lua_State* L, int i) { return lua_istable(L, i) || lua_type(L, i) == LUA_TSTRING; }
  static const engine::ClassInfo& Get(lua_State* L, int i) {
    const engine::ClassInfo* type = GetClassArgument(L, i);
    if (!type) ThrowArgument(L, i, "class");
    return *type;
  }
};

// The argument of a message: nil, a boolean, a number, a string or an object.
template <>
struct LuaValue<engine::MessageValue> {
  static bool Is(lua_State*, int) { return true; }
  static engine::MessageValue Get(lua_State* L, int i);
  static void Push(lua_State* L, const engine::MessageValue& value);
};

// Callbacks from Lua functions; a nil is an empty callback.
template <class R, class... Args>
class LuaFunctionTarget final : public engine::Callback<R(Args...)>::Target {
 public:
  explicit LuaFunctionTarget(FunctionRef ref) : ref_(std::move(ref)) {}
  ~LuaFunctionTarget() override { ReleaseRef(ref_); }
  R Invoke(Args... args) override;
  std::optional<std::string> TryInvoke(Args... args) override;
  bool Alive() const override { return RefAlive(ref_); }
  engine::CallbackIdentity Identity() const override {
    return {ref_.token.get(), {reinterpret_cast<uintptr_t>(ref_.identity), 0}};
  }
  const FunctionRef& ref() const { return ref_; }

 private:
  FunctionRef ref_;
};

template <class R, class... Args>
struct LuaValue<engine::Callback<R(Args...)>> {
  static bool Is(lua_State* L, int i) { return lua_isfunction(L, i) || lua_isnoneornil(L, i); }
  static engine::Callback<R(Args...)> Get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return {};
    if (!lua_isfunction(L, i)) ThrowArgument(L, i, "function");
    return engine::Callback<R(Args...)>(std::make_shared<LuaFunctionTarget<R, Args...>>(RefFunction(L, i)));
  }
  static void Push(lua_State* L, const engine::Callback<R(Args...)>& value);
};

}  // namespace ormo::script
