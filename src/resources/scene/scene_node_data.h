// The scene node records: the elements of a scene (nodes with transform, lightmap, material and tint data)
// by key, as the data asset "Scene/SceneElement/element.asset" stores them. They are data that the scripts
// read; fields start empty until a stored form fills them. The stored form is JSON with the field names
// below; vectors and colours are arrays of numbers ([x, y, z], [r, g, b, a]).
//
// Any thread may read a record; filling one is the caller's. The asset belongs to the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/serialization.h"
#include "engine/assets/text_asset.h"
#include "engine/describe/class_info.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace ormo::resources {

struct LigthMapInfo {
  std::string path;  // the child's path under the element
  Vector4 lightmapScaleOffset{0};
  int lightmapIndex = 0;
  Vector3 lPos{0};
  Vector3 lScale{0};
  Vector3 lRotation{0};
  Color color{0, 0, 0, 0};
  bool hasTintColor = false;
  std::string materialName;
  std::string materialPath;

  static void Describe(auto& type) {
    type.Named("LigthMapInfo");
    type.Field("path", &LigthMapInfo::path, engine::Says("the child's path under the element"));
    type.Field("lightmapScaleOffset", &LigthMapInfo::lightmapScaleOffset,
               engine::Says("the renderer's lightmap scale and offset"));
    type.Field("lightmapIndex", &LigthMapInfo::lightmapIndex, engine::Says("the renderer's lightmap index"));
    type.Field("lPos", &LigthMapInfo::lPos, engine::Says("local position"));
    type.Field("lScale", &LigthMapInfo::lScale, engine::Says("local scale"));
    type.Field("lRotation", &LigthMapInfo::lRotation, engine::Says("local rotation angles"));
    type.Field("color", &LigthMapInfo::color, engine::Says("tint colour"));
    type.Field("hasTintColor", &LigthMapInfo::hasTintColor, engine::Says("whether the tint applies"));
    type.Field("materialName", &LigthMapInfo::materialName, engine::Says("material name"));
    type.Field("materialPath", &LigthMapInfo::materialPath, engine::Says("material asset path"));
  }
};

struct SceneResInfo {
  std::string parent;
  std::string fileName;
  std::string fullPath;  // the element's asset path
  Vector3 lPos{0};
  Vector3 wPos{0};
  Vector3 scale{0};
  Vector3 rotation{0};  // angles in degrees
  uint8_t nodeType = 0;
  float dis = 0;
  Vector4 lightmapScaleOffset{0};
  int lightmapIndex = 0;
  std::string materialName;
  std::string materialPath;
  std::vector<LigthMapInfo> childLigthMapInfo;
  Color color{0, 0, 0, 0};
  bool hasTintColor = false;

  static void Describe(auto& type) {
    type.Named("SceneResInfo");
    type.Field("parent", &SceneResInfo::parent, engine::Says("the parent node"));
    type.Field("fileName", &SceneResInfo::fileName, engine::Says("the element's file name"));
    type.Field("fullPath", &SceneResInfo::fullPath, engine::Says("the element's asset path"));
    type.Field("lPos", &SceneResInfo::lPos, engine::Says("local position"));
    type.Field("wPos", &SceneResInfo::wPos, engine::Says("world position"));
    type.Field("scale", &SceneResInfo::scale, engine::Says("scale"));
    type.Field("rotation", &SceneResInfo::rotation, engine::Says("rotation angles in degrees"));
    type.Field("nodeType", &SceneResInfo::nodeType, engine::Says("the kind of node"));
    type.Field("dis", &SceneResInfo::dis, engine::Says("a distance of the node"));
    type.Field("lightmapScaleOffset", &SceneResInfo::lightmapScaleOffset,
               engine::Says("the renderer's lightmap scale and offset"));
    type.Field("lightmapIndex", &SceneResInfo::lightmapIndex, engine::Says("the renderer's lightmap index"));
    type.Field("materialName", &SceneResInfo::materialName, engine::Says("material name"));
    type.Field("materialPath", &SceneResInfo::materialPath, engine::Says("material asset path"));
    type.Field("childLigthMapInfo", &SceneResInfo::childLigthMapInfo,
               engine::Says("lightmap data of the element's child renderers"));
    type.Field("color", &SceneResInfo::color, engine::Says("tint colour"));
    type.Field("hasTintColor", &SceneResInfo::hasTintColor, engine::Says("whether the tint applies"));
  }
};

struct Clist {
  std::vector<SceneResInfo> list;

  static void Describe(auto& type) {
    type.Named("Clist");
    type.Field("list", &Clist::list, engine::Says("the records under one key"));
  }
};

// The data asset itself: "element.asset" names this class in its "class" member, so loading it gives this
// asset with its records read.
class SceneNodeDataScriptable : public engine::DataAsset {
 public:
  // Keys and values as two parallel lists.
  struct ElementDataDict : core::ScriptableDictionary<std::string, Clist> {
    static void Describe(auto& type) {
      type.Named("ElementDataDict");
      type.Field("Keys", &ElementDataDict::Keys, engine::Says("the keys, in order"));
      type.Field("Values", &ElementDataDict::Values, engine::Says("the record lists, one per key"));
    }
  };

  ElementDataDict sceneResDic;

  // A new asset of the stored form's records. Throws ormo::Error naming the field that is not what it should
  // be, having made nothing.
  static SceneNodeDataScriptable* FromText(std::string_view json);

  static void Describe(auto& type) {
    type.Named("SceneNodeDataScriptable");
    type.Base(engine::of<engine::DataAsset>);
    type.Nested("ElementDataDict", engine::of<ElementDataDict>,
                engine::Says("the class of the keyed element records"));
    type.Field("sceneResDic", &SceneNodeDataScriptable::sceneResDic,
               engine::Says("the element records by key"));
    type.Static(
        "FromText", &SceneNodeDataScriptable::FromText,
        engine::Says("json", "a new set of records read from JSON; raises naming the field that is wrong"));
  }
};

}  // namespace ormo::resources
