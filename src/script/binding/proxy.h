// What a userdata of ours holds. Every kind starts with the same header, so that one check tells our userdata
// from anyone else's and says which class it holds.
//
//   objects        a generation-checked id: the object may be destroyed while Lua still holds it
//   assets         the same, and one counted reference, released on the main thread after collection
//   values         a copy of the value (vectors, colours, scenes, plain records)
//   pointers       a pointer to something that outlives every machine (the managers)
//   shared         a shared_ptr (requests, scene loads)
//   parts          a pointer into an object (a profile's effect model) with the object's id: usable while the
//                  object lives, "destroyed" after
//
// A proxy that was collected is dead: its `__gc` may still be called by hand on it, and then does nothing,
// and any use of it raises "destroyed".
#pragma once

#include <cstdint>
#include <memory>

#include "engine/describe/class_info.h"
#include "engine/object/object.h"
#include "engine/routine/routine.h"
#include "script/binding/lua.h"

namespace ormo::script {

enum class ProxyKind : uint16_t { kObject, kAsset, kValue, kPointer, kShared, kPart };

struct ProxyHeader {
  static constexpr uint32_t kMagic = 0x4f524d4f;  // "ORMO"
  uint32_t magic = kMagic;
  ProxyKind kind;
  bool dead = false;  // collected, or finalised by hand
  const engine::ClassInfo* type;
};

struct ObjectProxy {
  ProxyHeader header;
  engine::ObjectId id;
};

template <class T>
struct ValueProxy {
  ProxyHeader header;
  T value;
};

struct PointerProxy {
  ProxyHeader header;
  void* pointer;
};

struct PartProxy {
  ProxyHeader header;
  engine::ObjectId owner;
  void* pointer;
};

struct SharedProxy {
  ProxyHeader header;
  std::shared_ptr<void> pointer;
  engine::Request* request = nullptr;  // the same thing as something to wait for, when it is one
};

// Our header at `index`, or null for anything else. Only userdata have an address; a light one has no
// length, so the size test turns those away before the header is read.
inline ProxyHeader* ToProxy(lua_State* L, int index) {
  auto* header = static_cast<ProxyHeader*>(lua_touserdata(L, index));
  if (!header || lua_objlen(L, index) < sizeof(ProxyHeader) || header->magic != ProxyHeader::kMagic)
    return nullptr;
  return header;
}

}  // namespace ormo::script
