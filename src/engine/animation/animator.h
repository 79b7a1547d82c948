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
    type.Saved("controller", &Animator::controller_);
    type.Saved("applyRootMotion", &Animator::applyRootMotion);
    type.Saved("avatar", &Animator::avatarName);
    type.Saved("cullingMode", &Animator::cullingMode);
    type.Saved("updateMode", &Animator::updateMode);
    type.Property("controller", &Animator::controller, &Animator::SetController);
    type.Property("speed", &Animator::speed, &Animator::SetSpeed);
    type.Property("layerCount", &Animator::layerCount);
    type.Property("deltaPosition", &Animator::deltaPosition);
    type.Property("deltaRotation", &Animator::deltaRotation);
    type.Property("rootPosition", &Animator::rootPosition);
    type.Property("rootRotation", &Animator::rootRotation);
    type.Field("applyRootMotion", &Animator::applyRootMotion);
    type.Field("avatarName", &Animator::avatarName);
    type.Field("cullingMode", &Animator::cullingMode);
    type.Field("updateMode", &Animator::updateMode);
    type.Static("StringToHash", &Animator::StringToHash);
    type.Method("HasState", &Animator::HasState);
    type.Method("Play", &Animator::Play,
                Defaults(AnimatorStateMachine::kAnyLayer, AnimatorStateMachine::kKeepTime));
    type.Method("CrossFade", &Animator::CrossFade, Defaults(AnimatorStateMachine::kAnyLayer, 0.0f));
    type.Method("FixedTimeCrossFade", &Animator::FixedTimeCrossFade,
                Defaults(AnimatorStateMachine::kAnyLayer, 0.0f));
    type.Method("SetFloat", &Animator::SetFloat);
    type.Method("SetInteger", &Animator::SetInteger);
    type.Method("SetBool", &Animator::SetBool);
    type.Method("SetTrigger", &Animator::SetTrigger);
    type.Method("ResetTrigger", &Animator::ResetTrigger);
    type.Method("GetFloat", &Animator::GetFloat);
    type.Method("GetInteger", &Animator::GetInteger);
    type.Method("GetBool", &Animator::GetBool);
    type.Method("GetLayerWeight", &Animator::GetLayerWeight);
    type.Method("SetLayerWeight", &Animator::SetLayerWeight);
    type.Method("IsInTransition", &Animator::IsInTransition);
    type.Method("Rebind", &Animator::Rebind);
    type.Method("ApplyRootMotion", &Animator::ApplyRootMotion);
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
