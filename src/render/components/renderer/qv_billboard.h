// QvBillboard: turns its object toward a camera in one of sixteen ways (perpendicular to the view, or facing
// the eye, on all axes or about one, straight or reversed), rolls it by its authored angle and an optional
// spin, and can tint every renderer below it through property blocks. A UV animation on one of those
// renderers shares the renderer's block with it, so that a tinted billboard can also be animated.
//
// Effect artists set it on effect templates; the engine drives it. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace ormo::render {

// One property block object that several effect components on one renderer write and apply together.
using SharedPropertyBlock = std::shared_ptr<engine::MaterialPropertyBlock>;

class QvBillboard final : public engine::Component {
 public:
  enum BILLBOARD_TYPE : int32_t {
    PERPENDICUAL_VIEW_ALL = 0,
    PERPENDICUAL_VIEW_X = 1,
    PERPENDICUAL_VIEW_Y = 2,
    PERPENDICUAL_VIEW_Z = 3,
    INV_PERPENDICUAL_VIEW_ALL = 4,
    INV_PERPENDICUAL_VIEW_X = 5,
    INV_PERPENDICUAL_VIEW_Y = 6,
    INV_PERPENDICUAL_VIEW_Z = 7,
    FACE_EYE_ALL = 8,
    FACE_EYE_X = 9,
    FACE_EYE_Y = 10,
    FACE_EYE_Z = 11,
    INV_FACE_EYE_ALL = 12,
    INV_FACE_EYE_X = 13,
    INV_FACE_EYE_Y = 14,
    INV_FACE_EYE_Z = 15,
  };

  // A renderer and the block this billboard keeps for it, as scripts read them.
  struct RendererBlock {
    engine::Renderer* renderer = nullptr;
    engine::MaterialPropertyBlock block;

    static void Describe(auto& type) {
      type.Named("QvBillboardRendererBlock");
      type.Field("renderer", &RendererBlock::renderer, engine::Says("a renderer the billboard tints"));
      type.Field("block", &RendererBlock::block, engine::Says("that renderer's property block"));
    }
  };

  BILLBOARD_TYPE _BillboardType = PERPENDICUAL_VIEW_Y;
  engine::Handle<engine::Camera> _MainCamera;
  bool _UseUICamera = false;
  float _RotSpeed = 0;  // degrees per second of game time
  bool _UseColor = false;
  Color _TintColor{0.5f, 0.5f, 0.5f, 0.5f};
  bool _UpdateColorFrame = false;  // tint again every frame

  engine::Camera* mainCamera() const { return _MainCamera.get(); }
  // A camera set here is followed for good (custom) unless it is null.
  void SetMainCamera(engine::Camera* camera);
  std::vector<RendererBlock> mapMPB() const;
  // The block kept for `renderer`, or null.
  SharedPropertyBlock BlockFor(const engine::Renderer* renderer) const;
  // Tints every live renderer of the map again, building the map when there is none.
  void RefreshColor();
  // Clears the block of every live renderer of the map and drops the map.
  void Restore();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The camera of the scene object "UICamera", looked up once and shared by every billboard.
  static engine::Camera* SharedUICamera(bool find_again);

  static void Describe(auto& type) {
    type.Named("QvBillboard");
    type.Base(engine::of<engine::Component>);
    type.Saved("_BillboardType", &QvBillboard::_BillboardType,
               engine::Says("how the billboard faces the camera"));
    type.Saved("_MainCamera", &QvBillboard::_MainCamera, engine::Says("the camera it faces, when set"));
    type.Saved("_UseUICamera", &QvBillboard::_UseUICamera, engine::Says("face the UI camera instead"));
    type.Saved("_RotSpeed", &QvBillboard::_RotSpeed, engine::Says("spin in degrees a second"));
    type.Saved("_UseColor", &QvBillboard::_UseColor, engine::Says("tint the renderers below"));
    type.Saved("_TintColor", &QvBillboard::_TintColor, engine::Says("the tint"));
    type.Saved("_UpdateColorFrame", &QvBillboard::_UpdateColorFrame, engine::Says("tint again every frame"));
    type.Property("mainCamera", &QvBillboard::mainCamera, &QvBillboard::SetMainCamera,
                  engine::Says("the camera it faces"));
    type.Property("mapMPB", &QvBillboard::mapMPB, engine::Says("the tinted renderers and their blocks"));
    type.Method("RefreshColor", &QvBillboard::RefreshColor, engine::Says("", "tints the renderers again"));
    type.Method("Restore", &QvBillboard::Restore, engine::Says("", "clears the tint"));
    type.Enum("BILLBOARD_TYPE",
              {{"PERPENDICUAL_VIEW_ALL", 0},
               {"PERPENDICUAL_VIEW_X", 1},
               {"PERPENDICUAL_VIEW_Y", 2},
               {"PERPENDICUAL_VIEW_Z", 3},
               {"INV_PERPENDICUAL_VIEW_ALL", 4},
               {"INV_PERPENDICUAL_VIEW_X", 5},
               {"INV_PERPENDICUAL_VIEW_Y", 6},
               {"INV_PERPENDICUAL_VIEW_Z", 7},
               {"FACE_EYE_ALL", 8},
               {"FACE_EYE_X", 9},
               {"FACE_EYE_Y", 10},
               {"FACE_EYE_Z", 11},
               {"INV_FACE_EYE_ALL", 12},
               {"INV_FACE_EYE_X", 13},
               {"INV_FACE_EYE_Y", 14},
               {"INV_FACE_EYE_Z", 15}},
              engine::Says("ways of facing the camera"));
  }

 private:
  struct Tinted {
    engine::Handle<engine::Renderer> renderer;
    SharedPropertyBlock block;
  };

  void BuildTint();
  void Face(engine::Transform& self, const engine::Transform& eye);

  int m_iShaderTintColorID = 0;
  std::vector<Tinted> m_mapMPB;
  bool m_bTinted = false;  // the tint was laid on once since the map was built
  float m_fOrgRotAngle = 0;
  float m_fRotAngle = 0;
  engine::Handle<engine::Transform> m_kTRS;
  engine::Handle<engine::Transform> m_kMainCameraTRS;
  bool m_bUseCustomCamera = false;
};

}  // namespace ormo::render
