// PlaySound: plays its sound event in 2D when the effect is shown, once; it then switches itself off, so
// a pooled effect plays it again only when the component is enabled anew. Main thread only.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace ormo::entity {

class PlaySound final : public engine::Component {
 public:
  std::string m_soundPath;  // the sound event's name

  void OnEnable() override;

  static void Describe(auto& type) {
    type.Named("PlaySound");
    type.Base(engine::of<engine::Component>);
    type.Saved("m_soundPath", &PlaySound::m_soundPath,
               engine::Says("the sound event played as the object appears"));
  }
};

}  // namespace ormo::entity
