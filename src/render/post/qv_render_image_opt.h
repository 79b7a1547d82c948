// QvRenderImageOpt: renders the main camera's picture into a reduced-resolution target that a full-screen
// background image of the UI shows: a very small one while a full-screen UI covers the scene (level 1), a
// smaller one for scene optimisation (level 2 and above), and one of 1920 x 1080 pixels on very large
// screens (level 0). In FAST mode the main camera stops 15 frames after level 1 began, and the background
// keeps the last picture.
//
// One per process; a second logs and stays unregistered. Sits on the main camera; main thread only.
#pragma once

#include <utility>
#include <vector>

#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

namespace ormo::engine {
class RawImage;
class RenderTexture;
class SceneObject;
}  // namespace ormo::engine

namespace ormo::render {

class QvRenderImageOpt : public engine::Component, public engine::CameraStageListener {
 public:
  enum class OPT_TYPE : int32_t { NONE = 0, WHEN_UI_OPEN = 1, FOR_SCENE_OPT = 2, LARGE_RSO_OPT = 3 };
  enum class WHEN_UI_OPEN_MODE : int32_t { NORMAL = 0, FAST = 1 };
  using ON_MAIN_CAMERA_RENDER_TARGET_CHANGE = engine::Callback<void(int, int, Vector2)>;

  static constexpr float kLargeScreenPixels = 1920.f * 1080.f;
  static constexpr float kLargeScreenThreshold = 1.2f;
  static constexpr int kFastModeFrames = 14;

  static QvRenderImageOpt* Instance();

  void Enable(int level);
  void SetUICameraForceDepth(bool flag);
  void ShowScene(bool show);
  void RegisterMainCameraRenderTargetChange(ON_MAIN_CAMERA_RENDER_TARGET_CHANGE handler) {
    m_fnMainCameraRTChange = std::move(handler);
  }

  float whenUIOpenRTScale() const { return m_fWhenUIOpenScale; }
  void SetWhenUIOpenRTScale(float scale);
  float sceneOptScale() const { return m_fSceneOptScale; }
  void SetSceneOptScale(float scale);
  Vector2 sceneOptWHScale() const { return m_vec2SceneOptWHScale; }
  Vector2 largeResOptWHScale() const { return m_vec2LargeResOptWHScale; }
  Vector2 currentWHScale() const { return m_iLevel == 0 ? m_vec2LargeResOptWHScale : m_vec2SceneOptWHScale; }
  int optLevle() const { return m_iLevel; }
  WHEN_UI_OPEN_MODE whenUIOpenMode() const { return m_eWhenUIOpenMode; }
  void SetWhenUIOpenMode(WHEN_UI_OPEN_MODE mode) { m_eWhenUIOpenMode = mode; }
  OPT_TYPE optType() const { return m_eOptType; }
  bool hasLargeResolutionTarget() const { return m_rtForLargeResolutionOpt.get() != nullptr; }
  // The target that output type draws into; null for NONE and for a large-screen target not made.
  engine::RenderTexture* targetOf(OPT_TYPE type) const;

  // The size of a target of `pixels` pixels with the screen's aspect: whole pixels, and the unrounded
  // fraction of the screen per side.
  struct TargetSize {
    int width = 0, height = 0;
    Vector2 scale{1, 1};
  };
  static TargetSize SizeFor(float pixels, int screenWidth, int screenHeight);

  void Awake() override;
  void OnDestroy() override;
  void OnPostRender(engine::Camera& camera) override;
  bool imageEffect() const override { return true; }
  bool OnImageRendered(engine::Camera& camera, engine::GpuRenderTarget* source,
                       engine::GpuRenderTarget* destination) override;

  static void Describe(auto& type) {
    type.Named("QvRenderImageOpt");
    type.Base(engine::of<engine::Component>);
    type.Method("Enable", &QvRenderImageOpt::Enable,
                engine::Says("level", "draws the scene into a smaller target at that level"));
    type.Method("SetUICameraForceDepth", &QvRenderImageOpt::SetUICameraForceDepth,
                engine::Says("flag", "keeps the UI camera from clearing colour"));
    type.Method("ShowScene", &QvRenderImageOpt::ShowScene,
                engine::Says("show", "hides the scene's roots, or shows them as they were"));
    type.Method("RegisterMainCameraRenderTargetChange",
                &QvRenderImageOpt::RegisterMainCameraRenderTargetChange,
                engine::Says("handler", "handler(target) when the main camera's target changes"));
    type.Property("_whenUIOpenRTScale", &QvRenderImageOpt::whenUIOpenRTScale,
                  &QvRenderImageOpt::SetWhenUIOpenRTScale,
                  engine::Says("the pixel fraction drawn while a full-screen UI is open"));
    type.Property("_sceneOptScale", &QvRenderImageOpt::sceneOptScale, &QvRenderImageOpt::SetSceneOptScale,
                  engine::Says("the pixel fraction of the reduced scene"));
    type.Property("_sceneOptWHScale", &QvRenderImageOpt::sceneOptWHScale,
                  engine::Says("the reduced scene's width and height against the screen's"));
    type.Property("_largeResOptWHScale", &QvRenderImageOpt::largeResOptWHScale,
                  engine::Says("the large-screen target's width and height against the screen's"));
    type.Property("_currentWHScale", &QvRenderImageOpt::currentWHScale, engine::Says("the scale in use"));
    type.Property("optLevle", &QvRenderImageOpt::optLevle, engine::Says("the current level (-1 none)"));
    type.Property("whenUIOpenMode", &QvRenderImageOpt::whenUIOpenMode, &QvRenderImageOpt::SetWhenUIOpenMode,
                  engine::Says("NORMAL 0 or FAST 1"));
    type.Enum("OPT_TYPE", {{"NONE", 0}, {"WHEN_UI_OPEN", 1}, {"FOR_SCENE_OPT", 2}, {"LARGE_RSO_OPT", 3}},
              engine::Says("NONE 0, WHEN_UI_OPEN 1, FOR_SCENE_OPT 2, LARGE_RSO_OPT 3"));
    type.Enum("WHEN_UI_OPEN_MODE", {{"NORMAL", 0}, {"FAST", 1}}, engine::Says("NORMAL 0, FAST 1"));
  }

 private:
  void BuildTargets();
  engine::RenderTexture* Build(engine::AssetRef<engine::RenderTexture>& slot, float pixels, Vector2& scale);
  void ShowBackground(engine::RenderTexture* texture, bool visible);
  void SetUIClear(bool color);

  float m_fWhenUIOpenScale = 0.1f;
  float m_fSceneOptScale = 0.44444445f;
  float m_fLargeResolutionOptScale = 1.0f;
  engine::AssetRef<engine::RenderTexture> m_rtWhenUIOpen, m_rtForSceneOpt, m_rtForLargeResolutionOpt;
  Vector2 m_vec2WhenUIOpenOptWHScale{1, 1}, m_vec2SceneOptWHScale{1, 1}, m_vec2LargeResOptWHScale{1, 1};
  OPT_TYPE m_eOptType = OPT_TYPE::NONE;
  int m_iLevel = -1;
  WHEN_UI_OPEN_MODE m_eWhenUIOpenMode = WHEN_UI_OPEN_MODE::FAST;
  int m_iUIFastModeWaitFrameTick = -1;
  bool m_bUICameraNotClearColor = false;
  engine::Handle<engine::RawImage> m_riBK;
  engine::Handle<engine::Camera> m_kMainCamera, m_kUICamera;
  // The scene's roots as ShowScene(false) found them, with whether each was active; kept until shown again.
  std::vector<std::pair<engine::Handle<engine::SceneObject>, bool>> m_mapOrgSceneActiveInfo;
  bool m_bSceneHidden = false;
  ON_MAIN_CAMERA_RENDER_TARGET_CHANGE m_fnMainCameraRTChange;
  bool registered_ = false;
};

}  // namespace ormo::render
