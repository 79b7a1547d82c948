/*
 * Stages the models of a role screen: AddNewJobInfo registers a job's model and a hidden copy of
 * it, and the Play methods cross-fade models and camera between named animator states.
 * m_LastSelectAnimator remembers which model or copy is on show, and the next choice uses it to
 * decide who leaves and who enters. The copy lets the same job be chosen twice in a row, one
 * figure leaving while its twin comes in. Update separately adjusts post-processing and sun
 * shadows to the render quality.
 */
#include "entity/rolecreate/create_role_effect.h"

#include "core/logger.h"
#include "engine/effects/bone_physics.h"
#include "engine/effects/sun_shadow.h"
#include "engine/render/post/post_process_stack.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "entity/effect/render_quality.h"

namespace ormo::entity {
namespace {

constexpr const char* kShow01 = "login_createshow_01";
constexpr const char* kShow02 = "login_createshow_02";
constexpr const char* kStand01 = "login_createstand_01";
constexpr const char* kStand02 = "login_createstand_02";
constexpr const char* kOut = "login_createout";
constexpr const char* kEmpty = "Empty";
constexpr const char* kOutToBorn = "OutToBorn";
constexpr int kFourBones = 4;
constexpr int kRenderQualityLow = 0;
constexpr int kRenderQualityPerfect = 3;

int Hash(const char* state) { return engine::Animator::StringToHash(state); }

}  // namespace

void CreateRoleEffect::Start() {
  if (engine::Transform* rig = transform().Find(kCameraRigPath))
    m_CameraAnimator = rig->GetComponent<engine::Animator>();
  // Nothing is on show yet, so the first choice has no model to send away.
  m_LastSelectAnimator = nullptr;
  if (engine::Animator* rig = m_CameraAnimator.get()) {
    if (!rig->GetComponent<engine::SunShadowCamera>())
      rig->sceneObject().AddComponent<engine::SunShadowCamera>();
  } else {
    core::Logger::LogError(fmt::format("[CreateRoleEffect] no camera rig with an animator at {} under {}",
                                       kCameraRigPath, sceneObject().name()),
                           true, false);
    rig_missing_logged_ = true;
  }
  PlayLoadingAnimation();
}

void CreateRoleEffect::AddNewJobInfo(const std::string& newJobName, const std::string& cameraAnimationName) {
  engine::Transform* model = newJobName.empty() ? nullptr : transform().Find(newJobName);
  engine::Animator* animator = model ? model->GetComponent<engine::Animator>() : nullptr;
  // Checked before anything is stored, so a bad name adds no entry. The two name lists and the
  // info list grow together here, and a job has the same index in all of them.
  if (!animator)
    throw Error("AddNewJobInfo: {} has no child \"{}\" with an animator", sceneObject().name(), newJobName);
  jobTemplateNames.push_back(newJobName);
  jobCameraAnimationNames.push_back(cameraAnimationName);
  // Done before the copy is made, so that the copy carries the same skin quality.
  for (auto* skin : model->sceneObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    skin->quality = kFourBones;
  CreateRoleInfo info;
  info.animator = animator;
  info.bornPos = model->position();
  info.bornRotation = model->rotation();
  auto* copy =
      static_cast<engine::SceneObject*>(engine::Instantiate(&model->sceneObject(), model->parent(), false));
  copy->transform().SetLocalPosition(model->localPosition());
  copy->transform().SetLocalRotation(model->localRotation());
  copy->set_name(model->sceneObject().name() + "_Image");
  // Hidden until PlaySelectAnimation needs it as the twin of a model already on show.
  copy->SetActive(false);
  info.imageAnimator = copy->GetComponent<engine::Animator>();
  m_CreateRoleInfoList.push_back(std::move(info));
}

const CreateRoleInfo& CreateRoleEffect::Job(int index, const char* caller) const {
  // With no jobs registered every index fails, and the message gives the range 0 to -1.
  if (index < 0 || index >= static_cast<int>(m_CreateRoleInfoList.size()))
    throw Error("{}: {} is no registered job (0 to {})", caller, index,
                static_cast<int>(m_CreateRoleInfoList.size()) - 1);
  return m_CreateRoleInfoList[static_cast<std::size_t>(index)];
}

void CreateRoleEffect::Show(engine::Animator& animator, bool on) {
  engine::SceneObject& object = animator.sceneObject();
  if (object.activeFlag() != on) object.SetActive(on);
}

void CreateRoleEffect::RestorePose(engine::Animator& animator) const {
  // The model and its copy share one born pose, so either of them finds it here. This also undoes
  // turns made by SetActiveModelRotate. An animator that belongs to no job stays as it is.
  for (const CreateRoleInfo& info : m_CreateRoleInfoList)
    if (info.animator.get() == &animator || info.imageAnimator.get() == &animator) {
      animator.transform().SetPositionAndRotation(info.bornPos, info.bornRotation);
      return;
    }
}

bool CreateRoleEffect::IsLeaving(const engine::Animator& animator) const {
  // Covers a model that stands after its show, is playing it or is just fading into it.
  // PlayCreateAnimation gives such a model a way out instead of restarting the whole line-up.
  const engine::StateProgress current = animator.CurrentState(0);
  return current.IsNamed(kStand02) || current.IsNamed(kShow02) || animator.NextState(0).IsNamed(kShow02);
}

void CreateRoleEffect::CameraTo(int index, float offset) {
  engine::Animator* rig = m_CameraAnimator.get();
  if (!rig) return;
  Show(*rig, true);
  // The index is not checked here; both callers pass it through Job first.
  rig->CrossFade(engine::Animator::StringToHash(jobCameraAnimationNames[static_cast<std::size_t>(index)]),
                 inTransitionDuration, engine::AnimatorStateMachine::kAnyLayer, offset);
}

void CreateRoleEffect::PlayLoadingAnimation() {
  if (engine::Animator* rig = m_CameraAnimator.get()) Show(*rig, true);
  for (const CreateRoleInfo& info : m_CreateRoleInfoList) {
    if (engine::Animator* model = info.animator.get()) {
      // Switched on before the fade is requested. The other methods keep this order too, or first
      // check that the animator is active.
      Show(*model, true);
      model->CrossFade(Hash(kShow01), 0);
    }
    if (engine::Animator* clone = info.imageAnimator.get()) Show(*clone, false);
  }
}

void CreateRoleEffect::PlayCreateAnimation(int index) {
  // Looked up first, so a wrong index throws before the camera or a model has changed.
  const CreateRoleInfo& job = Job(index, "PlayCreateAnimation");
  CameraTo(index, 0);
  engine::Animator* shown = m_LastSelectAnimator.get();
  if (shown && IsLeaving(*shown)) {
    RestorePose(*shown);
    Show(*shown, true);
    shown->CrossFade(Hash(kOut), outTransitionDuration);
    shown->SetInteger(kOutToBorn, 1);
  } else {
    // With nobody to send out, all models go back to their first show state and all copies are
    // hidden; the chosen model is then faded on from there.
    PlayLoadingAnimation();
  }
  if (engine::Animator* model = job.animator.get()) {
    RestorePose(*model);
    Show(*model, true);
    model->CrossFade(Hash(kShow02), inTransitionDuration);
    m_LastSelectAnimator = model;
  }
  // After this call the job is always shown by its model, even if its copy was on show before.
  if (engine::Animator* clone = job.imageAnimator.get()) Show(*clone, false);
  engine::BonePhysics::SetApplyPhysics(false);
}

void CreateRoleEffect::PlaySelectAnimation(int index) {
  const CreateRoleInfo& job = Job(index, "PlaySelectAnimation");
  CameraTo(index, selectRoleAnimationOffset);
  engine::Animator* previous = m_LastSelectAnimator.get();
  // Choosing job 0 three times brings in its model, then its copy, then its model again, since the
  // twin that is not on show is the one to enter.
  engine::Animator* entering = job.animator.get() == previous ? job.imageAnimator.get() : job.animator.get();
  if (entering) {
    RestorePose(*entering);
    Show(*entering, true);
    // Starts at the same offset as the camera, so that figure and camera set off from matching
    // points of their animations.
    entering->CrossFade(Hash(kShow02), 0, engine::AnimatorStateMachine::kAnyLayer, selectRoleAnimationOffset);
  }
  if (previous && previous != entering) {
    RestorePose(*previous);
    // A figure hidden by PlayResetAnimation is still remembered as the last one; it only gets its
    // pose back and is not asked to fade.
    if (previous->isActiveAndEnabled()) {
      previous->CrossFade(Hash(kOut), outTransitionDuration);
      previous->SetInteger(kOutToBorn, 0);
    }
  }
  m_LastSelectAnimator = entering;
  engine::BonePhysics::SetApplyPhysics(false);
}

void CreateRoleEffect::SetActiveModelRotate(float angle) {
  engine::Animator* shown = m_LastSelectAnimator.get();
  // Turning is allowed only in a settled standing state, so it does not disturb a show or a fade.
  if (!shown || shown->IsInTransition(0)) return;
  const engine::StateProgress current = shown->CurrentState(0);
  if (!current.IsNamed(kStand01) && !current.IsNamed(kStand02)) return;
  // Bone physics runs from the first turn until the next create or select animation switches it
  // off.
  engine::BonePhysics::SetApplyPhysics(true);
  engine::Transform& model = shown->transform();
  engine::Transform* skeleton = model.Find("Bip001");
  if (!skeleton) skeleton = model.Find("B_Root/Bip001");
  // Turns about the skeleton's position, not the model's origin, so the figure turns on the spot
  // even if its bones stand away from the origin. A model with neither skeleton path is not
  // turned.
  if (skeleton) model.RotateAround(skeleton->position(), kUp, angle);
}

void CreateRoleEffect::PlayResetAnimation() {
  for (const CreateRoleInfo& info : m_CreateRoleInfoList)
    for (engine::Animator* animator : {info.animator.get(), info.imageAnimator.get()}) {
      if (!animator) continue;
      // Hidden figures get their born pose back as well. m_LastSelectAnimator is kept, so choosing
      // the same job next brings in its twin.
      animator->transform().SetPositionAndRotation(info.bornPos, info.bornRotation);
      if (animator->sceneObject().activeFlag()) {
        // Faded to the empty state while still active; hiding comes second.
        animator->CrossFade(Hash(kEmpty), 0);
        Show(*animator, false);
      }
    }
}

engine::SceneObject* CreateRoleEffect::GetLastSelectSceneObject() const {
  engine::Animator* shown = m_LastSelectAnimator.get();
  return shown ? &shown->sceneObject() : nullptr;
}

void CreateRoleEffect::Update() {
  const std::optional<int> quality = SceneRenderQuality();
  if (!quality) return;
  if (*quality == kRenderQualityLow) {
    engine::Animator* rig = m_CameraAnimator.get();
    // Checked every frame, so a stack enabled again at low quality is switched off once more.
    // Nothing here enables it when the quality rises, and levels 1 and 2 leave both effects as
    // they are.
    if (auto* post = rig ? rig->GetComponent<engine::PostProcessStack>() : nullptr; post && post->enabled())
      post->SetEnabled(false);
  } else if (*quality == kRenderQualityPerfect) {
    engine::SunShadow* sun = engine::SunShadow::Find();
    // Light and shadow mode are set up before enabling, and only while the effect is off, so the
    // setup is not repeated each frame.
    if (sun && !sun->enabled()) {
      sun->FindSunLight();
      sun->SetNearShadowMode(true);
      sun->SetEnabled(true);
    }
  }
}

}  // namespace ormo::entity
