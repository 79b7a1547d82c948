// Wrappers that give a list, a dictionary or a bit array the record form that the JSON utilities store:
// {"target": [...]}, {"keys": [...], "values": [...]}, {"flags": "0101"}, {"Keys": [...], "Values": [...]}.
// Plain values; not thread-safe.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/error.h"

namespace ormo::core {

namespace detail {
template <class Map, class Key, class Value>
void AddUnique(Map& map, const Key& key, const Value& value) {
  if (!map.emplace(key, value).second) {
    if constexpr (fmt::is_formattable<Key>::value) {
      throw Error("An item with the same key has already been added. Key: {}", key);
    } else {
      throw Error("An item with the same key has already been added.");
    }
  }
}
}  // namespace detail

// Serialization<T> wraps a list, Serialization<TKey, TValue> a dictionary.
template <class... Args>
struct Serialization;

template <class T>
struct Serialization<T> {
  std::vector<T> target;

  Serialization() = default;
  explicit Serialization(std::vector<T> list) : target(std::move(list)) {}
  const std::vector<T>& ToList() const { return target; }
};

template <class TKey, class TValue>
struct Serialization<TKey, TValue> {
  using Dictionary = std::map<TKey, TValue>;

  std::vector<TKey> keys;
  std::vector<TValue> values;
  Dictionary target;

  Serialization() = default;
  explicit Serialization(Dictionary dictionary) : target(std::move(dictionary)) {}
  const Dictionary& ToDictionary() const { return target; }

  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : target) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  // Pairs up to the shorter list; a repeated key fails.
  void OnAfterDeserialize() {
    Dictionary rebuilt;
    const std::size_t count = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) detail::AddUnique(rebuilt, keys[i], values[i]);
    target = std::move(rebuilt);
  }
};

// `flags` holds one character per bit, highest index first: character k is bit (size - 1 - k).
struct SerializationBitArray {
  std::string flags;
  std::vector<bool> target;

  SerializationBitArray() = default;
  explicit SerializationBitArray(std::vector<bool> bits) : target(std::move(bits)) {}
  const std::vector<bool>& ToBitArray() const { return target; }

  void OnBeforeSerialize() {
    flags.assign(target.size(), '0');
    for (std::size_t i = 0; i < target.size(); ++i) flags[target.size() - 1 - i] = target[i] ? '1' : '0';
  }
  void OnAfterDeserialize() {
    target.assign(flags.size(), false);
    for (std::size_t k = 0; k < flags.size(); ++k) target[flags.size() - 1 - k] = flags[k] == '1';
  }
};

// Two parallel lists; the entry at one index of both is one pair.
template <class TKey, class TValue>
struct ScriptableDictionary {
  using Dictionary = std::map<TKey, TValue>;

  std::vector<TKey> Keys;
  std::vector<TValue> Values;

  void Add(TKey key, TValue value) {
    Keys.push_back(std::move(key));
    Values.push_back(std::move(value));
  }

  // A repeated key, or a key without a value at its index, fails.
  Dictionary ToDictionary() const {
    Dictionary dictionary;
    for (std::size_t i = 0; i < Keys.size(); ++i) {
      if (i >= Values.size())
        throw Error("Key {} of {} has no value: there are {} values", i, Keys.size(), Values.size());
      detail::AddUnique(dictionary, Keys[i], Values[i]);
    }
    return dictionary;
  }

  void FromDictionary(const Dictionary& dictionary) {
    Keys.clear();
    Values.clear();
    for (const auto& [key, value] : dictionary) Add(key, value);
  }
};

}  // namespace ormo::core
