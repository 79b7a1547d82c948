// Animator: plays an animator controller on its scene object. It moves between the controller's states by
// name (at once, or with a cross-fade in a share of the clip's length or in seconds, starting at an offset),
// poses the nodes below it, moves its object by the clips' root motion unless a component takes that over,
// and tells the object's components of the clips' events by name, in time order, after every animator has
// stepped: none is lost in a long frame, and those of a clip that is fading out still come.
//
// Animators step in the frame's animation phase. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_assets.h"
#include "engine/animation/state_hook.h"
#include "engine/animation/state_machine.h"
#include "engine/assets/asset.h"
#include "engine/base/callback.h"
#include "engine/scene/component.h"

namespace ormo::engine {

// What an animator does while none of its object's renderers is seen: animate anyway, run its states and
// events without posing the nodes, or stop altogether.
enum class AnimatorCullingMode { Always = 0, PoseOnlyWhenSeen = 1, StopWhenUnseen = 2 };
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

class Animator final : public Component {
 public:
  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  AnimatorControllerAsset* controller() const { return controller_.get(); }
  // Every layer starts again in its default state, every parameter at its default.
  void SetController(AnimatorControllerAsset* controller);
  std::vector<const AnimationClip*> animationClips() const;

  bool HasState(int layer, int hash) const { return machine_.HasState(layer, hash); }
  bool Play(int hash, int layer = AnimatorStateMachine::kAnyLayer,
            float normalized_time = AnimatorStateMachine::kKeepTime);
  bool PlayAtSeconds(int hash, int layer = AnimatorStateMachine::kAnyLayer, float seconds = 0);
  bool CrossFade(int hash, float normalized_duration, int layer = AnimatorStateMachine::kAnyLayer,
                 float normalized_offset = 0);
  bool FixedTimeCrossFade(int hash, float seconds, int layer = AnimatorStateMachine::kAnyLayer,
                          float offset_seconds = 0);
  bool PlayByName(std::string_view state) { return Play(StringToHash(state)); }

  void SetFloat(std::string_view name, float value) { machine_.SetFloat(StringToHash(name), value); }
  void SetInteger(std::string_view name, int value) { machine_.SetInteger(StringToHash(name), value); }
  void SetBool(std::string_view name, bool value) { machine_.SetBool(StringToHash(name), value); }
  void SetTrigger(std::string_view name) { machine_.SetTrigger(StringToHash(name)); }
  void ResetTrigger(std::string_view name) { machine_.ResetTrigger(StringToHash(name)); }
  float GetFloat(std::string_view name) const { return machine_.GetFloat(StringToHash(name)); }
  int GetInteger(std::string_view name) const { return machine_.GetInteger(StringToHash(name)); }
  bool GetBool(std::string_view name) const { return machine_.GetBool(StringToHash(name)); }

  int layerCount() const { return machine_.layer_count(); }
  float GetLayerWeight(int layer) const { return machine_.GetLayerWeight(layer); }
  void SetLayerWeight(int layer, float weight) { machine_.SetLayerWeight(layer, weight); }
  StateProgress CurrentState(int layer) const { return machine_.CurrentState(layer); }
  StateProgress NextState(int layer) const { return machine_.NextState(layer); }
  bool IsInTransition(int layer) const { return machine_.IsInTransition(layer); }

  float speed() const { return machine_.speed; }
  void SetSpeed(float speed) { machine_.speed = speed; }

  bool applyRootMotion = false;
  // The name of the skeleton the clips were made for, as content gives it; for log lines.
  std::string avatarName;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::Always;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Whether a renderer of the object is seen; the renderers keep it up to date.
  bool visible = true;

  // While set, the animator leaves root motion to this callback, which reads rootPosition and rootRotation
  // (where the clips would put the object) or the deltas, and moves the object itself.
  Callback<void()> onRootMotion;
  const Vector3& deltaPosition() const { return delta_position_; }  // world space, in the last step
  const Quaternion& deltaRotation() const { return delta_rotation_; }
  Vector3 rootPosition() const;
  Quaternion rootRotation() const;
  void ApplyRootMotion();

  // Finds the posed nodes again, from the object down, and takes their present pose as the rest pose.
  void Rebind();
  // Steps this animator alone by `seconds`, with its events, as the frame does.
  void Step(float seconds);
  // Poses the object and the nodes below it as `clip` stands at `time`, whatever the controller says: a
  // timeline drives an animator this way. The clip's root track places the object itself.
  void SampleClip(const AnimationClip& clip, float time);

  template <class T>
  std::vector<T*> GetBehaviours() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The animation phase: steps every animator, then tells of their events and states.
  static void StepAll();
  // Makes sure the animators' place in the animation phase is taken, so that what registers after this
  // steps after them.
  static void EnsurePhase();

  static void Describe(auto& type) {
    type.Named("Animator");
    type.Base(of<Component>);
    type.Saved("controller", &Animator::controller_, Says("the animator controller that content gives it"));
    type.Saved("applyRootMotion", &Animator::applyRootMotion,
               Says("whether the clips' root motion moves the object, as content stores it"));
    type.Saved("avatar", &Animator::avatarName,
               Says("the name of the skeleton the clips were made for, for log lines"));
    type.Saved("cullingMode", &Animator::cullingMode,
               Says("what the animator does while no renderer of its object is seen, as content stores it"));
    type.Saved("updateMode", &Animator::updateMode,
               Says("which clock drives the animator, as content stores it"));
    type.Property("controller", &Animator::controller, &Animator::SetController,
                  Says("the animator controller it plays; setting one starts every layer again in its "
                       "default state, every parameter at its default"));
    type.Property(
        "speed", &Animator::speed, &Animator::SetSpeed,
        Says("multiplies every state's own speed; 1 unless set, and a negative speed plays nothing"));
    type.Property("layerCount", &Animator::layerCount, Says("how many layers the controller has"));
    type.Property("deltaPosition", &Animator::deltaPosition,
                  Says("how far root motion moved the object in the last step, in world space"));
    type.Property("deltaRotation", &Animator::deltaRotation,
                  Says("how far root motion turned the object in the last step"));
    type.Property("rootPosition", &Animator::rootPosition,
                  Says("where the clips would put the object now: its position plus deltaPosition"));
    type.Property("rootRotation", &Animator::rootRotation,
                  Says("how the clips would turn the object now: deltaRotation applied to its rotation"));
    type.Field("applyRootMotion", &Animator::applyRootMotion,
               Says("whether the clips' root motion moves the object; false unless set"));
    type.Field("avatarName", &Animator::avatarName,
               Says("the name of the skeleton the clips were made for, for log lines"));
    type.Field("cullingMode", &Animator::cullingMode,
               Says("what the animator does while no renderer of its object is seen: 0 animates anyway, 1 "
                    "runs states and events without posing the nodes, 2 stops"));
    type.Field("updateMode", &Animator::updateMode,
               Says("which clock drives the animator: 0 game time, 2 unscaled time"));
    type.Static(
        "StringToHash", &Animator::StringToHash,
        Says("name", "the number that stands for a state or parameter name, as Play and HasState take it"));
    type.Method("HasState", &Animator::HasState,
                Says("layer, hash", "true when that layer has a state of that hash"));
    type.Method(
        "Play", &Animator::Play, Defaults(AnimatorStateMachine::kAnyLayer, AnimatorStateMachine::kKeepTime),
        Says("hash, layer, normalizedTime",
             "switches to the state at once, at normalizedTime (a share of its clip's length); left out, a "
             "state already playing carries on and another starts from its beginning; layer left out (-1) "
             "takes the first layer that has the state; false, changing nothing, when no such layer has it"));
    type.Method(
        "CrossFade", &Animator::CrossFade, Defaults(AnimatorStateMachine::kAnyLayer, 0.0f),
        Says("hash, normalizedDuration, layer, normalizedOffset",
             "fades over to the state in normalizedDuration (a share of its clip's length), starting it at "
             "normalizedOffset (left out: 0); layer as in Play; false when no layer has the state"));
    type.Method("FixedTimeCrossFade", &Animator::FixedTimeCrossFade,
                Defaults(AnimatorStateMachine::kAnyLayer, 0.0f),
                Says("hash, seconds, layer, offsetSeconds",
                     "fades over to the state in seconds, starting it offsetSeconds in (left out: 0); layer "
                     "as in Play; false when no layer has the state"));
    type.Method("SetFloat", &Animator::SetFloat,
                Says("name, value", "sets the number parameter; an unknown name is ignored"));
    type.Method("SetInteger", &Animator::SetInteger,
                Says("name, value", "sets the whole-number parameter; an unknown name is ignored"));
    type.Method("SetBool", &Animator::SetBool,
                Says("name, value", "sets the true-or-false parameter; an unknown name is ignored"));
    type.Method(
        "SetTrigger", &Animator::SetTrigger,
        Says(
            "name",
            "sets the trigger parameter; it stays set until a transition uses it or ResetTrigger clears it"));
    type.Method("ResetTrigger", &Animator::ResetTrigger, Says("name", "clears the trigger parameter"));
    type.Method("GetFloat", &Animator::GetFloat,
                Says("name", "the number parameter's value; 0 for an unknown name"));
    type.Method("GetInteger", &Animator::GetInteger,
                Says("name", "the whole-number parameter's value; 0 for an unknown name"));
    type.Method("GetBool", &Animator::GetBool,
                Says("name", "the true-or-false parameter's value; false for an unknown name"));
    type.Method("GetLayerWeight", &Animator::GetLayerWeight,
                Says("layer", "how much the layer counts, from 0 to 1; 0 for a layer that does not exist"));
    type.Method("SetLayerWeight", &Animator::SetLayerWeight,
                Says("layer, weight",
                     "sets how much the layer counts, held within 0 to 1; the base layer (0) always counts "
                     "fully and is left alone"));
    type.Method("IsInTransition", &Animator::IsInTransition,
                Says("layer", "true while the layer fades from one state to another"));
    type.Method("Rebind", &Animator::Rebind,
                Says("",
                     "finds the posed nodes again, from the object down, and takes their present pose as the "
                     "rest pose"));
    type.Method(
        "ApplyRootMotion", &Animator::ApplyRootMotion,
        Says("",
             "moves the object to rootPosition and rootRotation, for code that takes over root motion "
             "and wants the clips' own"));
  }

 private:
  void Advance(float seconds);
  void Report();
  void MakeBehaviours();
  void DropBehaviours();
  StateProgress InfoOf(int layer, int state) const;

  AssetRef<AnimatorControllerAsset> controller_;
  const AnimatorController* bound_ = nullptr;  // the controller the machine and nodes were set up for
  AnimatorStateMachine machine_;
  AnimatorOutputs reported_;
  std::vector<Handle<Transform>> bones_;
  Vector3 delta_position_{0};
  Quaternion delta_rotation_{1, 0, 0, 0};
  // The behaviours of each state, by layer and state.
  std::vector<std::vector<std::vector<StateHook*>>> behaviours_;
  int system_slot_ = -1;

  friend struct AnimationSystem;
};

template <class T>
std::vector<T*> Animator::GetBehaviours() const {
  std::vector<T*> found;
  for (const auto& layer : behaviours_)
    for (const auto& state : layer)
      for (StateHook* behaviour : state)
        if (auto* match = dynamic_cast<T*>(behaviour); match && !behaviour->destroyed())
          found.push_back(match);
  return found;
}

}  // namespace ormo::engine
