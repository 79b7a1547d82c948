/*
 * Each Update finds the camera's transform, lets Face set the rotation, and only then adds the
 * roll, because Face overwrites whatever rotation was there. Awake chooses the first camera and
 * caches the transforms, the authored roll and the tint's property id, so it must run before any
 * tinting. Tinting works apart from the turning: BuildTint fills m_mapMPB with one block per
 * renderer, RefreshColor rewrites those blocks, BlockFor shares them and Restore drops them.
 */
#include "render/components/renderer/qv_billboard.h"

#include "core/logger.h"
#include "core/world/ui_camera.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/object/keep_found.h"
#include "engine/render/shader_properties.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "render/components/renderer/qv_uv_animation.h"

namespace ormo::render {
namespace {

constexpr float kViewDistance = 10;  // how far along the view the perpendicular types aim

// Shared by every billboard: the camera of "UICamera".
Global<engine::Handle<engine::Camera>> ms_kOrgUICamera;

}  // namespace

// Without find_again the shared handle is read as it stands, so the result is null while nothing
// has filled it.
engine::Camera* QvBillboard::SharedUICamera(bool find_again) {
  engine::Handle<engine::Camera>& shared = *ms_kOrgUICamera;
  return find_again ? engine::KeepFound(shared, core::FindUICamera) : shared.get();
}

void QvBillboard::SetMainCamera(engine::Camera* camera) {
  _MainCamera = camera;
  if (camera) {
    m_bUseCustomCamera = true;
    m_kMainCameraTRS = &camera->transform();
  }
}

void QvBillboard::Awake() {
  m_iShaderTintColorID = engine::PropertyId("_TintColor");
  engine::Camera* ui = SharedUICamera(true);
  engine::Camera* camera = _MainCamera.get();
  if (camera) {
    // A preset camera that is the main or UI one does not count as custom, so Update looks the
    // camera up again each frame instead of holding on to this one.
    m_bUseCustomCamera = camera != engine::Camera::main() && camera != ui;
  } else {
    camera = _UseUICamera ? ui : engine::Camera::main();
  }
  if (!camera) {
    core::Logger::LogWarn("Can not find camera, node: " + sceneObject().name());
    // Removes this component, not its object. Returning here also leaves m_kTRS empty, which keeps
    // Update from turning anything.
    if (engine::Application::isPlaying()) engine::Destroy(this);
    return;
  }
  m_kMainCameraTRS = &camera->transform();
  m_kTRS = &transform();
  // Has to be read before the first Face, which replaces the authored rotation.
  m_fOrgRotAngle = transform().eulerAngles().z;
}

void QvBillboard::OnEnable() {
  if (_UseColor && !m_bTinted) BuildTint();
}

void QvBillboard::BuildTint() {
  m_mapMPB.clear();
  for (engine::Renderer* renderer : sceneObject().GetComponentsInChildren<engine::Renderer>(true)) {
    SharedPropertyBlock block;
    if (const auto* animation = renderer->sceneObject().GetComponent<QvUVAnimation>())
      block = animation->sharedBlock();
    // A block offered by the renderer's animation is used as it is. Otherwise a new one starts
    // from the renderer's current properties, since applying a block replaces the whole previous
    // one.
    if (!block) {
      block = std::make_shared<engine::MaterialPropertyBlock>();
      renderer->GetPropertyBlock(*block);
    }
    block->SetColor(m_iShaderTintColorID, _TintColor);
    renderer->SetPropertyBlock(*block);
    m_mapMPB.push_back({renderer, std::move(block)});
  }
  m_bTinted = true;
}

void QvBillboard::RefreshColor() {
  // The map is also empty when there are no renderers below; each call then searches the children
  // again.
  if (m_mapMPB.empty()) {
    BuildTint();
    return;
  }
  for (const Tinted& tinted : m_mapMPB) {
    if (!tinted.renderer) continue;
    tinted.block->SetColor(m_iShaderTintColorID, _TintColor);
    tinted.renderer->SetPropertyBlock(*tinted.block);
  }
}

void QvBillboard::Restore() {
  const engine::MaterialPropertyBlock empty;
  for (const Tinted& tinted : m_mapMPB)
    if (tinted.renderer) tinted.renderer->SetPropertyBlock(empty);
  m_mapMPB.clear();
  // Lets the next OnEnable build the tint again.
  m_bTinted = false;
}

// The blocks go out as copies, so changing the result does not touch the tint.
std::vector<QvBillboard::RendererBlock> QvBillboard::mapMPB() const {
  std::vector<RendererBlock> out;
  for (const Tinted& tinted : m_mapMPB)
    if (tinted.renderer) out.push_back({tinted.renderer.get(), *tinted.block});
  return out;
}

SharedPropertyBlock QvBillboard::BlockFor(const engine::Renderer* renderer) const {
  for (const Tinted& tinted : m_mapMPB)
    if (tinted.renderer.get() == renderer) return tinted.block;
  return nullptr;
}

void QvBillboard::Update() {
  if (_UseColor && _UpdateColorFrame) RefreshColor();
  if (!m_bUseCustomCamera) {
    engine::Camera* camera = _UseUICamera ? SharedUICamera(true) : engine::Camera::main();
    m_kMainCameraTRS = camera ? &camera->transform() : nullptr;
  }
  const engine::Transform* eye = m_kMainCameraTRS.get();
  engine::Transform* own = m_kTRS.get();
  if (!eye || !own) return;
  Face(*own, *eye);

  engine::Transform& self = *own;
  if (_RotSpeed != 0) {
    // The angle comes from total time and is not accumulated, because Face has just reset the
    // rotation. At 90 degrees a second, 2 seconds in and authored at 30, it is 210.
    m_fRotAngle = _RotSpeed * static_cast<float>(engine::Time::time()) + m_fOrgRotAngle;
    self.Rotate(Vector3(0, 0, m_fRotAngle));
  } else if (m_fOrgRotAngle != 0) {
    self.Rotate(Vector3(0, 0, m_fOrgRotAngle));
  }
}

void QvBillboard::Face(engine::Transform& self, const engine::Transform& eye) {
  const Vector3 f = eye.forward();
  const Vector3 c = eye.position();
  const Vector3 p = self.position();
  switch (_BillboardType) {
    case PERPENDICUAL_VIEW_ALL:
      // LookAt needs a point, so the distance only sets a direction: with f = (0, 0, 1) and p =
      // (0, 0, 5) the target is (0, 0, -5), and the object faces against the view.
      self.LookAt(p - f * kViewDistance);
      break;
    case PERPENDICUAL_VIEW_X:
      self.SetForward(Vector3(0, -f.y, -f.z));
      break;
    case PERPENDICUAL_VIEW_Y:
      // Dropping one component keeps the forward vector in a plane, so the object turns about that
      // axis alone.
      self.SetForward(Vector3(-f.x, 0, -f.z));
      break;
    case PERPENDICUAL_VIEW_Z:
      self.SetForward(Vector3(-f.x, -f.y, 0));
      break;
    case INV_PERPENDICUAL_VIEW_ALL:
      self.LookAt(p + f * kViewDistance);
      break;
    case INV_PERPENDICUAL_VIEW_X:
      self.SetForward(Vector3(0, f.y, f.z));
      break;
    case INV_PERPENDICUAL_VIEW_Y:
      self.SetForward(Vector3(f.x, 0, f.z));
      break;
    case INV_PERPENDICUAL_VIEW_Z:
      self.SetForward(Vector3(f.x, f.y, 0));
      break;
    case FACE_EYE_ALL:
    case INV_FACE_EYE_ALL:
      self.LookAt(c);
      break;
    case FACE_EYE_X:
    case INV_FACE_EYE_X:
      // Using the object's own coordinate on the locked axis removes it from the direction: from p
      // = (1, 0, 0) with the eye at (4, 2, -5) it looks at (1, 2, -5).
      self.LookAt(Vector3(p.x, c.y, c.z));
      break;
    case FACE_EYE_Y:
    case INV_FACE_EYE_Y:
      self.LookAt(Vector3(c.x, p.y, c.z));
      break;
    case FACE_EYE_Z:
    case INV_FACE_EYE_Z:
      self.LookAt(Vector3(c.x, c.y, p.z));
      break;
  }
  // The reversed eye types share the LookAt above and are flipped here. The range test relies on
  // their enum values staying consecutive.
  if (_BillboardType >= INV_FACE_EYE_ALL && _BillboardType <= INV_FACE_EYE_Z)
    self.SetForward(-self.forward());
}

}  // namespace ormo::render
