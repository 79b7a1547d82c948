// Cutscene: the controller of a story cutscene template. The loader adds it by name and calls ReflectInit,
// which finds the template's parts and keeps the timeline player from starting by itself; the scripts bind
// objects to its tracks, copy the main camera's settings into its cameras, play, pause, resume, stop or
// skip it. When its timeline reaches the end, or it is skipped, or played without a timeline, it tells its
// listener once and destroys its object; destroyed while playing, it tells the listener too.
//
// A listener that fails does not keep the cutscene on screen. Main thread only.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/timeline/playable_director.h"
#include "engine/virtual_camera/virtual_camera.h"
#include "entity/cutscene/cutscene_story_info.h"

namespace ormo::entity {

class Cutscene final : public engine::Component {
 public:
  bool needRebinding = false;
  std::vector<CUTSCENE_STORY_INFO> _SI;
  bool isPlaying = false;
  float playTime = 0;  // game time of Play
  int templateObjectsCount = 0;
  int virtualObjectsCount = 0;

  void ReflectInit();
  void Play();
  void Pause();
  void Resume();
  void Stop();
  void Skip();
  void AddListener(engine::Callback<void()> listener0) { listener = std::move(listener0); }
  void SetToMainCamremaParams(engine::Camera* mainCamera, bool isChapter, int cullingMask);
  engine::Camera* GetCutsceneMainCamera();
  std::vector<engine::PlayableBinding> GetOutputs() const;
  const std::vector<CUTSCENE_STORY_INFO>& GetStoryInfoConfig() const { return _SI; }
  engine::PlayableDirector* GetPlayableDirector() const { return playableDirector.get(); }
  engine::VirtualCamera* virtualMainCamera() const { return virtualMainCamera_.get(); }
  bool completed() const { return completed_; }

  void Update() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("Cutscene");
    type.Base(engine::of<engine::Component>);
    type.Saved("needRebinding", &Cutscene::needRebinding, engine::Says("the template's rebinding switch"));
    type.Saved("_SI", &Cutscene::_SI, engine::Says("the template's story records"));
    type.Field("needRebinding", &Cutscene::needRebinding, engine::Says("the template's rebinding switch"));
    type.Field("_SI", &Cutscene::_SI, engine::Says("the template's story records"));
    type.Method("ReflectInit", &Cutscene::ReflectInit,
                engine::Says(
                    "", "finds the cutscene's players, objects and cameras, once the loader set its fields"));
    type.Method("Play", &Cutscene::Play,
                engine::Says("", "plays the timeline; completes at once without one"));
    type.Method("Pause", &Cutscene::Pause, engine::Says("", "pauses the timeline"));
    type.Method("Resume", &Cutscene::Resume, engine::Says("", "resumes the timeline"));
    type.Method("Stop", &Cutscene::Stop, engine::Says("", "stops the timeline without completing"));
    type.Method("Skip", &Cutscene::Skip,
                engine::Says(
                    "", "stops the timeline and completes: the listener runs and the cutscene is destroyed"));
    type.Method(
        "AddListener", &Cutscene::AddListener,
        engine::Says("listener0", "listener0() when the cutscene completes or is destroyed while playing"));
    type.Method("SetToMainCamremaParams", &Cutscene::SetToMainCamremaParams,
                engine::Says("mainCamera, isChapter, cullingMask",
                             "gives the cutscene's cameras the main camera's settings and, unless a chapter, "
                             "its culling mask"));
    type.Method("GetCutsceneMainCamera", &Cutscene::GetCutsceneMainCamera,
                engine::Says("", "the camera the cutscene shows through"));
    type.Method("GetOutputs", &Cutscene::GetOutputs, engine::Says("", "the timeline's output bindings"));
    type.Method("GetStoryInfoConfig", &Cutscene::GetStoryInfoConfig, engine::Says("", "the story records"));
    type.Method("GetPlayableDirector", &Cutscene::GetPlayableDirector,
                engine::Says("", "the timeline player"));
  }

 private:
  // The timeline alone drives an animator: no controller of its own, animating unseen, with root motion.
  static void HandOverToTimeline(engine::Animator& animator);
  void OnCutscenePlayComplete();

  engine::Handle<engine::Transform> thisTf;
  engine::Handle<engine::PlayableDirector> playableDirector;
  engine::Callback<void()> listener;
  engine::Handle<engine::VirtualCamera> virtualMainCamera_;
  std::vector<engine::Handle<engine::Camera>> cameras;
  bool cameras_set_ = false;
  engine::Handle<engine::Transform> templateObjectsTf;
  engine::Handle<engine::Transform> virtualObjectsTf;
  engine::Handle<engine::Transform> cameraObjectsTf;
  std::vector<engine::Handle<engine::Animator>> timelineAnimators;
  engine::Handle<engine::Camera> cutsceneMainCamera;
  bool completed_ = false;
};

}  // namespace ormo::entity
