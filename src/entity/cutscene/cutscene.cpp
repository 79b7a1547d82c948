/*
 * Finds the template's parts by path, hands its animators to the timeline player and watches that
 * player each frame until its time reaches the duration. ReflectInit must come before Play, which
 * completes at once if no player has been found. The end, a skip and a play without a timeline all
 * meet in OnCutscenePlayComplete, while destruction during play is settled in OnDestroy. Both
 * check completed_, so the listener is not told twice.
 */
#include "entity/cutscene/cutscene.h"

#include <algorithm>

#include "core/logger.h"
#include "engine/scene/scene_object.h"
#include "engine/text/ascii.h"
#include "engine/time/time.h"

namespace ormo::entity {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<Cutscene>()), true);

constexpr int kVirtualMainCameraPriority = 20;

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

void Cutscene::HandOverToTimeline(engine::Animator& animator) {
  animator.SetController(nullptr);
  animator.cullingMode = engine::AnimatorCullingMode::Always;
  animator.applyRootMotion = true;
}

void Cutscene::ReflectInit() {
  (void)kRegistered;
  engine::Transform& root = transform();
  thisTf = &root;
  playableDirector = GetComponent<engine::PlayableDirector>();
  templateObjectsTf = root.Find("SceneObjects/templateObjects");
  virtualObjectsTf = root.Find("SceneObjects/virtualObjects");
  cameraObjectsTf = root.Find("SceneObjects/cameraObjects");
  templateObjectsCount = templateObjectsTf ? templateObjectsTf->childCount() : 0;
  virtualObjectsCount = virtualObjectsTf ? virtualObjectsTf->childCount() : 0;
  if (engine::Transform* node = root.Find("VirtualMainCamera"))
    if ((virtualMainCamera_ = node->GetComponent<engine::VirtualCamera>()))
      virtualMainCamera_->Priority = kVirtualMainCameraPriority;
  if (engine::PlayableDirector* player = playableDirector.get()) {
    player->endMode = engine::DirectorEndMode::Hold;
    // Play enables it again.
    player->SetEnabled(false);  // it must not start by itself
  }
}

void Cutscene::SetToMainCamremaParams(engine::Camera* mainCamera, bool isChapter, int cullingMask) {
  if (!mainCamera) throw Error("the main camera is missing");
  // The camera settings are copied on the first call only; later calls still refresh the virtual
  // camera's pose and lens.
  if (!cameras_set_) {
    cameras_set_ = true;
    for (auto* camera : sceneObject().GetComponentsInChildren<engine::Camera>(false)) {
      cameras.emplace_back(camera);
      camera->useOcclusionCulling = mainCamera->useOcclusionCulling;
      camera->allowHDR = mainCamera->allowHDR;
      camera->allowMSAA = mainCamera->allowMSAA;
      camera->depth = 0;
      // A mask of 0 leaves the cameras' own masks alone. The name test is case-sensitive and
      // matches anywhere: "fx_ignore_cam" keeps its mask, "Ignore" does not.
      if (cullingMask != 0 && !isChapter && camera->sceneObject().name().find("ignore") == std::string::npos)
        camera->cullingMask = cullingMask;
    }
  }
  if (engine::VirtualCamera* virtual_camera = virtualMainCamera_.get()) {
    const engine::Transform& from = mainCamera->transform();
    virtual_camera->transform().SetPositionAndRotation(from.position(), from.rotation());
    virtual_camera->lens.FieldOfView = mainCamera->fieldOfView;
    virtual_camera->lens.NearClipPlane = mainCamera->nearClipPlane;
    virtual_camera->lens.FarClipPlane = mainCamera->farClipPlane;
  }
}

// Tries the remembered camera, then the first enabled and active one under cameraObjects, then
// VirtualViewCamera if there is a virtual main camera. A failed search is not remembered, so the
// next call searches again.
engine::Camera* Cutscene::GetCutsceneMainCamera() {
  if (engine::Camera* remembered = cutsceneMainCamera.get()) return remembered;
  if (engine::Transform* node = cameraObjectsTf.get())
    for (auto* camera : node->sceneObject().GetComponentsInChildren<engine::Camera>(true))
      if (camera->enabled() && camera->sceneObject().activeInHierarchy())
        return (cutsceneMainCamera = camera).get();
  if (virtualMainCamera_)
    if (engine::Transform* view = transform().Find("VirtualViewCamera"))
      cutsceneMainCamera = view->GetComponent<engine::Camera>();
  return cutsceneMainCamera.get();
}

std::vector<engine::PlayableBinding> Cutscene::GetOutputs() const {
  engine::PlayableDirector* player = playableDirector.get();
  return player ? player->outputs() : std::vector<engine::PlayableBinding>{};
}

void Cutscene::Play() {
  engine::PlayableDirector* player = playableDirector.get();
  if (!player || !player->playableAsset()) {
    OnCutscenePlayComplete();
    return;
  }
  if (engine::Transform* node = templateObjectsTf.get(); node && node->childCount() > 0)
    for (auto* animator : node->sceneObject().GetComponentsInChildren<engine::Animator>(true))
      HandOverToTimeline(*animator);
  // Replaces the depth of 0 that SetToMainCamremaParams may have given these cameras.
  if (engine::Transform* node = cameraObjectsTf.get())
    for (auto* camera : node->sceneObject().GetComponentsInChildren<engine::Camera>(true)) camera->depth = -1;
  player->SetEnabled(true);
  isPlaying = true;
  playTime = Now();
  player->Play();
}

void Cutscene::Update() {
  // Searches again each frame until a tagged animator turns up, so objects added after Play are
  // still found; after the first successful search no more are picked up. Names are lowered first,
  // so "Hero[Timeline]" matches.
  if (engine::Transform* node = virtualObjectsTf.get();
      node && node->childCount() > 0 && timelineAnimators.empty())
    for (auto* animator : node->sceneObject().GetComponentsInChildren<engine::Animator>(true))
      if (engine::AsciiLower(animator->sceneObject().name()).find("[timeline]") != std::string::npos) {
        timelineAnimators.emplace_back(animator);
        HandOverToTimeline(*animator);
      }
  engine::PlayableDirector* player = playableDirector.get();
  if (!player || !player->playableAsset()) return;
  // The end is tested before the restart below, so a player that has reached its duration
  // completes instead of being started again.
  if (isPlaying && player->time() >= player->duration()) {
    Stop();
    OnCutscenePlayComplete();
    return;
  }
  // If Play ran at game time 100 and it is now 103.5, the player restarts at 3.5 seconds.
  if (!player->isPlaying() && isPlaying) {
    // The player stopped on its own: it picks up where the cutscene's clock says it should be.
    player->SetTime(Now() - playTime);
    player->Play();
  }
}

void Cutscene::Pause() {
  // Without this, Update would take the paused player for one that stopped by itself and start it
  // again.
  isPlaying = false;
  if (engine::PlayableDirector* player = playableDirector.get()) player->Pause();
}

void Cutscene::Resume() {
  isPlaying = true;
  if (engine::PlayableDirector* player = playableDirector.get()) player->Resume();
}

// Keeps the listener and the object. If the object is destroyed after this, OnDestroy drops the
// listener without calling it, because isPlaying is false.
void Cutscene::Stop() {
  isPlaying = false;
  if (engine::PlayableDirector* player = playableDirector.get()) player->Stop();
}

void Cutscene::Skip() {
  Stop();
  OnCutscenePlayComplete();
}

void Cutscene::OnCutscenePlayComplete() {
  if (completed_) return;
  // Set before the listener runs, so a listener that calls Skip returns here without completing a
  // second time.
  completed_ = true;
  // Moved to a local, so the call below does not depend on the member, which is cleared first.
  const engine::Callback<void()> told = std::move(listener);
  listener = nullptr;
  // The object goes whatever the listener does.
  engine::Destroy(&sceneObject());
  try {
    if (told) told();
  } catch (const std::exception& error) {
    core::Logger::LogError(fmt::format("[Cutscene] the completion listener failed: {}", error.what()), true,
                           false);
  }
}

void Cutscene::OnDestroy() {
  // A cutscene that is paused, stopped or never played skips this block, and its listener is only
  // cleared.
  if (isPlaying && !completed_) {
    completed_ = true;
    isPlaying = false;
    const engine::Callback<void()> told = std::move(listener);
    Guard("Cutscene.OnDestroy", [&] {
      // The player is stopped before the listener hears of the end, the same order as in Skip.
      if (engine::PlayableDirector* player = playableDirector.get()) player->Stop();
      if (told) told();
    });
  }
  listener = nullptr;
}

}  // namespace ormo::entity
