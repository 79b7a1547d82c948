// QvSortLayer: gives every renderer below it one sorting order. The renderers are collected on the first
// refresh, inactive ones included; renderers added below it later are not taken. It applies its order when
// it starts and whenever it is refreshed; UI effects re-base the order through `_Order`. Main thread only.
#pragma once

#include <vector>

#include "engine/object/handle.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace ormo::render {

class QvSortLayer final : public engine::Component {
 public:
  int32_t _Order = 0;

  void RefreshOrder();

  void Start() override { RefreshOrder(); }

  static void Describe(auto& type) {
    type.Named("QvSortLayer");
    type.Base(engine::of<engine::Component>);
    type.Saved("_Order", &QvSortLayer::_Order, engine::Says("the sorting order of the renderers below"));
    type.Field("_Order", &QvSortLayer::_Order, engine::Says("the sorting order of the renderers below"));
    type.Method("RefreshOrder", &QvSortLayer::RefreshOrder, engine::Says("", "applies the order again"));
  }

 private:
  std::vector<engine::Handle<engine::Renderer>> m_listR;
  bool collected_ = false;
};

}  // namespace ormo::render
