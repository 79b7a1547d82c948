/*
 * Interns shader property names as small integers and keeps values in an array sorted by those
 * ids. The setters go through Slot, which finds or inserts an entry, and reads go through Find,
 * which never inserts. The name table is shared by the whole process and locked; the value arrays
 * have no lock.
 */
#include "engine/render/shader_properties.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace ormo::engine {
namespace {

// Ids outlive any reset: shaders compiled before a reset keep theirs valid.
// Looked up by view, so that asking for a known name allocates nothing.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Names {
  std::mutex mutex;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::deque<std::string> names;
};

// Allocated once and never deleted, so ids can still be asked for while other statics are being
// destroyed.
Names& AllNames() {
  static Names* names = new Names;
  return *names;
}

}  // namespace

int PropertyId(std::string_view name) {
  Names& all = AllNames();
  std::lock_guard lock(all.mutex);
  if (const auto found = all.ids.find(name); found != all.ids.end()) return found->second;
  // Ids count up from 0 in order of first use: the third new name gets 2.
  const int id = int(all.names.size());
  all.ids.emplace(std::string(name), id);
  all.names.emplace_back(name);
  return id;
}

// The reference holds only until the next insertion or removal, which may move the entries.
ShaderValue& ShaderProperties::Slot(int id) {
  auto it = std::lower_bound(values_.begin(), values_.end(), id,
                             [](const auto& entry, int key) { return entry.first < key; });
  // Inserting at the lower bound keeps the array sorted, which both binary searches rely on.
  if (it == values_.end() || it->first != id) it = values_.insert(it, {id, ShaderValue{}});
  return it->second;
}

void ShaderProperties::SetFloat(int id, float value) {
  ShaderValue& slot = Slot(id);
  // Setters leave the fields of other kinds as they were, so kind decides which field counts.
  slot.kind = ShaderValue::Kind::Float;
  slot.vector = Vector4(value, 0, 0, 0);
}

void ShaderProperties::SetVector(int id, const Vector4& value) {
  ShaderValue& slot = Slot(id);
  slot.kind = ShaderValue::Kind::Vector;
  slot.vector = value;
}

void ShaderProperties::SetMatrix(int id, const Matrix4x4& value) {
  ShaderValue& slot = Slot(id);
  slot.kind = ShaderValue::Kind::Matrix;
  slot.matrix = value;
}

void ShaderProperties::SetTexture(int id, const GpuTexture* texture) {
  ShaderValue& slot = Slot(id);
  slot.kind = ShaderValue::Kind::Texture;
  slot.texture = texture;
}

const ShaderValue* ShaderProperties::Find(int id) const {
  auto it = std::lower_bound(values_.begin(), values_.end(), id,
                             [](const auto& entry, int key) { return entry.first < key; });
  return it != values_.end() && it->first == id ? &it->second : nullptr;
}

float ShaderProperties::GetFloat(int id, float fallback) const {
  const ShaderValue* value = Find(id);
  // A texture has no number to give, so it yields the fallback just as a missing id does.
  return value && value->kind != ShaderValue::Kind::Texture ? value->vector.x : fallback;
}

Vector4 ShaderProperties::GetVector(int id, const Vector4& fallback) const {
  const ShaderValue* value = Find(id);
  return value && value->kind != ShaderValue::Kind::Texture ? value->vector : fallback;
}

void ShaderProperties::Remove(int id) {
  std::erase_if(values_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace ormo::engine
