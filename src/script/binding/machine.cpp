#include "script/binding/machine.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/device/stack_trace.h"
#include "engine/time/frame_split.h"
#include "script/binding/script_thread.h"

namespace ormo::script {
namespace {

// The chunk name of the binding's own closures, which error places skip.
constexpr const char* kBindingChunk = "=binding";

// Registry keys: their addresses are unique.
char kMachineKey, kMetatablesKey, kClassTablesKey, kObjectsKey, kPointersKey, kListsKey, kTracebackKey;

// What finalisers freed, possibly on the collector thread: released on the main thread. Shared by every
// machine, and outlives them all.
struct Finalised {
  std::mutex mutex;
  std::vector<engine::ObjectId> assets;     // one counted reference each
  std::vector<std::shared_ptr<void>> held;  // shared objects, copied values, callbacks
};
Finalised& finalised() {
  static auto* const queue = new Finalised;
  return *queue;
}

std::vector<const BindingList*>& lists() {
  static auto* const all = new std::vector<const BindingList*>;  // filled while the process starts
  return *all;
}

void PushRegistryTable(lua_State* L, char* key, const char* mode = nullptr) {
  lua_pushlightuserdata(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    if (mode) {
      lua_createtable(L, 0, 1);
      lua_pushstring(L, mode);
      lua_setfield(L, -2, "__mode");
      lua_setmetatable(L, -2);
    }
    lua_pushlightuserdata(L, key);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
}

// Where a record class's metatable keeps its twin without a finaliser (see InstallInstances).
constexpr int kWithoutFinaliser = 1;

// The instances' metatables of the installed classes are listed in the registry's table of metatables (the
// debug library finds them there) and kept in the registry itself under their class's address too, so that
// a value or an object pushed finds its metatable in one lookup.
void PushOwnMetatable(lua_State* L, const engine::ClassInfo& type) {
  lua_pushlightuserdata(L, const_cast<engine::ClassInfo*>(&type));
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// Pushes the metatable of the nearest bound class of `type`, or nil. A class's instances' metatable is made
// when its first instance is pushed, so that a start pays only for the classes its scripts touch.
void PushMetatable(lua_State* L, const engine::ClassInfo& type) {
  for (const engine::ClassInfo* at = &type; at; at = at->base()) {
    PushOwnMetatable(L, *at);
    if (lua_isnil(L, -1) && Machine::Of(L)->InstallInstances(*at)) {
      lua_pop(L, 1);
      PushOwnMetatable(L, *at);
    }
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
  }
  lua_pushnil(L);
}

int Traceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)) {
      message = lua_tostring(L, -1);
    } else {
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

// The traceback of the script that called into C++ on this thread; empty on other threads and outside
// scripts.
std::string RunningTraceback() {
  lua_State* L = RunningScript::current();
  if (!L || !lua_checkstack(L, 4)) return {};
  luaL_traceback(L, L, nullptr, 1);  // level 0 is the bound member itself
  std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return text;
}

void PushTraceback(lua_State* L) {
  lua_pushlightuserdata(L, &kTracebackKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// Runs once per proxy: a second call, by hand, finds it dead and does nothing.
int CollectProxy(lua_State* L) {
  ProxyHeader* header = ToProxy(L, 1);
  if (!header || header->dead) return 0;
  header->dead = true;
  // A finaliser only queues: it may run on the collector thread.
  switch (header->kind) {
    case ProxyKind::kObject:
      reinterpret_cast<ObjectProxy*>(header)->id = {};  // so that the fast path finds nothing either
      break;
    case ProxyKind::kAsset: {
      std::lock_guard lock(finalised().mutex);
      finalised().assets.push_back(std::exchange(reinterpret_cast<ObjectProxy*>(header)->id, {}));
      break;
    }
    case ProxyKind::kShared: {
      std::shared_ptr<void>& pointer = reinterpret_cast<SharedProxy*>(header)->pointer;
      ReleaseOnMainThread(std::move(pointer));
      pointer.~shared_ptr<void>();
      break;
    }
    case ProxyKind::kValue:
      lua_getmetatable(L, 1);
      lua_getfield(L, -1, "__take");
      if (lua_islightuserdata(L, -1))
        ReleaseOnMainThread(
            reinterpret_cast<std::shared_ptr<void> (*)(void*)>(lua_touserdata(L, -1))(header));
      break;
    case ProxyKind::kPointer:
    case ProxyKind::kPart:
      break;
  }
  return 0;
}

int ProxyToString(lua_State* L) {
  ProxyHeader* header = ToProxy(L, 1);
  if (!header) return 0;
  if (header->kind == ProxyKind::kObject || header->kind == ProxyKind::kAsset) {
    engine::Object* object = engine::Object::Find(reinterpret_cast<ObjectProxy*>(header)->id);
    if (object)
      lua_pushfstring(L, "%s (%s)", object->name().c_str(), header->type->name().c_str());
    else
      lua_pushfstring(L, "destroyed %s", header->type->name().c_str());
  } else if (header->dead) {
    lua_pushfstring(L, "destroyed %s", header->type->name().c_str());
  } else {
    lua_pushfstring(L, "%s: %p", header->type->name().c_str(), static_cast<void*>(header));
  }
  return 1;
}

// The closures that give instances and class tables their members. Written in Lua, so that the compiler can
// trace a method lookup.
constexpr const char* kIndexSource = R"(
local methods, getters = ...
return function(self, key)
  local method = methods[key]
  if method ~= nil then return method end
  local getter = getters[key]
  if getter ~= nil then return getter(self) end
  return nil
end)";

constexpr const char* kNewIndexSource = R"(
local setters, getters, name = ...
return function(self, key, value)
  local setter = setters[key]
  if setter == nil then
    if getters[key] ~= nil then error(name .. "." .. tostring(key) .. " is read-only", 2) end
    error(name .. " has no settable member '" .. tostring(key) .. "'", 2)
  end
  setter(self, value)
end)";

constexpr const char* kStaticIndexSource = R"(
local getters, base = ...
return function(class, key)
  local getter = getters[key]
  if getter ~= nil then return getter() end
  if base ~= nil then return base[key] end
  return nil
end)";

// A class table takes fields of the script's own, but never over a member that it only reads.
constexpr const char* kStaticNewIndexSource = R"(
local setters, getters, name = ...
return function(class, key, value)
  local setter = setters[key]
  if setter ~= nil then return setter(value) end
  if getters[key] ~= nil then error(name .. "." .. tostring(key) .. " is read-only", 2) end
  rawset(class, key, value)
end)";

// What a namespace of classes answers for a name it lacks: `Engine.Camra` is an error, not a nil that
// fails later and further away.
constexpr const char* kNamespaceIndexSource = R"(
local name = ...
return function(table, key)
  error(name .. " has no class or member '" .. tostring(key) .. "'", 2)
end)";

// The globals that line `line` of the script function `f` reads and that hold nothing, quoted and joined, or
// nil: what a nil argument most likely came from, a misspelt class name (`AddComponent(UIBindng)`). Read from
// the function's byte code, whose global reads name their key; the opcode is learnt from a probe.
constexpr const char* kMissingGlobalsSource = R"(
local f, line = ...
local util = require("jit.util")
local funcbc, funck, funcinfo = util.funcbc, util.funck, util.funcinfo
local band, rshift = bit.band, bit.rshift
local probe = loadstring("return ormo_probe")
local first = funcbc(probe, 1)
if not first or funck(probe, -rshift(first, 16) - 1) ~= "ormo_probe" or funcinfo(f).addr then return nil end
local read, env, names, pc = band(first, 0xff), getfenv(f), {}, 1
while true do
  local ins = funcbc(f, pc)
  if not ins then break end
  if band(ins, 0xff) == read and funcinfo(f, pc).currentline == line then
    local name = funck(f, -rshift(ins, 16) - 1)
    local ok, value = pcall(function() return env[name] end)
    if ok and value == nil then names[#names + 1] = "'" .. tostring(name) .. "'" end
  end
  pc = pc + 1
end
if #names > 0 then return table.concat(names, ", ") end)";

// Errors from coroutines carry the coroutine's own traceback. `ipairs` and `pairs` walk the live lists that
// members hand out as they walk tables.
constexpr const char* kPrelude = R"(
local create, resume, traceback, error, tostring = coroutine.create, coroutine.resume, debug.traceback, error, tostring
local metatable, kind = debug.getmetatable, type
local function walking(field, raw)
  return function(t)
    if kind(t) == "userdata" then
      local mt = metatable(t)
      if mt and mt[field] then return mt[field](t) end
    end
    return raw(t)
  end
end
ipairs, pairs = walking("__ipairs", ipairs), walking("__pairs", pairs)
local function checked(co, ok, ...)
  if not ok then return false, traceback(co, tostring((...))) end
  return true, ...
end
coroutine.resume = function(co, ...) return checked(co, resume(co, ...)) end
coroutine.wrap = function(f)
  local co = create(f)
  local function pass(ok, ...)
    if not ok then error(traceback(co, tostring((...))), 0) end
    return ...
  end
  return function(...) return pass(resume(co, ...)) end
end
)";

// Pushes the function of one of the binding's chunks. Each is compiled once per machine and kept in the
// registry under its source's address: every class calls the same few.
void PushChunk(lua_State* L, const char* source) {
  lua_pushlightuserdata(L, const_cast<char*>(source));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    if (luaL_loadbuffer(L, source, std::strlen(source), kBindingChunk) != 0) lua_error(L);
    lua_pushlightuserdata(L, const_cast<char*>(source));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
}

void PushClosureFrom(lua_State* L, const char* source, int arguments) {
  // Arguments are on the stack; the chunk takes them and returns the closure.
  PushChunk(L, source);
  lua_insert(L, -arguments - 1);
  lua_call(L, arguments, 1);
}

void SetEntries(lua_State* L, const std::vector<ClassBinding::Entry>& entries) {
  for (const auto& entry : entries) {
    lua_pushlightuserdata(L, entry.overloads.get());
    lua_pushcclosure(L, entry.function, 1);
    lua_setfield(L, -2, entry.name.c_str());
  }
}

// How many fields the table at `index` holds.
int CountFields(lua_State* L, int index) {
  int count = 0;
  for (lua_pushnil(L); lua_next(L, index); lua_pop(L, 1)) ++count;
  return count;
}

// Copies the fields of the table at `from` that `to` lacks.
void Inherit(lua_State* L, int from, int to) {
  lua_pushnil(L);
  while (lua_next(L, from)) {
    lua_pushvalue(L, -2);
    lua_rawget(L, to);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_pushvalue(L, -2);
      lua_pushvalue(L, -2);
      lua_rawset(L, to);
    } else {
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
}

int ModuleLoader(lua_State* L) {
  Machine* machine = Machine::Of(L);
  std::string name = luaL_checkstring(L, 1);
  std::optional<std::string> text;
  std::string failure;
  {
    try {
      if (machine) text = machine->ReadModule(name);
    } catch (const std::exception& error) {
      failure = error.what();
    }
  }
  if (!failure.empty()) {
    PushCallerPlace(L);
    lua_pushfstring(L, "reading module '%s' failed: %s", name.c_str(), failure.c_str());
    lua_concat(L, 2);
    return lua_error(L);
  }
  if (!text) {
    lua_pushfstring(L, "\n\tno script '%s' in the script host", name.c_str());
    return 1;
  }
  // Named after the file the module comes from, as the packer names compiled scripts, so that errors from
  // source and from byte code point at the same place.
  std::string chunk = "@" + name;
  if (!name.ends_with(".lua")) {
    std::replace(chunk.begin(), chunk.end(), '.', '/');
    chunk += ".lua";
  }
  if (luaL_loadbuffer(L, text->data(), text->size(), chunk.c_str()) != 0) return lua_error(L);
  return 1;
}

}  // namespace

void ReleaseOnMainThread(std::shared_ptr<void> held) {
  if (!held) return;
  std::lock_guard lock(finalised().mutex);
  finalised().held.push_back(std::move(held));
}

void RefuseForeignThread() {
  throw Error(
      "engine objects are touched on the main thread only, and this call came from another "
      "(a finaliser that the collector ran?): keep engine calls out of __gc");
}

BindingList::BindingList(const char* table, std::vector<Make> classes, std::vector<Document> documents)
    : table_(table), classes_(std::move(classes)), documents_(std::move(documents)) {
  lists().push_back(this);
}

const std::vector<const BindingList*>& BindingList::all() { return lists(); }

// Values crossing.

std::string TypeNameAt(lua_State* L, int index) {
  if (lua_isnone(L, index)) return "no value";
  if (ProxyHeader* header = ToProxy(L, index)) return header->type->name();
  return luaL_typename(L, index);
}

void ThrowArgument(lua_State* L, int index, std::string_view expected) {
  throw ArgumentError(index, std::string(expected), TypeNameAt(L, index));
}

void PushObject(lua_State* L, engine::Object* object) {
  if (!object || object->destroyed()) return lua_pushnil(L);
  PushRegistryTable(L, &kObjectsKey, "v");
  lua_pushlightuserdata(L, object);
  lua_rawget(L, -2);
  if (auto* proxy = reinterpret_cast<ObjectProxy*>(ToProxy(L, -1)); proxy && proxy->id == object->id()) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  const bool asset = dynamic_cast<engine::Asset*>(object) != nullptr;
  auto* proxy = static_cast<ObjectProxy*>(lua_newuserdata(L, sizeof(ObjectProxy)));
  new (proxy) ObjectProxy{
      {ProxyHeader::kMagic, asset ? ProxyKind::kAsset : ProxyKind::kObject, false, &object->type()},
      object->id()};
  if (asset) static_cast<engine::Asset*>(object)->Retain();
  PushMetatable(L, object->type());
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, object);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

bool IsObject(lua_State* L, int index, const engine::ClassInfo& type) {
  ProxyHeader* header = ToProxy(L, index);
  return header && (header->kind == ProxyKind::kObject || header->kind == ProxyKind::kAsset) &&
         header->type->IsA(type);
}

engine::Object* GetObject(lua_State* L, int index, const engine::ClassInfo& type, bool nullable) {
  if (nullable && lua_isnoneornil(L, index)) return nullptr;
  const engine::ObjectId id = GetObjectId(L, index, type);
  engine::Object* object = engine::Object::Find(id);
  if (!object) throw Error("the {} has been destroyed", ToProxy(L, index)->type->name());
  return object;
}

engine::ObjectId GetObjectId(lua_State* L, int index, const engine::ClassInfo& type) {
  ProxyHeader* header = ToProxy(L, index);
  if (!header || (header->kind != ProxyKind::kObject && header->kind != ProxyKind::kAsset) ||
      !header->type->IsA(type))
    ThrowArgument(L, index, type.name());
  return reinterpret_cast<ObjectProxy*>(header)->id;
}

void* PushBoxed(lua_State* L, ProxyKind kind, const engine::ClassInfo& type, size_t size) {
  auto* header = static_cast<ProxyHeader*>(lua_newuserdata(L, size));
  new (header) ProxyHeader{ProxyHeader::kMagic, kind, false, &type};
  PushMetatable(L, type);
  if (kind != ProxyKind::kShared && lua_istable(L, -1)) {
    lua_rawgeti(L, -1, kWithoutFinaliser);
    if (lua_istable(L, -1))
      lua_remove(L, -2);
    else
      lua_pop(L, 1);
  }
  lua_setmetatable(L, -2);
  return header;
}

void* GetBoxed(lua_State* L, int index, ProxyHeader* header, ProxyKind kind, const engine::ClassInfo& type) {
  if (!header || header->kind != kind || !header->type->IsA(type)) ThrowArgument(L, index, type.name());
  if (header->dead) throw Error("the {} has been destroyed", header->type->name());
  if (kind == ProxyKind::kValue) return reinterpret_cast<char*>(header) + offsetof(ValueProxy<int>, value);
  if (kind == ProxyKind::kPart && !engine::Object::Find(reinterpret_cast<PartProxy*>(header)->owner))
    throw Error("the {} belongs to an object that has been destroyed", header->type->name());
  return header;
}

namespace {

// Pushes the userdata that stands for `address` as a `kind` of `type` or of a class built on it, when Lua
// still holds one, and answers whether it did. The cache holds its userdata weakly, so an entry lasts as long
// as the userdata: for shared things, as long as the thing itself.
bool PushCached(lua_State* L, const void* address, ProxyKind kind, const engine::ClassInfo& type) {
  PushRegistryTable(L, &kPointersKey, "v");
  lua_pushlightuserdata(L, const_cast<void*>(address));
  lua_rawget(L, -2);
  lua_remove(L, -2);
  ProxyHeader* header = ToProxy(L, -1);
  if (header && !header->dead && header->kind == kind && header->type->IsA(type)) return true;
  lua_pop(L, 1);
  return false;
}

// Makes the userdata on the stack top the one of `address`.
void Cache(lua_State* L, const void* address) {
  PushRegistryTable(L, &kPointersKey, "v");
  lua_pushlightuserdata(L, const_cast<void*>(address));
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

}  // namespace

void PushPointer(lua_State* L, void* pointer, const engine::ClassInfo& type) {
  if (PushCached(L, pointer, ProxyKind::kPointer, type)) return;
  auto* proxy = static_cast<PointerProxy*>(PushBoxed(L, ProxyKind::kPointer, type, sizeof(PointerProxy)));
  proxy->pointer = pointer;
  Cache(L, pointer);
}

void PushPart(lua_State* L, const engine::Object& owner, void* pointer, const engine::ClassInfo& type) {
  // The address alone is no identity: an object destroyed since may have left it to a new one.
  if (PushCached(L, pointer, ProxyKind::kPart, type)) {
    if (reinterpret_cast<PartProxy*>(ToProxy(L, -1))->owner == owner.id()) return;
    lua_pop(L, 1);
  }
  auto* proxy = static_cast<PartProxy*>(PushBoxed(L, ProxyKind::kPart, type, sizeof(PartProxy)));
  proxy->owner = owner.id();
  proxy->pointer = pointer;
  Cache(L, pointer);
}

void* ToList(lua_State* L, int index, const void* kind) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(ListProxy)) return nullptr;
  auto* proxy = static_cast<ListProxy*>(lua_touserdata(L, index));
  return proxy->magic == ListProxy::kMagic && proxy->kind == kind ? proxy->list : nullptr;
}

void PushList(lua_State* L, void* list, const void* kind, void (*metatable)(lua_State* L)) {
  PushRegistryTable(L, &kListsKey, "v");
  lua_pushlightuserdata(L, list);
  lua_rawget(L, -2);
  if (ToList(L, -1, kind) == list) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  new (lua_newuserdata(L, sizeof(ListProxy))) ListProxy{ListProxy::kMagic, kind, list};
  // One metatable per kind of list, kept under the kind's address.
  lua_pushlightuserdata(L, const_cast<void*>(kind));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    metatable(L);
    lua_pushliteral(L, "list");
    lua_setfield(L, -2, "__metatable");
    lua_pushlightuserdata(L, const_cast<void*>(kind));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, list);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

void PushShared(lua_State* L, std::shared_ptr<void> pointer, const engine::ClassInfo& type,
                engine::Request* request) {
  const void* address = pointer.get();
  if (PushCached(L, address, ProxyKind::kShared, type)) return;
  auto* proxy = static_cast<SharedProxy*>(PushBoxed(L, ProxyKind::kShared, type, sizeof(SharedProxy)));
  new (&proxy->pointer) std::shared_ptr<void>(std::move(pointer));
  proxy->request = request;
  Cache(L, address);
}

const engine::ClassInfo* GetClassArgument(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) return engine::ClassInfo::Find(lua_tostring(L, index));
  if (!lua_istable(L, index) || !lua_getmetatable(L, index)) return nullptr;
  lua_getfield(L, -1, "__classinfo");
  auto* type = static_cast<const engine::ClassInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return type;
}

engine::MessageValue LuaValue<engine::MessageValue>::Get(lua_State* L, int i) {
  switch (lua_type(L, i)) {
    case LUA_TBOOLEAN:
      return lua_toboolean(L, i) != 0;
    case LUA_TNUMBER:
      return lua_tonumber(L, i);
    case LUA_TSTRING:
      return LuaValue<std::string>::Get(L, i);
    case LUA_TUSERDATA:
      if (IsObject(L, i, engine::ClassOf<engine::Object>()))
        return GetObject(L, i, engine::ClassOf<engine::Object>(), true);
      break;
    default:
      break;
  }
  return {};
}

void LuaValue<engine::MessageValue>::Push(lua_State* L, const engine::MessageValue& value) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          lua_pushnil(L);
        else if constexpr (std::is_same_v<V, engine::Object*>)
          PushObject(L, v);
        else
          LuaValue<V>::Push(L, v);
      },
      value);
}

// Functions.

FunctionRef RefFunction(lua_State* L, int index) {
  FunctionRef ref;
  Machine* machine = Machine::Of(L);
  if (!machine) throw Error("no script machine");
  ref.token = machine->token();
  ref.identity = lua_topointer(L, index);
  lua_pushvalue(L, index);
  ref.ref = luaL_ref(L, LUA_REGISTRYINDEX);
  return ref;
}

void PushRef(lua_State* L, const FunctionRef& ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref.ref); }

bool RefAlive(const FunctionRef& ref) { return ref.token && ref.token->L != nullptr; }

void ReleaseRef(FunctionRef& ref) {
  if (!ref.token || ref.ref == LUA_NOREF) return;
  std::lock_guard lock(ref.token->mutex);
  if (ref.token->L) ref.token->released.push_back(ref.ref);
  ref.ref = LUA_NOREF;
}

bool CallLogged(lua_State* L, int arguments, int results, const char* where) {
  const engine::FrameSplit::Mark scripts(engine::FrameSplit::Part::kScripts);
  const int function = lua_gettop(L) - arguments;
  PushTraceback(L);
  lua_insert(L, function);
  const int status = lua_pcall(L, arguments, results, function);
  lua_remove(L, function);
  if (status == 0) return true;
  engine::Log::Error("{}: {}", where, lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error");
  lua_pop(L, 1);
  for (int i = 0; i < results; ++i) lua_pushnil(L);
  return false;
}

std::optional<std::string> CallCatching(lua_State* L, int arguments) {
  const engine::FrameSplit::Mark scripts(engine::FrameSplit::Part::kScripts);
  const int function = lua_gettop(L) - arguments;
  PushTraceback(L);
  lua_insert(L, function);
  const int status = lua_pcall(L, arguments, 0, function);
  lua_remove(L, function);
  if (status == 0) return std::nullopt;
  std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
  lua_pop(L, 1);
  return message;
}

// Member errors.

// The level of the script that called into the binding: past the binding's own closures (a getter is called
// from the `__index` closure) and past C functions (a member handed to `pcall`); -1 when no script called.
int CallerLevel(lua_State* L, lua_Debug& ar) {
  for (int level = 1; lua_getstack(L, level, &ar); ++level) {
    lua_getinfo(L, "Sl", &ar);
    if (std::strcmp(ar.source, kBindingChunk) == 0 || ar.currentline <= 0) continue;
    return level;
  }
  return -1;
}

void PushCallerPlace(lua_State* L) {
  lua_Debug ar;
  if (CallerLevel(L, ar) >= 0)
    lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
  else
    lua_pushliteral(L, "");
}

namespace {

// Why an argument is nil, when the calling line reads globals that do not exist: ": there is no global
// 'UIBindng'". Empty otherwise.
std::string MissingGlobalsNote(lua_State* L) {
  lua_Debug ar;
  const int level = CallerLevel(L, ar);
  if (level < 0 || !lua_checkstack(L, 4)) return {};
  const int top = lua_gettop(L);
  std::string note;
  PushChunk(L, kMissingGlobalsSource);
  if (lua_getstack(L, level, &ar) && lua_getinfo(L, "fl", &ar)) {
    lua_pushinteger(L, ar.currentline);
    if (lua_pcall(L, 2, 1, 0) == 0 && lua_isstring(L, -1)) {
      const std::string names = lua_tostring(L, -1);
      note = names.find(',') == std::string::npos ? fmt::format(": there is no global {}", names)
                                                  : fmt::format(": there are no globals {}", names);
    }
  }
  lua_settop(L, top);
  return note;
}

}  // namespace

void PushFailure(lua_State* L, std::string_view name, int leading, bool setter, const std::exception& error) {
  std::string message;
  if (const auto* argument = dynamic_cast<const ArgumentError*>(&error)) {
    const int number = argument->index() - leading;
    std::string got = argument->got();
    if (got == "nil") got += MissingGlobalsNote(L);
    if (setter && number > 0)
      message = fmt::format("bad value for '{}' ({} expected, got {})", name, argument->expected(), got);
    else if (number == 0)
      message =
          fmt::format("calling '{}' on bad self ({} expected, got {})", name, argument->expected(), got);
    else
      message = fmt::format("bad argument #{} to '{}' ({} expected, got {})", number, name,
                            argument->expected(), got);
  } else {
    message = fmt::format("{}: {}", name, error.what());
  }
  PushCallerPlace(L);
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
}

void PushMemberError(lua_State* L, const Overloads& overloads, const std::exception& error) {
  PushFailure(L, overloads.name, (overloads.method ? 1 : 0) + overloads.skipped, overloads.setter, error);
}

namespace {

// What the forms of a member expect at stack index `index`, when none takes the value there: "a class", "a
// number or string". Empty when some form takes it, or none reads that far.
std::string ExpectedInstead(lua_State* L, const Overloads& overloads, int index) {
  std::vector<std::string> names;
  for (const auto& member : overloads.members) {
    std::optional<std::string> name = member->Expected(L, index);
    if (!name) continue;
    if (name->empty()) return {};
    if (std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(std::move(*name));
  }
  if (names.empty()) return {};
  std::string text = (std::strchr("AEIOUaeiou", names.front().front()) ? "an " : "a ") + names.front();
  for (size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

}  // namespace

int CallOverloads(lua_State* L) {
  const RunningScript running(L);
  auto* overloads = static_cast<Overloads*>(lua_touserdata(L, lua_upvalueindex(1)));
  {
    try {
      CheckScriptThread();
      for (const auto& member : overloads->members)
        if (member->Accepts(L)) return member->Call(L);
      std::string given;
      const int first = (overloads->method ? 2 : 1) + overloads->skipped;
      for (int i = first; i <= lua_gettop(L); ++i) {
        given += (given.empty() ? "" : ", ") + TypeNameAt(L, i);
        // A misspelt name reads as nil: say what was expected there, and which name holds nothing.
        if (!lua_isnil(L, i)) continue;
        const std::string expected = ExpectedInstead(L, *overloads, i);
        if (!expected.empty())
          throw Error("argument #{} is nil where {} was expected{}", i - first + 1, expected,
                      MissingGlobalsNote(L));
      }
      throw Error("no form of it takes ({})", given);
    } catch (const std::exception& error) {
      PushMemberError(L, *overloads, error);
    }
  }
  return lua_error(L);
}

// The machine.

Machine::Machine() : L_(luaL_newstate()), token_(std::make_shared<MachineToken>()) {
  if (!L_) throw Error("the script machine could not be made: out of memory");
  token_->L = L_;
  tScriptThread = true;
  luaL_openlibs(L_);
  lua_pushlightuserdata(L_, &kMachineKey);
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  lua_pushlightuserdata(L_, &kTracebackKey);
  lua_pushcfunction(L_, &Traceback);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  engine::StackTrace::SetScriptSource(&RunningTraceback);
  Run(kPrelude, "=prelude");

  // Bindings of every listed class; bases are installed before the classes that extend them.
  std::map<const engine::ClassInfo*, std::pair<ClassBinding*, const char*>> by_type;
  for (const BindingList* list : BindingList::all())
    for (BindingList::Make make : list->classes()) {
      bindings_.push_back(make());
      by_type[bindings_.back()->type] = {bindings_.back().get(), list->table()};
    }
  std::map<const engine::ClassInfo*, bool> installed;
  std::function<void(const engine::ClassInfo*)> install = [&](const engine::ClassInfo* type) {
    auto found = by_type.find(type);
    if (found == by_type.end() || installed[type]) return;
    installed[type] = true;
    if (found->second.first->base) install(found->second.first->base);
    InstallClass(*found->second.first, found->second.second);
    awaiting_.emplace(type, found->second.first);
  };
  for (auto& [type, entry] : by_type) install(type);
  for (const auto& binding : bindings_)
    if (!binding->extensions.empty()) extending_.push_back(binding.get());
  for (const BindingList* list : BindingList::all()) {
    if (!*list->table()) continue;
    lua_getglobal(L_, list->table());
    if (lua_istable(L_, -1) && !lua_getmetatable(L_, -1)) {
      lua_createtable(L_, 0, 1);
      lua_pushstring(L_, list->table());
      PushClosureFrom(L_, kNamespaceIndexSource, 1);
      lua_setfield(L_, -2, "__index");
      lua_setmetatable(L_, -2);
    } else if (lua_istable(L_, -1)) {
      lua_pop(L_, 1);  // its metatable
    }
    lua_pop(L_, 1);
  }

  // Nested classes, now that every class table exists.
  PushRegistryTable(L_, &kClassTablesKey);
  for (const auto& binding : bindings_)
    for (const auto& [name, nested] : binding->nested) {
      lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(binding->type));
      lua_rawget(L_, -2);
      lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(nested));
      lua_rawget(L_, -3);
      lua_setfield(L_, -2, name.c_str());
      lua_pop(L_, 1);
    }
  lua_pop(L_, 1);

  // Modules come from the preloaded ones and from the host's reader only: never from the working folder or
  // from native libraries on disk.
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "loaders");
  for (int i = static_cast<int>(lua_objlen(L_, -1)); i >= 2; --i) {
    lua_pushnil(L_);
    lua_rawseti(L_, -2, i);
  }
  lua_pushcfunction(L_, &ModuleLoader);
  lua_rawseti(L_, -2, 2);
  lua_pop(L_, 1);
  lua_pushstring(L_, "");
  lua_setfield(L_, -2, "path");
  lua_pushstring(L_, "");
  lua_setfield(L_, -2, "cpath");
  lua_pushnil(L_);
  lua_setfield(L_, -2, "loadlib");
  lua_pop(L_, 1);
}

Machine::~Machine() {
  {
    std::lock_guard lock(token_->mutex);
    token_->L = nullptr;
    token_->released.clear();
  }
  lua_close(L_);
  ReleaseFinalised();
}

Machine* Machine::Of(lua_State* L) {
  lua_pushlightuserdata(L, &kMachineKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* machine = static_cast<Machine*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return machine;
}

bool Machine::InstallInstances(const engine::ClassInfo& type) {
  const auto found = awaiting_.find(&type);
  if (found == awaiting_.end()) return false;
  const ClassBinding& binding = *found->second;
  awaiting_.erase(found);
  if (binding.base) InstallInstances(*binding.base);  // their members are copied in

  lua_State* L = L_;
  const int top = lua_gettop(L);
  PushRegistryTable(L, &kMetatablesKey);
  const int metatables = top + 1;

  // Instances: methods, getters and setters, with the base's copied in. Each table is made at its final
  // size: growing it entry by entry would rehash it at every power of two.
  lua_pushlightuserdata(L, const_cast<engine::ClassInfo*>(binding.base));
  lua_rawget(L, metatables);
  const int base = lua_istable(L, -1) ? lua_gettop(L) : 0;
  const int methods = top + 3, getters = top + 4, setters = top + 5;
  for (auto [field, own] : {std::pair{"__methods", &binding.methods},
                            {"__getters", &binding.getters},
                            {"__setters", &binding.setters}}) {
    int inherited = 0;
    if (base) {
      lua_getfield(L, base, field);
      inherited = CountFields(L, lua_gettop(L));
      lua_pop(L, 1);
    }
    lua_createtable(L, 0, static_cast<int>(own->size()) + inherited);
    SetEntries(L, *own);
  }
  if (base) {
    for (auto [field, into] :
         {std::pair{"__methods", methods}, {"__getters", getters}, {"__setters", setters}}) {
      lua_getfield(L, base, field);
      Inherit(L, lua_gettop(L), into);
      lua_pop(L, 1);
    }
  }

  lua_createtable(L, 0, 12 + static_cast<int>(binding.metamethods.size()));  // the instances' metatable
  const int metatable = lua_gettop(L);
  lua_pushvalue(L, methods);
  lua_setfield(L, metatable, "__methods");
  lua_pushvalue(L, getters);
  lua_setfield(L, metatable, "__getters");
  lua_pushvalue(L, setters);
  lua_setfield(L, metatable, "__setters");
  lua_pushvalue(L, methods);
  lua_pushvalue(L, getters);
  PushClosureFrom(L, kIndexSource, 2);
  lua_setfield(L, metatable, "__index");
  lua_pushvalue(L, setters);
  lua_pushvalue(L, getters);
  lua_pushstring(L, binding.name.c_str());
  PushClosureFrom(L, kNewIndexSource, 3);
  lua_setfield(L, metatable, "__newindex");
  lua_pushcfunction(L, &CollectProxy);
  lua_setfield(L, metatable, "__gc");
  lua_pushcfunction(L, &ProxyToString);
  lua_setfield(L, metatable, "__tostring");
  if (binding.take_value) {
    lua_pushlightuserdata(L, reinterpret_cast<void*>(binding.take_value));
    lua_setfield(L, metatable, "__take");
  }
  lua_pushstring(L, binding.name.c_str());
  lua_setfield(L, metatable, "__name");
  lua_pushstring(L, binding.name.c_str());
  lua_setfield(L, metatable, "__metatable");
  SetEntries(L, binding.metamethods);

  // Members that classes add to others: into the methods of the target and of every class built on it.
  for (const ClassBinding* extending : extending_)
    for (const auto& [target, entry] : extending->extensions) {
      if (!binding.type->IsA(*target)) continue;
      lua_pushlightuserdata(L, entry.overloads.get());
      lua_pushcclosure(L, entry.function, 1);
      lua_setfield(L, methods, entry.name.c_str());
    }

  // A copy whose value needs no destructor needs no finaliser, nor does a pointer or a part: those take the
  // same metatable without `__gc`, kept at [1], so that the collector frees them without calling into the
  // binding. Shared proxies keep it, to release their pointer.
  if (!binding.take_value && !binding.type->IsA(engine::ClassOf<engine::Object>())) {
    lua_newtable(L);
    Inherit(L, metatable, lua_gettop(L));
    lua_pushnil(L);
    lua_setfield(L, -2, "__gc");
    lua_rawseti(L, metatable, kWithoutFinaliser);
  }
  lua_pushlightuserdata(L, const_cast<engine::ClassInfo*>(binding.type));
  lua_pushvalue(L, metatable);
  lua_rawset(L, metatables);
  lua_pushlightuserdata(L, const_cast<engine::ClassInfo*>(binding.type));
  lua_pushvalue(L, metatable);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_settop(L, top);
  return true;
}

void Machine::InstallClass(const ClassBinding& binding, const char* table) {
  lua_State* L = L_;
  const int top = lua_gettop(L);
  PushRegistryTable(L, &kClassTablesKey);
  const int class_tables = top + 1;

  // The class table: statics, enumerations, constants, the constructor.
  lua_createtable(L, 0,
                  static_cast<int>(binding.statics.size() + binding.constants.size() + binding.enums.size()));
  const int class_table = lua_gettop(L);
  SetEntries(L, binding.statics);
  for (const auto& [name, value] : binding.constants) {
    lua_pushnumber(L, value);
    lua_setfield(L, class_table, name.c_str());
  }
  for (const auto& [name, values] : binding.enums) {
    lua_createtable(L, 0, static_cast<int>(values.size()));
    for (const engine::EnumValue& value : values) {
      lua_pushnumber(L, static_cast<lua_Number>(value.value));
      lua_setfield(L, -2, value.name);
    }
    lua_setfield(L, class_table, name.c_str());
  }
  lua_newtable(L);  // its metatable
  const int class_metatable = lua_gettop(L);
  lua_pushlightuserdata(L, const_cast<engine::ClassInfo*>(binding.type));
  lua_setfield(L, class_metatable, "__classinfo");
  lua_createtable(L, 0, static_cast<int>(binding.static_getters.size()));
  SetEntries(L, binding.static_getters);
  const int static_getters = lua_gettop(L);
  lua_pushvalue(L, static_getters);
  if (binding.base) {
    lua_pushlightuserdata(L, const_cast<engine::ClassInfo*>(binding.base));
    lua_rawget(L, class_tables);
  } else {
    lua_pushnil(L);
  }
  PushClosureFrom(L, kStaticIndexSource, 2);
  lua_setfield(L, class_metatable, "__index");
  lua_createtable(L, 0, static_cast<int>(binding.static_setters.size()));
  SetEntries(L, binding.static_setters);
  lua_pushvalue(L, static_getters);
  lua_pushstring(L, binding.name.c_str());
  PushClosureFrom(L, kStaticNewIndexSource, 3);
  lua_setfield(L, class_metatable, "__newindex");
  lua_remove(L, static_getters);
  lua_pushstring(L, binding.name.c_str());  // what getmetatable answers scripts; the rest is the binding's
  lua_setfield(L, class_metatable, "__metatable");
  if (binding.constructor.overloads) {
    lua_pushlightuserdata(L, binding.constructor.overloads.get());
    lua_pushcclosure(L, binding.constructor.function, 1);
    lua_setfield(L, class_metatable, "__call");
  }
  lua_setmetatable(L, class_table);
  lua_pushlightuserdata(L, const_cast<engine::ClassInfo*>(binding.type));
  lua_pushvalue(L, class_table);
  lua_rawset(L, class_tables);

  // Where scripts find it.
  if (table && *table) {
    lua_getglobal(L, table);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -1);
      lua_setglobal(L, table);
    }
    lua_pushvalue(L, class_table);
    lua_setfield(L, -2, binding.name.c_str());
    lua_pop(L, 1);
  } else {
    lua_pushvalue(L, class_table);
    lua_setglobal(L, binding.name.c_str());
  }
  lua_settop(L, top);
}

void Machine::SetModuleReader(ModuleReader reader) { reader_ = std::move(reader); }

std::optional<std::string> Machine::ReadModule(std::string& name) {
  if (!reader_) return std::nullopt;
  return reader_(name);
}

int Machine::DoString(std::string_view text, const char* chunk_name) {
  const engine::FrameSplit::Mark scripts(engine::FrameSplit::Part::kScripts);
  Tick();
  const int base = lua_gettop(L_);
  PushTraceback(L_);
  if (luaL_loadbuffer(L_, text.data(), text.size(), chunk_name) != 0) {
    std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "the chunk cannot be loaded";
    lua_settop(L_, base);
    throw ScriptError(message);
  }
  if (lua_pcall(L_, 0, LUA_MULTRET, base + 1) != 0) {
    std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "unknown error";
    lua_settop(L_, base);
    throw ScriptError(message);
  }
  lua_remove(L_, base + 1);
  return lua_gettop(L_) - base;
}

void Machine::Run(std::string_view text, const char* chunk_name) {
  const int top = lua_gettop(L_);
  DoString(text, chunk_name);
  lua_settop(L_, top);
}

void Machine::Tick() {
  std::vector<int> released;
  {
    std::lock_guard lock(token_->mutex);
    released.swap(token_->released);
  }
  for (int ref : released) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
  ReleaseFinalised();
}

void Machine::ReleaseFinalised() {
  std::vector<engine::ObjectId> assets;
  std::vector<std::shared_ptr<void>> held;
  {
    std::lock_guard lock(finalised().mutex);
    assets.swap(finalised().assets);
    held.swap(finalised().held);
  }
  for (engine::ObjectId id : assets)
    if (auto* asset = dynamic_cast<engine::Asset*>(engine::Object::Find(id))) asset->Release();
  held.clear();
}

namespace {

// A collection under a protected call: a finaliser's error propagates out of the collector, and with no
// protected call around it the machine would end the process.
struct Collection {
  int what;
  int data;
  int result = 0;
};

int Collect(lua_State* L) {
  auto* collection = static_cast<Collection*>(lua_touserdata(L, 1));
  if (collection->what != LUA_GCSTEP) {
    collection->result = lua_gc(L, collection->what, collection->data);
    return 0;
  }
  // The machine's own collector does one unit of work (twice a kilobyte's worth of marking or sweeping) for
  // each kilobyte allocated. A step of size 0 is one such unit; a larger size is no measure, since a sweep
  // that frees memory ends it early.
  for (int unit = 0; unit < std::max(collection->data, 1); ++unit)
    if (lua_gc(L, LUA_GCSTEP, 0) != 0) {
      collection->result = 1;
      break;
    }
  return 0;
}

int Collected(lua_State* L, int what, int data) {
  Collection collection{what, data};
  const int top = lua_gettop(L);
  PushTraceback(L);
  lua_pushcfunction(L, &Collect);
  lua_pushlightuserdata(L, &collection);
  if (lua_pcall(L, 1, 0, top + 1) != 0) {
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
    lua_settop(L, top);
    throw ScriptError(message);
  }
  lua_settop(L, top);
  return collection.result;
}

}  // namespace

bool Machine::CollectStep(int kilobytes) { return Collected(L_, LUA_GCSTEP, kilobytes) != 0; }
void Machine::StopCollector() { lua_gc(L_, LUA_GCSTOP, 0); }
void Machine::RestartCollector() { lua_gc(L_, LUA_GCRESTART, 0); }
void Machine::FullCollect() { Collected(L_, LUA_GCCOLLECT, 0); }
double Machine::MemoryKilobytes() const {
  return lua_gc(L_, LUA_GCCOUNT, 0) + lua_gc(L_, LUA_GCCOUNTB, 0) / 1024.0;
}

}  // namespace ormo::script
