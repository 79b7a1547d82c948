// PropertyWriter: sets a component's saved fields by name, in the order given, as content would, so that
// one class can hand its settings to another that it knows only by name. References travel as tokens that
// the writer resolves back to the objects they stand for. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "app/parser/script_parser.h"
#include "engine/data/json.h"
#include "engine/describe/saved.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::app {

class PropertyWriter final : public engine::LoadContext {
 public:
  explicit PropertyWriter(engine::Component& target) : target_(target) {}

  template <class V>
  PropertyWriter& Set(const char* name, const V& value) {
    fields_[name] = ToJson(value);
    return *this;
  }

  // A setting the target lacks throws, naming it.
  void Write();

  engine::Object* ResolveObject(std::string_view path, const engine::ClassInfo& type) override;
  engine::Object* ResolveAsset(std::string_view, const engine::ClassInfo&) override { return nullptr; }

 private:
  static Json ToJson(bool value) { return value; }
  static Json ToJson(int value) { return value; }
  static Json ToJson(float value) { return value; }
  static Json ToJson(const std::string& value) { return value; }
  static Json ToJson(const Vector3& value) { return Json::array({value.x, value.y, value.z}); }
  template <class E>
  requires std::is_enum_v<E>
  static Json ToJson(E value) { return static_cast<int>(value); }
  static Json ToJson(const std::vector<CUTSCENE_STORY_INFO>& stories) {
    Json list = Json::array();
    for (const CUTSCENE_STORY_INFO& story : stories)
      list.push_back({{"_TLPropertyName", story._TLPropertyName},
                      {"_CfgID", story._CfgID},
                      {"_ExtData", story._ExtData}});
    return list;
  }
  template <class T>
  Json ToJson(const engine::Handle<T>& handle) {
    T* object = handle.get();
    if (!object) return nullptr;
    objects_.push_back(object->id());
    return "#" + std::to_string(objects_.size() - 1);
  }

  engine::Component& target_;
  Json fields_ = Json::object();
  std::vector<engine::ObjectId> objects_;
};

}  // namespace ormo::app
