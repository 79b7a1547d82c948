// Message ids of the calls that wait for a reply, one map per session. Ids run 1, 2, 3 ... skipping ids
// still in use and wrapping from the largest int32 back to 1; 0 stays reserved for calls without reply,
// and a freed id is not reused until the counter comes round to it.
//
// Main thread. The map's nodes are kept for reuse, so a warm map allocates nothing per call.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ormo::net {

template <class V>
class CIDMap {
 public:
  using Map = std::unordered_map<int32_t, V>;
  static constexpr int32_t kIds = 0x7FFFFFFF;  // ids 1 to the largest int32

  // The new id, having moved the value in; -1 when every id is taken, the value left with the caller.
  int32_t insert(V& value) {
    for (int32_t tried = 0;; ++tried) {
      if (tried == kIds) return -1;
      // Unsigned, so that the step past the largest id wraps without overflow.
      const int32_t next = int32_t(uint32_t(_lastId) + 1u);
      _lastId = next <= 1 ? 1 : next;
      if (!_mapIds.contains(_lastId)) break;
    }
    if (_spare.empty()) {
      _mapIds.emplace(_lastId, std::move(value));
    } else {
      typename Map::node_type node = std::move(_spare.back());
      _spare.pop_back();
      node.key() = _lastId;
      node.mapped() = std::move(value);
      _mapIds.insert(std::move(node));
    }
    return _lastId;
  }

  bool remove(int32_t id) {
    V value;
    return findRemove(id, value);
  }

  bool find(int32_t id) const { return _mapIds.contains(id); }

  // The stored value, or null.
  V* findValue(int32_t id) {
    const auto found = _mapIds.find(id);
    return found == _mapIds.end() ? nullptr : &found->second;
  }

  bool findRemove(int32_t id, V& value) {
    typename Map::node_type node = _mapIds.extract(id);
    if (node.empty()) return false;
    value = std::move(node.mapped());
    node.mapped() = V();
    _spare.push_back(std::move(node));
    return true;
  }

  void findRemoveAll(std::vector<V>& values) {
    while (!_mapIds.empty()) {
      const int32_t id = _mapIds.begin()->first;
      V value;
      findRemove(id, value);
      values.push_back(std::move(value));
    }
  }

  const Map& getIdMap() const { return _mapIds; }
  size_t size() const { return _mapIds.size(); }
  int32_t lastId() const { return _lastId; }
  // Where the counter stands; the next id follows it.
  void setLastId(int32_t id) { _lastId = id; }

 private:
  Map _mapIds;
  int32_t _lastId = 0;
  std::vector<typename Map::node_type> _spare;
};

}  // namespace ormo::net
