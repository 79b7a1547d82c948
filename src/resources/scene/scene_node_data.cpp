/*
 * Turns the stored JSON of scene node records into a data asset. FromText has ReadDictionary parse
 * the text, which walks down through Reader: each key's list goes to ReadElement, and each
 * element's child list to ReadLightmap. A field that is missing or null keeps its default, while
 * one of the wrong kind throws and ends the whole read. A registration made during static
 * initialisation lets the engine call FromText by class name.
 */
#include "resources/scene/scene_node_data.h"

#include <fmt/format.h>

#include "engine/assets/bundle/asset_codecs.h"
#include "engine/base/error.h"
#include "engine/data/json.h"

namespace ormo::resources {
namespace {

// Reads the fields of one stored object, naming each one in errors by its path from the root.
class Reader {
 public:
  // `where` grows with each nested list, so an error inside the third record of the first key
  // starts with "sceneResDic.Values[0].list[2]". Anything but an object is refused here, because
  // Find looks members up by name.
  Reader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) throw Error("{} is no object", where_);
  }

  void Text(const char* key, std::string& out) const {
    if (const Json* value = Find(key)) {
      if (!value->is_string()) Fail(key, "text");
      out = value->get<std::string>();
    }
  }
  template <class Number>
  void Numeric(const char* key, Number& out) const {
    if (const Json* value = Find(key)) {
      if (!value->is_number()) Fail(key, "a number");
      out = value->get<Number>();
    }
  }
  void Flag(const char* key, bool& out) const {
    if (const Json* value = Find(key)) {
      if (!value->is_boolean()) Fail(key, "true or false");
      out = value->get<bool>();
    }
  }
  // Writes N floats in a row from `out`, so the Vector overloads rely on x, y, z and w lying next
  // to each other in that order. A bad number part way leaves the earlier ones written; the
  // exception then discards the record being filled.
  template <int N>
  void Floats(const char* key, float* out) const {
    if (const Json* value = Find(key)) {
      if (!value->is_array() || value->size() != N) Fail(key, fmt::format("a list of {} numbers", N));
      for (int i = 0; i < N; ++i) {
        if (!(*value)[i].is_number()) Fail(key, fmt::format("a list of {} numbers", N));
        out[i] = (*value)[i].get<float>();
      }
    }
  }
  void Vector(const char* key, Vector3& out) const { Floats<3>(key, &out.x); }
  void Vector(const char* key, Vector4& out) const { Floats<4>(key, &out.x); }
  void Colour(const char* key, Color& out) const {
    // Starts from the present colour, so an absent key writes the same values back.
    float rgba[4] = {out.r, out.g, out.b, out.a};
    Floats<4>(key, rgba);
    out = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
  }
  // Replaces the list only when the key is present. Each item gets its own Reader, so an item that
  // is null or not an object throws.
  template <class T, class Read>
  void List(const char* key, std::vector<T>& out, Read&& read) const {
    if (const Json* value = Find(key)) {
      if (!value->is_array()) Fail(key, "a list");
      out.clear();
      for (size_t i = 0; i < value->size(); ++i) {
        out.push_back(read(Reader((*value)[i], fmt::format("{}.{}[{}]", where_, key, i))));
      }
    }
  }

 private:
  // Treats null like a missing key. The pointer leads into the parsed document.
  const Json* Find(const char* key) const {
    const auto found = object_.find(key);
    return found == object_.end() || found->is_null() ? nullptr : &*found;
  }
  [[noreturn]] void Fail(const char* key, const std::string& expected) const {
    throw Error("{}.{} is not {}", where_, key, expected);
  }

  // Only a reference: the parsed document must outlive the Reader.
  const Json& object_;
  std::string where_;
};

LigthMapInfo ReadLightmap(const Reader& in) {
  LigthMapInfo info;
  in.Text("path", info.path);
  in.Vector("lightmapScaleOffset", info.lightmapScaleOffset);
  in.Numeric("lightmapIndex", info.lightmapIndex);
  in.Vector("lPos", info.lPos);
  in.Vector("lScale", info.lScale);
  in.Vector("lRotation", info.lRotation);
  in.Colour("color", info.color);
  in.Flag("hasTintColor", info.hasTintColor);
  in.Text("materialName", info.materialName);
  in.Text("materialPath", info.materialPath);
  return info;
}

SceneResInfo ReadElement(const Reader& in) {
  SceneResInfo info;
  in.Text("parent", info.parent);
  in.Text("fileName", info.fileName);
  in.Text("fullPath", info.fullPath);
  in.Vector("lPos", info.lPos);
  in.Vector("wPos", info.wPos);
  in.Vector("scale", info.scale);
  in.Vector("rotation", info.rotation);
  // Read as an int first so that the range can be checked: 255 is kept and 256 throws, where a
  // direct cast to a byte would turn 256 into 0.
  int nodeType = 0;
  in.Numeric("nodeType", nodeType);
  if (nodeType < 0 || nodeType > UINT8_MAX) throw Error("a nodeType of {} does not fit a byte", nodeType);
  info.nodeType = static_cast<uint8_t>(nodeType);
  in.Numeric("dis", info.dis);
  in.Vector("lightmapScaleOffset", info.lightmapScaleOffset);
  in.Numeric("lightmapIndex", info.lightmapIndex);
  in.Text("materialName", info.materialName);
  in.Text("materialPath", info.materialPath);
  in.List("childLigthMapInfo", info.childLigthMapInfo, ReadLightmap);
  in.Colour("color", info.color);
  in.Flag("hasTintColor", info.hasTintColor);
  return info;
}

SceneNodeDataScriptable::ElementDataDict ReadDictionary(std::string_view json) {
  // The last argument turns off the parser's exceptions; bad syntax gives a discarded value
  // instead, which is reported as an Error like the other faults.
  const Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded()) throw Error("the scene node records are no JSON");
  SceneNodeDataScriptable::ElementDataDict dict;
  if (!root.is_object()) throw Error("the scene node records are no object");
  const auto dictionary = root.find("sceneResDic");
  // A document without the dictionary is valid and gives an empty one.
  if (dictionary == root.end() || dictionary->is_null()) return dict;
  const Reader in(*dictionary, "sceneResDic");
  if (const auto keys = dictionary->find("Keys"); keys != dictionary->end() && !keys->is_null()) {
    if (!keys->is_array()) throw Error("sceneResDic.Keys is not a list");
    // Read by hand because the keys are plain strings and List accepts only objects. Stored order
    // is kept, since a key belongs to the value at the same position.
    for (const Json& key : *keys) {
      if (!key.is_string()) throw Error("sceneResDic.Keys holds something that is not text");
      dict.Keys.push_back(key.get<std::string>());
    }
  }
  // Each value is an object that holds its records under "list"; without that member the key gets
  // an empty list.
  in.List("Values", dict.Values, [](const Reader& value) {
    Clist records;
    value.List("list", records.list, ReadElement);
    return records;
  });
  return dict;
}

// The constant exists for its initialiser: the comma expression registers the reader and then
// yields true. The lambda is there to return the asset as its base class.
const bool kReadsAsDataAsset = (engine::RegisterDataClass("SceneNodeDataScriptable",
                                                          [](std::string_view json) -> engine::DataAsset* {
                                                            return SceneNodeDataScriptable::FromText(json);
                                                          }),
                                true);

}  // namespace

SceneNodeDataScriptable* SceneNodeDataScriptable::FromText(std::string_view json) {
  // Parsing comes before Make, so text that throws leaves no half-filled asset behind.
  ElementDataDict dict = ReadDictionary(json);
  auto* data = engine::Asset::Make<SceneNodeDataScriptable>("");
  data->sceneResDic = std::move(dict);
  return data;
}

}  // namespace ormo::resources
