/*
 * Runs the animators in two passes a frame: the first advances each state machine, poses the bones
 * and works out root motion, the second tells state hooks and components what happened.
 * SetController prepares the ground by filling three things that must agree with one another: the
 * machine, the bones in the order of the controller's bone list, and the hooks by layer and state.
 * Handlers may disable, destroy or rebind animators while they run, so the telling pass checks
 * again before each step.
 */
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/member_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::engine {

// The animators taking part, stepped in the animation phase.
struct AnimationSystem {
  MemberList<Animator, &Animator::system_slot_> animators;
  // The places of the animators that have events or state changes to tell after this pass's steps, so that
  // the telling visits those alone.
  std::vector<std::size_t> telling;

  // The phase handler is added when the system is made, so the first use of the global, by
  // EnsurePhase or by an animator, settles its place in the phase.
  AnimationSystem() {
    World::AddPhaseHandler(Phase::kAnimation, [] { Animator::StepAll(); });
  }
};

namespace {
Global<AnimationSystem> animation;
}  // namespace

void Animator::StepAll() {
  AnimationSystem& system = *animation;
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // Every animator steps before any event is told, so that a handler sees the whole frame's poses.
  const std::size_t count = system.animators.size();
  system.telling.clear();
  for (std::size_t i = 0; i < count; ++i)
    if (Animator* animator = system.animators[i]) {
      Guard("Animator", [&] {
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
      });
      // The outputs wait inside the machine until Report takes them, so only the place has to be
      // noted here.
      if (!animator->machine_.outputs().empty()) system.telling.push_back(i);
    }
  // The list keeps its places during the pass: one that left is null, one that came is past `count`.
  for (const std::size_t i : system.telling)
    if (Animator* animator = system.animators[i]) animator->Report();
  // Closing the holes moves animators to other places, which would make the numbers in `telling`
  // wrong; it has to wait until both loops are done.
  system.animators.Compact();
}

void Animator::EnsurePhase() { (void)*animation; }

// Content fills controller_ directly, without the setter, so the machine, bones and hooks are set
// up here.
void Animator::Awake() { SetController(controller_.get()); }

void Animator::OnEnable() { animation->animators.Join(*this); }

// The hole is closed after the next pass, so that disabling thousands at once is linear.
void Animator::OnDisable() { animation->animators.Leave(*this); }

void Animator::OnDestroy() { DropBehaviours(); }

// The order matters: the old hooks go while their lists still stand, and Rebind writes into the
// machine's rest pose, which must already be that of the new controller. With a null controller
// bound_ is null too, and bones and hooks stay empty.
void Animator::SetController(AnimatorControllerAsset* controller) {
  controller_ = controller;
  const auto& shared = controller ? controller->controller : nullptr;
  DropBehaviours();
  machine_.SetController(shared);
  bound_ = shared.get();
  reported_.clear();
  Rebind();
  MakeBehaviours();
}

std::vector<const AnimationClip*> Animator::animationClips() const {
  return controller_ ? controller_->animationClips() : std::vector<const AnimationClip*>{};
}

void Animator::Rebind() {
  bones_.clear();
  if (!bound_) return;
  const auto rest = machine_.rest_pose();
  for (std::size_t i = 0; i < bound_->bones().size(); ++i) {
    Transform* bone = transform().Find(bound_->bones()[i]);
    // A node that is not found still gets an empty entry, so that bones_[i] and pose[i] go on
    // meaning the same bone.
    bones_.emplace_back(bone);
    if (bone) rest[i] = {bone->localPosition(), bone->localRotation(), bone->localScale()};
  }
}

void Animator::MakeBehaviours() {
  behaviours_.clear();
  if (!bound_) return;
  behaviours_.resize(bound_->layers.size());
  for (std::size_t layer = 0; layer < bound_->layers.size(); ++layer) {
    const auto& states = bound_->layers[layer].states;
    behaviours_[layer].resize(states.size());
    for (std::size_t state = 0; state < states.size(); ++state)
      for (const std::string& name : states[state].behaviours) {
        // Each mention of a class makes a new object, so states never share a hook. A name that is
        // unknown, cannot be created or is no StateHook costs that hook alone; the rest are still
        // made.
        const ClassInfo* type = ClassInfo::Find(name);
        Object* made = type && type->creatable() ? type->Create() : nullptr;
        auto* behaviour = dynamic_cast<StateHook*>(made);
        if (!behaviour) {
          delete made;
          Log::Error("{}: the animator state \"{}\" names \"{}\", which is not a state behaviour class",
                     sceneObject().name(), states[state].name, name);
          continue;
        }
        behaviours_[layer][state].push_back(behaviour);
      }
  }
}

void Animator::DropBehaviours() {
  for (auto& layer : behaviours_)
    for (auto& state : layer)
      for (StateHook* behaviour : state) behaviour->Dispose();
  behaviours_.clear();
}

bool Animator::Play(int hash, int layer, float normalized_time) {
  return machine_.Play(hash, layer, normalized_time);
}
bool Animator::PlayAtSeconds(int hash, int layer, float seconds) {
  return machine_.PlayAtSeconds(hash, layer, seconds);
}
bool Animator::CrossFade(int hash, float normalized_duration, int layer, float normalized_offset) {
  return machine_.CrossFade(hash, normalized_duration, layer, normalized_offset);
}
bool Animator::FixedTimeCrossFade(int hash, float seconds, int layer, float offset_seconds) {
  return machine_.FixedTimeCrossFade(hash, seconds, layer, offset_seconds);
}

Vector3 Animator::rootPosition() const { return transform().position() + delta_position_; }
// The delta stands on the left because it turns the object about the world's axes. Normalizing
// keeps rounding errors from building up over many frames.
Quaternion Animator::rootRotation() const { return Normalize(delta_rotation_ * transform().rotation()); }

// The deltas stay as they are until the next Advance, so a second call in the same step would move
// the object twice.
void Animator::ApplyRootMotion() { transform().SetPositionAndRotation(rootPosition(), rootRotation()); }

void Animator::SampleClip(const AnimationClip& clip, float time) {
  // In a looping clip 2 seconds long, time 5 is sampled at 1. A time that is not finite cannot be
  // wrapped and is passed on as it is.
  if (clip.looping() && std::isfinite(time)) time = Repeat(time, clip.length);
  for (const BoneTrack& track : clip.tracks) {
    Transform* node = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!node) continue;
    // The pose starts from the node's present values, so whatever Sample does not write stays as
    // it was.
    BonePose pose{node->localPosition(), node->localRotation(), node->localScale()};
    clip.Sample(track, time, pose);
    node->SetLocalPosition(pose.position);
    node->SetLocalRotation(pose.rotation);
    node->SetLocalScale(pose.scale);
  }
}

void Animator::Step(float seconds) {
  Advance(seconds);
  Report();
}

void Animator::Advance(float seconds) {
  // Cleared before the early returns, so that an animator that is stopped or has no controller
  // reports no motion instead of the last step's.
  delta_position_ = Vector3(0);
  delta_rotation_ = Quaternion(1, 0, 0, 0);
  if (!bound_) return;
  if (cullingMode == AnimatorCullingMode::StopWhenUnseen && !visible) return;
  machine_.Update(seconds);

  // A pose is worked out only for bones to take it.
  if (!bones_.empty() && (cullingMode == AnimatorCullingMode::Always || visible)) {
    machine_.EvaluatePose();
    const auto pose = machine_.pose();
    for (std::size_t i = 0; i < bones_.size(); ++i)
      if (Transform* bone = bones_[i].get()) {
        // Only a value that differs is written, which spares the transforms of bones that stand
        // still.
        if (bone->localPosition() != pose[i].position) bone->SetLocalPosition(pose[i].position);
        if (bone->localRotation() != pose[i].rotation) bone->SetLocalRotation(pose[i].rotation);
        if (bone->localScale() != pose[i].scale) bone->SetLocalScale(pose[i].scale);
      }
  }

  // The clips move the root in its own space: turned and scaled as the object stands. Clips that move
  // nothing leave the transform unread, so that a crowd standing or driven by code costs its animators
  // their own data alone.
  if (const Vector3 moved = machine_.delta_position(); moved != Vector3(0)) {
    const Transform& self = transform();
    // With a scale of 2 and the object turned 90 degrees about y, a move of (0, 0, 1) becomes (2,
    // 0, 0) in the world.
    delta_position_ = self.rotation() * (moved * self.lossyScale());
  }
  delta_rotation_ = machine_.delta_rotation();
  if (onRootMotion) {
    // The callback runs from a copy, so that it may clear or replace onRootMotion while it is
    // running.
    const Callback<void()> relay = onRootMotion;
    relay();
  } else if (applyRootMotion) {
    ApplyRootMotion();
  }
}

// The next state is asked first: when a state fades into itself, both carry the same hash and the
// newer run is the one described. A state already left behind is described from the controller,
// with a length of 1 if its clip is missing or has no length. Layer and state must be valid, which
// Report checks beforehand.
StateProgress Animator::InfoOf(int layer, int state) const {
  StateProgress current = machine_.CurrentState(layer);
  StateProgress next = machine_.NextState(layer);
  const AnimatorState& described = bound_->layers[layer].states[state];
  if (next.short_name_hash == described.hash) return next;
  if (current.short_name_hash == described.hash) return current;
  const float length = described.clip && described.clip->length > 0 ? described.clip->length : 1;
  return {described.hash, described.tag_hash, 1,
          length,         described.speed,    described.clip && described.clip->looping()};
}

void Animator::Report() {
  reported_.clear();
  // The machine gets the emptied lists in exchange, so what handlers set off from here on gathers
  // there and does not mix with what is being told.
  std::swap(reported_, machine_.outputs());
  if (reported_.events.empty() && reported_.changes.empty()) return;
  const Handle<Animator> alive(this);
  const AnimatorController* controller = bound_;
  for (const AnimatorStateChange& change : reported_.changes) {
    // `alive` has to be tested first, since bound_ belongs to an animator that a hook may have
    // destroyed. After a change of controller the remaining layer and state numbers would point
    // into the wrong lists.
    if (!alive || bound_ != controller) return;
    if (change.layer >= static_cast<int>(behaviours_.size()) ||
        change.state >= static_cast<int>(behaviours_[change.layer].size()))
      continue;
    const StateProgress info = InfoOf(change.layer, change.state);
    // Copied because a hook may call SetController, which clears behaviours_ in the middle of this
    // loop.
    const std::vector<StateHook*> hooks = behaviours_[change.layer][change.state];
    for (StateHook* behaviour : hooks) {
      if (!alive || behaviour->destroyed()) break;
      Guard("StateHook", [&] {
        if (change.entered)
          behaviour->OnStateEnter(*this, info, change.layer);
        else
          behaviour->OnStateExit(*this, info, change.layer);
      });
    }
  }
  // An event tells every component of the object that answers to its name, with its text.
  const Handle<SceneObject> object(&sceneObject());
  for (const FiredAnimationEvent& fired : reported_.events) {
    if (!alive || !object || bound_ != controller) return;
    sceneObject().SendMessage(fired.event->function_name, MessageValue(fired.event->string_parameter));
  }
}

}  // namespace ormo::engine
