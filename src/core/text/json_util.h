// One face on JSON for the rest of the client: records (anything with to_json/from_json), lists wrapped
// as {"target": [...]}, and dictionaries keyed by string. Member order is kept as written. Stateless; any
// thread. Malformed JSON, or JSON of the wrong shape, raises ormo::Error naming what was expected.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/containers/serialization.h"
#include "engine/base/error.h"
#include "engine/data/json.h"

namespace ormo::core {

template <class T>
void to_json(Json& json, const Serialization<T>& wrapper) {
  json = Json{{"target", wrapper.target}};
}
template <class T>
void from_json(const Json& json, Serialization<T>& wrapper) {
  wrapper.target.clear();
  if (json.contains("target")) json.at("target").get_to(wrapper.target);
}

template <class TKey, class TValue>
void to_json(Json& json, const Serialization<TKey, TValue>& wrapper) {
  Serialization<TKey, TValue> copy = wrapper;
  copy.OnBeforeSerialize();
  json = Json{{"keys", copy.keys}, {"values", copy.values}};
}
template <class TKey, class TValue>
void from_json(const Json& json, Serialization<TKey, TValue>& wrapper) {
  wrapper.keys = json.value("keys", std::vector<TKey>());
  wrapper.values = json.value("values", std::vector<TValue>());
  wrapper.OnAfterDeserialize();
}

inline void to_json(Json& json, const SerializationBitArray& wrapper) {
  SerializationBitArray copy = wrapper;
  copy.OnBeforeSerialize();
  json = Json{{"flags", copy.flags}};
}
inline void from_json(const Json& json, SerializationBitArray& wrapper) {
  wrapper.flags = json.value("flags", std::string());
  wrapper.OnAfterDeserialize();
}

template <class TKey, class TValue>
void to_json(Json& json, const ScriptableDictionary<TKey, TValue>& dictionary) {
  json = Json{{"Keys", dictionary.Keys}, {"Values", dictionary.Values}};
}
template <class TKey, class TValue>
void from_json(const Json& json, ScriptableDictionary<TKey, TValue>& dictionary) {
  dictionary.Keys = json.value("Keys", std::vector<TKey>());
  dictionary.Values = json.value("Values", std::vector<TValue>());
}

class JsonUtil {
 public:
  // A list goes to List2Json, a dictionary keyed by string to Dictionary2Json, a record to its own form.
  template <class T>
  static std::string Object2Json(const T& obj) {
    if constexpr (IsList<T>::value) {
      return List2Json(obj);
    } else if constexpr (IsStringMap<T>::value) {
      return Dictionary2Json(obj);
    } else {
      return Write([&] { return Json(obj); });
    }
  }

  template <class T>
  static std::string List2Json(const std::vector<T>& datas) {
    return Write([&] { return Json(Serialization<T>(datas)); });
  }

  template <class T>
  static std::vector<T> Json2List(std::string_view jsonData) {
    return Read<Serialization<T>>(jsonData, "a list").target;
  }

  template <class T>
  static T Json2Object(std::string_view json) {
    return Read<T>(json, "a record");
  }

  // Keys become member names, in the dictionary's order.
  template <class Map>
  static std::string Dictionary2Json(const Map& dict) {
    return Write([&] {
      Json json = Json::object();
      for (const auto& [key, value] : dict) json[std::string(key)] = value;
      return json;
    });
  }

  // Reads an object into a dictionary type such as std::map<std::string, std::string>, or
  // nlohmann::ordered_map<std::string, std::string> to keep the order of the members.
  template <class Map>
  static Map Json2Dictionary(std::string_view jsonData) {
    const Json json = Parse(jsonData);
    if (!json.is_object()) throw Error("The JSON is not an object: {}", jsonData.substr(0, 80));
    Map dict;
    try {
      for (const auto& [key, value] : json.items())
        dict.emplace(key, value.template get<typename Map::mapped_type>());
    } catch (const nlohmann::json::exception& error) {
      throw Error("The JSON is not an object of the expected values: {}", error.what());
    }
    return dict;
  }

  // The parsed text; invalid JSON raises ormo::Error.
  static Json Parse(std::string_view text);

 private:
  template <class T>
  struct IsList : std::false_type {};
  template <class T, class A>
  struct IsList<std::vector<T, A>> : std::bool_constant<!std::is_same_v<T, bool>> {};

  template <class T, class = void>
  struct IsStringMap : std::false_type {};
  template <class T>
  struct IsStringMap<T, std::void_t<typename T::key_type, typename T::mapped_type>>
      : std::is_convertible<typename T::key_type, std::string_view> {};

  template <class Make>
  static std::string Write(Make make) {
    try {
      return make().dump();
    } catch (const nlohmann::json::exception& error) {
      throw Error("The value cannot be written as JSON: {}", error.what());
    }
  }

  template <class T>
  static T Read(std::string_view text, std::string_view expected) {
    const Json json = Parse(text);
    try {
      return json.get<T>();
    } catch (const nlohmann::json::exception& error) {
      throw Error("The JSON is not {}: {}", expected, error.what());
    }
  }
};

}  // namespace ormo::core
