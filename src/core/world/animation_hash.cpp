/*
 * Caches animator hashes by name in one shared table, so StringToHash runs only when a name is not
 * in it yet; entries are not removed here.
 */
#include "core/world/animation_hash.h"

#include <unordered_map>

#include "engine/animation/animator.h"
#include "engine/base/global.h"

namespace ormo::core {
namespace {

Global<std::unordered_map<std::string, int>> hashes;

}  // namespace

int AnimationHash::Of(const std::string& name) {
  std::unordered_map<std::string, int>& table = *hashes;
  if (const auto found = table.find(name); found != table.end()) return found->second;
  const int hash = engine::Animator::StringToHash(name);
  table.emplace(name, hash);
  return hash;
}

}  // namespace ormo::core
