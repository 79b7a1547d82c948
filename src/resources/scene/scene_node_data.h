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
    type.Field("path", &LigthMapInfo::path);
    type.Field("lightmapScaleOffset", &LigthMapInfo::lightmapScaleOffset);
    type.Field("lightmapIndex", &LigthMapInfo::lightmapIndex);
    type.Field("lPos", &LigthMapInfo::lPos);
    type.Field("lScale", &LigthMapInfo::lScale);
    type.Field("lRotation", &LigthMapInfo::lRotation);
    type.Field("color", &LigthMapInfo::color);
    type.Field("hasTintColor", &LigthMapInfo::hasTintColor);
    type.Field("materialName", &LigthMapInfo::materialName);
    type.Field("materialPath", &LigthMapInfo::materialPath);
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
    type.Field("parent", &SceneResInfo::parent);
    type.Field("fileName", &SceneResInfo::fileName);
    type.Field("fullPath", &SceneResInfo::fullPath);
    type.Field("lPos", &SceneResInfo::lPos);
    type.Field("wPos", &SceneResInfo::wPos);
    type.Field("scale", &SceneResInfo::scale);
    type.Field("rotation", &SceneResInfo::rotation);
    type.Field("nodeType", &SceneResInfo::nodeType);
    type.Field("dis", &SceneResInfo::dis);
    type.Field("lightmapScaleOffset", &SceneResInfo::lightmapScaleOffset);
    type.Field("lightmapIndex", &SceneResInfo::lightmapIndex);
    type.Field("materialName", &SceneResInfo::materialName);
    type.Field("materialPath", &SceneResInfo::materialPath);
    type.Field("childLigthMapInfo", &SceneResInfo::childLigthMapInfo);
    type.Field("color", &SceneResInfo::color);
    type.Field("hasTintColor", &SceneResInfo::hasTintColor);
  }
};

struct Clist {
  std::vector<SceneResInfo> list;

  static void Describe(auto& type) {
    type.Named("Clist");
    type.Field("list", &Clist::list);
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
      type.Field("Keys", &ElementDataDict::Keys);
      type.Field("Values", &ElementDataDict::Values);
    }
  };

  ElementDataDict sceneResDic;

  // A new asset of the stored form's records. Throws ormo::Error naming the field that is not what it should
  // be, having made nothing.
  static SceneNodeDataScriptable* FromText(std::string_view json);

  static void Describe(auto& type) {
    type.Named("SceneNodeDataScriptable");
    type.Base(engine::of<engine::DataAsset>);
    type.Nested("ElementDataDict", engine::of<ElementDataDict>);
    type.Field("sceneResDic", &SceneNodeDataScriptable::sceneResDic);
    type.Static("FromText", &SceneNodeDataScriptable::FromText);
  }
};

}  // namespace ormo::resources
