// CreateRoleEffect: the controller of the character creation and selection scene. The scene holds one
// model per job, each registered with a hidden clone so that the same job can leave and enter at once, and
// a camera rig with its own animator. The scripts show the loading poses, play a job's creation or
// selection performance (the model on show leaves as the new one enters), turn the standing model and
// reset everything; each frame the scene adapts to the render quality.
//
// A job name or index that names no registered job is a script error, raised before anything changes; a
// scene without its camera rig logs once and does without. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/object/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::entity {

struct CreateRoleInfo {
  engine::Handle<engine::Animator> animator;       // the job's model
  engine::Handle<engine::Animator> imageAnimator;  // its hidden clone
  Vector3 bornPos{0};
  Quaternion bornRotation{1, 0, 0, 0};
};

class CreateRoleEffect final : public engine::Component {
 public:
  static constexpr const char* kCameraRigPath = "login_camera_create/login_camera_create_01";

  float inTransitionDuration = 0.1f;
  float outTransitionDuration = 0.1f;
  float selectRoleAnimationOffset = 0.1f;  // normalised start of a selection entrance
  std::vector<std::string> jobTemplateNames;
  std::vector<std::string> jobCameraAnimationNames;

  void AddNewJobInfo(const std::string& newJobName, const std::string& cameraAnimationName);
  void PlayLoadingAnimation();
  void PlayCreateAnimation(int index);
  void PlaySelectAnimation(int index);
  void SetActiveModelRotate(float angle);
  void PlayResetAnimation();
  engine::SceneObject* GetLastSelectSceneObject() const;

  void Start() override;
  void Update() override;

  static void Describe(auto& type) {
    type.Named("CreateRoleEffect");
    type.Base(engine::of<engine::Component>);
    type.Saved("inTransitionDuration", &CreateRoleEffect::inTransitionDuration,
               engine::Says("the camera's cross-fade into a job's view"));
    type.Saved("outTransitionDuration", &CreateRoleEffect::outTransitionDuration,
               engine::Says("the camera's cross-fade out of it"));
    type.Saved("selectRoleAnimationOffset", &CreateRoleEffect::selectRoleAnimationOffset,
               engine::Says("the normalised start of a selection entrance"));
    type.Field("inTransitionDuration", &CreateRoleEffect::inTransitionDuration,
               engine::Says("the camera's cross-fade into a job's view"));
    type.Field("outTransitionDuration", &CreateRoleEffect::outTransitionDuration,
               engine::Says("the camera's cross-fade out of it"));
    type.Field("selectRoleAnimationOffset", &CreateRoleEffect::selectRoleAnimationOffset,
               engine::Says("the normalised start of a selection entrance"));
    type.Field("jobTemplateNames", &CreateRoleEffect::jobTemplateNames,
               engine::Says("the job models' child names, in job order"));
    type.Field("jobCameraAnimationNames", &CreateRoleEffect::jobCameraAnimationNames,
               engine::Says("the camera states of the jobs, in job order"));
    type.Method(
        "AddNewJobInfo", &CreateRoleEffect::AddNewJobInfo,
        engine::Says("newJobName, cameraAnimationName", "adds a job: its model child and its camera state"));
    type.Method("PlayLoadingAnimation", &CreateRoleEffect::PlayLoadingAnimation,
                engine::Says("", "shows every job's model in its loading pose"));
    type.Method("PlayCreateAnimation", &CreateRoleEffect::PlayCreateAnimation,
                engine::Says("index", "moves the camera to the job and plays its creation performance"));
    type.Method("PlaySelectAnimation", &CreateRoleEffect::PlaySelectAnimation,
                engine::Says("index", "moves the camera to the job and plays its selection entrance"));
    type.Method("SetActiveModelRotate", &CreateRoleEffect::SetActiveModelRotate,
                engine::Says("angle", "turns the model on show about the vertical, while it stands"));
    type.Method("PlayResetAnimation", &CreateRoleEffect::PlayResetAnimation,
                engine::Says("", "puts every model back and hides it"));
    type.Method("GetLastSelectSceneObject", &CreateRoleEffect::GetLastSelectSceneObject,
                engine::Says("", "the model on show, or nil"));
    type.Method("Update", &CreateRoleEffect::Update, engine::Says("", "the frame step of the performances"));
  }

 private:
  const CreateRoleInfo& Job(int index, const char* caller) const;
  void CameraTo(int index, float offset);
  void RestorePose(engine::Animator& animator) const;
  bool IsLeaving(const engine::Animator& animator) const;
  void Show(engine::Animator& animator, bool on);

  engine::Handle<engine::Animator> m_CameraAnimator;
  engine::Handle<engine::Animator> m_LastSelectAnimator;
  std::vector<CreateRoleInfo> m_CreateRoleInfoList;
  bool rig_missing_logged_ = false;
};

}  // namespace ormo::entity
