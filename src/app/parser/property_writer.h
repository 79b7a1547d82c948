// PropertyWriter: sets a component's saved fields by name, in the order given, as content would, so that
// one class can hand its settings to another that it knows only by name. Values travel in their content
// form: records (and lists of them) by the saved fields of their descriptions, references as tokens that the
// writer resolves back to the objects they stand for. Main thread only.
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
  template <class T>
  Json ToJson(const std::vector<T>& values) {
    Json list = Json::array();
    for (const T& value : values) list.push_back(ToJson(value));
    return list;
  }
  // A plain record with its own description: an object of its saved fields.
  template <class R>
  requires(std::is_class_v<R> && !std::is_base_of_v<engine::Object, R> &&
           requires(int& probe) { R::Describe(probe); }) Json ToJson(const R& record) {
    RecordWriter<R> writer{*this, record, Json::object()};
    R::Describe(writer);
    return std::move(writer.fields);
  }
  template <class T>
  Json ToJson(const engine::Handle<T>& handle) {
    T* object = handle.get();
    if (!object) return nullptr;
    objects_.push_back(object->id());
    return "#" + std::to_string(objects_.size() - 1);
  }

  // Visits a record's description and writes each saved field; the other lines of a description are
  // passed over.
  template <class R>
  struct RecordWriter {
    PropertyWriter& writer;
    const R& record;
    Json fields;
    template <class C, class V>
    void Saved(std::string_view name, V C::*member, engine::MemberText = {}) {
      fields[std::string(name)] = writer.ToJson(record.*member);
    }
    void Named(auto&&...) {}
    void Base(auto&&...) {}
    void Constructor(auto&&...) {}
    void Field(auto&&...) {}
    void Property(auto&&...) {}
    void Method(auto&&...) {}
    void Static(auto&&...) {}
    void StaticProperty(auto&&...) {}
    void StaticField(auto&&...) {}
    void Constant(auto&&...) {}
    void Enum(std::string_view, std::initializer_list<engine::EnumValue>, engine::MemberText = {}) {}
    void Nested(auto&&...) {}
    void Extension(auto&&...) {}
    void Note(std::string_view) {}
  };

  engine::Component& target_;
  Json fields_ = Json::object();
  std::vector<engine::ObjectId> objects_;
};

}  // namespace ormo::app
