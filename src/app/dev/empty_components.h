// Components that development scenes carry as markers; they hold nothing and do nothing.
#pragma once

#include "engine/describe/class_info.h"
#include "engine/scene/component.h"

namespace ormo::app {

class NewBehaviourScript final : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("NewBehaviourScript");
    type.Base(engine::of<engine::Component>);
  }
};

class PingClickObj final : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("PingClickObj");
    type.Base(engine::of<engine::Component>);
  }
};

}  // namespace ormo::app
