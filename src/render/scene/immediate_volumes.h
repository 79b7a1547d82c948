// The scene volumes that act at once when the local player's character walks in or out: one sets a
// parameter of the music that plays, one switches a list of scene objects on or off. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/object/handle.h"
#include "engine/scene/component.h"

namespace ormo::engine {
class SceneObject;
}

namespace ormo::render {

struct AudioParameterInfo {
  std::string parameterName;
  float parameterValue = 0;

  static void Describe(auto& type) {
    type.Named("AudioParameterInfo");
    type.Saved("parameterName", &AudioParameterInfo::parameterName,
               engine::Says("the music parameter's name"));
    type.Saved("parameterValue", &AudioParameterInfo::parameterValue, engine::Says("its value"));
  }
};

class AudioParameterEffect : public engine::Component {
 public:
  AudioParameterInfo enterParameter;
  AudioParameterInfo leaveParameter;

  void OnTriggerEnter(engine::Component& other) override;
  void OnTriggerExit(engine::Component& other) override;

  static void Describe(auto& type) {
    type.Named("AudioParameterEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("enterParameter", &AudioParameterEffect::enterParameter,
               engine::Says("the music parameter set on entering"));
    type.Saved("leaveParameter", &AudioParameterEffect::leaveParameter,
               engine::Says("the one set on leaving"));
  }

 private:
  static void SetOnMusic(const AudioParameterInfo& info);
};

class ActiveEffect : public engine::Component {
 public:
  bool enterActive = false;
  std::vector<engine::Handle<engine::SceneObject>> activeSceneObjects;

  void OnTriggerEnter(engine::Component& other) override;

  static void Describe(auto& type) {
    type.Named("ActiveEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("enterActive", &ActiveEffect::enterActive,
               engine::Says("whether entering shows (true) or hides the objects"));
    type.Saved("activeSceneObjects", &ActiveEffect::activeSceneObjects, engine::Says("the objects switched"));
  }
};

}  // namespace ormo::render
