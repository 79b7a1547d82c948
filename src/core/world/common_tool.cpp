/*
 * Answers ground, heading and input queries and carries out scene-tree chores through static
 * methods over one shared ToolState. Ground queries cast a ray down against the state's layer
 * mask, and the height it finds steers a navigation-mesh sample; motion prediction builds on that
 * sample. Heading code rests on one pair of conversions, AngleToVector and DirectionToAngle, with
 * the main camera's node turning joystick input into world directions and back. Tree chores mostly
 * pass their pointers through Required, which raises on null, before they touch a node.
 */
#include "core/world/common_tool.h"

#include <fmt/format.h>

#include <cmath>

#include "core/logger.h"
#include "core/world/animation_hash.h"
#include "core/world/layer_mask.h"
#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace ormo::core {
namespace {

// As an area mask this has every bit set, so the navigation queries that take it leave out no
// area.
constexpr int kAllAreas = -1;
// Shared by the three animation entry points, so the log names PlayAnimation whichever of them was
// called.
constexpr std::string_view kEmptyAnimationName = "[CommonTool](PlayAnimation) animation name null!!";

// The names are ordered by node id, with id 1 at index 0, so inserting or reordering entries
// changes what existing ids mean. The two hit records are scratch space that the next query
// overwrites.
struct ToolState {
  int mapMask = CommonTool::WalkableMask();
  std::vector<std::string> nodeNames{
      "Origin", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot", "Weapon",       "Chest",
      "Cloak",  "Wing", "Mount",    "Weapon01",  "Weapon02", "Dummy002",  "Effect_audio", "sfx"};
  engine::RaycastHit raycastHit;  // the last ground ray's hit
  engine::NavMeshHit navMeshHit;  // the last ground sample
};
Global<ToolState> state;

// Turns a null pointer into an Error that names the argument, such as "the parent is null", and
// otherwise gives a reference that callers can use without further checks.
template <class T>
T& Required(T* value, std::string_view what) {
  if (!value) throw Error("{} is null", what);
  return *value;
}

// Looked up afresh on each call, so a change of main camera takes effect with the next conversion.
engine::Transform& MainCameraNode() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) throw Error("there is no main camera");
  return camera->transform();
}

// Visits the node itself, then each child's subtree in order. The child count is read again on
// every pass, so the callback must not add, remove or reorder children.
void Layers(engine::Transform& node, const std::function<void(engine::SceneObject&)>& change) {
  change(node.sceneObject());
  for (int i = 0; i < node.childCount(); ++i) Layers(*node.GetChild(i), change);
}

// A missing animator, controller or state is passed over silently, which lets callers offer one
// state to animators that may not have it.
void CrossFadeIfPresent(engine::Animator* animator, int hash, float duration, int layer, float offset) {
  if (!animator || !animator->controller()) return;
  if (animator->HasState(layer, hash)) animator->CrossFade(hash, duration, layer, offset);
}

}  // namespace

// For example, layer number 8 gives 1 << 8 = 256. The AND keeps the shift count within 0 to 31,
// even for a negative number.
int CommonTool::WalkableMask() { return 1 << (LayerMask::LayerNumber("Walkable") & 31); }
int CommonTool::MAP_MASK() { return state->mapMask; }
void CommonTool::SetMAP_MASK(int mask) { state->mapMask = mask; }
// Hands out the live list: a change made through the reference is what FindChildNode sees next.
std::vector<std::string>& CommonTool::NODE_ID_TO_NODE_NAME() { return state->nodeNames; }
void CommonTool::SetNODE_ID_TO_NODE_NAME(std::vector<std::string> names) {
  state->nodeNames = std::move(names);
}

float CommonTool::GetGroundHeightSafe(const Vector3& pos, float sampleDistance) {
  ToolState& s = *state;
  // The ray starts 1000 above the point, so ground that lies higher than pos, up to that height,
  // is still found.
  const Vector3 raised(pos.x, pos.y + kRaise, pos.z);
  // Without a ray hit, the sample is taken around the point's own height with the caller's
  // sampleDistance.
  float height = raised.y - kRaise;
  float radius = sampleDistance;
  if (engine::Physics::Raycast(raised, -kUp, &s.raycastHit, engine::Physics::kInfinity, s.mapMask)) {
    height = s.raycastHit.point.y;
    // A hit replaces the caller's distance with 5. With pos.y at 2 and ground hit at 0.5, the mesh
    // is sought within 5 of height 0.5, whatever sampleDistance was.
    radius = kGroundSampleRadius;
  }
  if (engine::Navigation::SamplePosition({pos.x, height, pos.z}, &s.navMeshHit, radius, kAllAreas)) {
    return s.navMeshHit.position.y;
  }
  return kNoGround;
}

Vector3 CommonTool::NavmeshRaycast(const Vector3& startPos, const Vector3& endPos, int areas) {
  // A local record, so this query leaves the shared navMeshHit as it was.
  engine::NavMeshHit hit;
  return engine::Navigation::Raycast(startPos, endPos, &hit, areas) ? hit.position : endPos;
}

void CommonTool::GetPredictMotion(float startX, float startY, float startZ, float distance, float angle,
                                  float& predictX, float& predictZ) {
  // Both ends are first put at ground height, because the ray between them runs on the navigation
  // mesh. The end is the start moved by distance along the heading: at angle 90 and distance 3, x
  // grows by 3 and z stays. Only the x and z of the stopping point are returned.
  Vector3 start(startX, startY, startZ);
  start.y = GetGroundHeightSafe(start, kGroundSampleRadius);
  Vector3 end = start + AngleToVector(angle) * distance;
  end.y = GetGroundHeightSafe(end, kGroundSampleRadius);
  const Vector3 stop = NavmeshRaycast(start, end, kAllAreas);
  predictX = stop.x;
  predictZ = stop.z;
}

// At heading 90, speed 5, a frame of 0.02 seconds and 2 steps, the result is (0.2, 0, 0).
Vector3 CommonTool::CalculateMotionOnGround(const Vector3&, float moveAngle, float moveSpeed, int stepCount) {
  return AngleToVector(moveAngle) * moveSpeed * engine::Time::deltaTime() * static_cast<float>(stepCount);
}

Vector3 CommonTool::GetFrontPos(const Vector3& fromPos, const Vector3& targetPos, float frontDis) {
  Vector3 d = targetPos - fromPos;
  d.y = 0;
  // The sign test comes first because squaring would hide a negative distance. From the origin to
  // a target at (10, 3, 0), 2 gives (8, 3, 0) and -2 gives (12, 3, 0).
  if (frontDis >= 0 && SquaredMagnitude(d) <= frontDis * frontDis) return fromPos;
  return targetPos - Normalize(d) * frontDis;
}

std::string CommonTool::GetTerrainTag(engine::SceneObject* go) {
  ToolState& s = *state;
  // Starting just 2 above the object keeps colliders higher overhead out of the answer, unlike the
  // ray of GetGroundHeightSafe, which starts 1000 up.
  const Vector3 from = Required(go, "the object").transform().position() + Vector3(0, 2, 0);
  if (!engine::Physics::Raycast(from, -kUp, &s.raycastHit, engine::Physics::kInfinity, s.mapMask)) return "";
  engine::Collider* collider = s.raycastHit.collider.get();
  return collider ? collider->sceneObject().tag() : "";
}

float CommonTool::GetEntitySquereDistance(engine::ObjectArg<engine::Component> entity1,
                                          engine::ObjectArg<engine::Component> entity2) {
  // The largest float makes a missing entity lose any "is it nearer" comparison. Compare results
  // with squared ranges: entities 3 apart give 9, and height differences count.
  if (!entity1 || !entity2) return kFarAway;
  return SquaredMagnitude(entity1->transform().position() - entity2->transform().position());
}

Vector3 CommonTool::AngleToVector(float angleY) {
  const float radians = angleY * kDegreesToRadians;
  return {std::sin(radians), 0, std::cos(radians)};
}

// atan2 measures from +x towards +z, so the angle is negated and shifted by 90 to run from +z
// towards +x: (0, 1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90. A (0, 0) direction gives 90.
float CommonTool::DirectionToAngle(float x, float z) { return std::atan2(z, x) * -kRadiansToDegrees + 90; }

Quaternion CommonTool::AngleToRotation(float angleY) { return LookRotation(AngleToVector(angleY), kUp); }

Vector3 CommonTool::InputToDirection(const Vector2& input) {
  Vector3 direction = MainCameraNode().TransformDirection({input.x, 0, input.y});
  // A tilted camera gives the direction a vertical part; it is dropped before normalising, so the
  // result has unit length along the ground and does not tell how far the stick was pushed.
  direction.y = 0;
  return Normalize(direction);
}

float CommonTool::InputToAngle(const Vector2& input, float precision) {
  float angle = DirectionToAngle(InputToDirection(input));
  // Wrapping must come before snapping, since fmod keeps the sign of its argument and would snap a
  // negative angle upwards. With precision 45, -10 becomes 350 and then 315.
  if (angle < 0) angle += 360;
  if (precision > 0) angle -= std::fmod(angle, precision);
  return angle;
}

// The camera-space y is dropped, so a tilted camera shortens the result: with the camera pitched
// 60 degrees down, a unit direction straight ahead comes back as about (0, 0.5).
Vector2 CommonTool::DirectionToInput(const Vector3& direction) {
  const Vector3 local = MainCameraNode().WorldToLocalDirection({direction.x, 0, direction.z});
  return {local.x, local.z};
}

engine::Transform* CommonTool::FindChildNode(engine::Transform* parent, int nodeID) {
  const std::vector<std::string>& names = state->nodeNames;
  // The upper limit follows the current list, which scripts can replace. A bad id is logged and
  // gives null before the parent is looked at, so a null parent raises only for a valid id.
  if (nodeID < 1 || nodeID > static_cast<int>(names.size())) {
    Logger::LogError(fmt::format("[CommonTool](FindChildNode)Invalid nodeID:[{}]", nodeID), true, false);
    return nullptr;
  }
  return FindChildNode(parent, names[static_cast<std::size_t>(nodeID - 1)]);
}

// The parent itself is not matched. Below the direct children the search is depth first, so a
// match deep under the first child wins over a shallower one under the second.
engine::Transform* CommonTool::FindChildNode(engine::Transform* parent, std::string_view childName) {
  engine::Transform& node = Required(parent, "the parent");
  if (engine::Transform* direct = node.Find(childName)) return direct;
  for (int i = 0; i < node.childCount(); ++i) {
    if (engine::Transform* found = FindChildNode(node.GetChild(i), childName)) return found;
  }
  return nullptr;
}

engine::SceneObject* CommonTool::InstantiateSceneObject(engine::SceneObject* source,
                                                        engine::SceneObject* parent, float deleteDelay,
                                                        bool attachParent) {
  auto* copy = dynamic_cast<engine::SceneObject*>(engine::Instantiate(&Required(source, "the source")));
  if (!copy) throw Error("the source cannot be copied");
  // With a zero or negative delay no destruction is scheduled, and the copy stays until something
  // else destroys it.
  if (deleteDelay > 0) engine::Destroy(copy, deleteDelay);
  // The parent is needed in both cases: when not attached, the copy still takes its world position
  // and rotation.
  engine::Transform& node = Required(parent, "the parent").transform();
  if (attachParent) {
    copy->transform().SetParent(&node, false);
    copy->transform().SetLocalPosition(Vector3(0));
    copy->transform().SetLocalRotation(Quaternion());
  } else {
    copy->transform().SetPositionAndRotation(node.position(), node.rotation());
  }
  return copy;
}

void CommonTool::DetachFromParent(engine::ObjectArg<engine::SceneObject> go) {
  if (go) go->transform().SetParent(nullptr);
}

// The scale is not set here; SetParentAndResetLocal is the variant that also sets it to one.
void CommonTool::SetParent(engine::SceneObject* source, engine::SceneObject* parent) {
  engine::Transform& node = Required(source, "the source").transform();
  node.SetParent(&Required(parent, "the parent").transform());
  node.SetLocalPosition(Vector3(0));
  node.SetLocalRotation(Quaternion());
}

void CommonTool::SetParentAndSaveLocal(engine::Transform* transform, engine::Transform* parent) {
  engine::Transform& node = Required(transform, "the transform");
  // Read before the parent changes, then written back, so the node keeps its local numbers and its
  // world pose follows the new parent. A node at local x 1 moved from a parent at x 10 to one at x
  // 50, both unrotated and unscaled, goes from world x 11 to 51.
  const Vector3 position = node.localPosition();
  const Quaternion rotation = node.localRotation();
  const Vector3 scale = node.localScale();
  node.SetParent(parent);
  node.SetLocalPosition(position);
  node.SetLocalRotation(rotation);
  node.SetLocalScale(scale);
}

void CommonTool::SetParentAndResetLocal(engine::Transform* transform, engine::Transform* parent) {
  engine::Transform& node = Required(transform, "the transform");
  node.SetParent(parent);
  node.SetLocalPosition(Vector3(0));
  node.SetLocalRotation(Quaternion());
  node.SetLocalScale(Vector3(1));
}

void CommonTool::SetLayerByTransform(engine::Transform* transform, std::string_view name) {
  SetLayerByTransform(transform, LayerMask::LayerNumber(name));
}

void CommonTool::SetLayerByTransform(engine::Transform* transform, int layer) {
  Layers(Required(transform, "the transform"),
         [layer](engine::SceneObject& object) { object.SetLayer(layer); });
}

void CommonTool::ChangeLayer(engine::Transform* transform, int srcLayer, int layer) {
  Layers(Required(transform, "the transform"), [srcLayer, layer](engine::SceneObject& object) {
    // Each node is tested on its own, so a node on another layer stays there while matching nodes
    // below it still move.
    if (object.layer() == srcLayer) object.SetLayer(layer);
  });
}

void CommonTool::SetTransformLayerOnly(engine::Transform* transform, int layer) {
  Required(transform, "the transform").sceneObject().SetLayer(layer);
}

Vector4 CommonTool::GetUILocalPosition(const Vector3& worldPos, engine::Camera* worldCamera,
                                       engine::Camera* uiCamera, engine::Transform* trans) {
  const Vector3 viewport = Required(worldCamera, "the world camera").WorldToViewportPoint(worldPos);
  Vector3 point = Required(uiCamera, "the UI camera").ViewportToWorldPoint(viewport);
  // The node itself is not moved; just its parent's space matters. Without a parent the point
  // stays in world coordinates.
  if (engine::Transform* parent = Required(trans, "the transform").parent())
    point = parent->WorldToLocalPoint(point);
  // The fourth component carries the viewport height from the world camera, not a position in the
  // UI.
  return {point, viewport.y};
}

void CommonTool::GetPosition(engine::Transform* transform, float& x, float& y, float& z) {
  const Vector3 position = Required(transform, "the transform").position();
  x = position.x;
  y = position.y;
  z = position.z;
}

void CommonTool::GetForward(engine::Transform* transform, float& x, float& y, float& z) {
  const Vector3 forward = Required(transform, "the transform").forward();
  x = forward.x;
  y = forward.y;
  z = forward.z;
}

void CommonTool::SetPosition(engine::Transform* transform, float x, float y, float z) {
  Required(transform, "the transform").SetPosition({x, y, z});
}

void CommonTool::SetLocalPosition(engine::Transform* transform, float x, float y, float z) {
  Required(transform, "the transform").SetLocalPosition({x, y, z});
}

void CommonTool::SetLocalScale(engine::Transform* transform, float x, float y, float z) {
  Required(transform, "the transform").SetLocalScale({x, y, z});
}

void CommonTool::SetAngle(engine::Transform* transform, float angle) {
  Required(transform, "the transform").SetEulerAngles({0, angle, 0});
}

void CommonTool::LookAt(engine::Transform* tr, const Vector3& pos) {
  engine::Transform& node = Required(tr, "the transform");
  const Vector3 here = node.position();
  // With no horizontal offset there is no heading to face. The test is exact, so even a tiny
  // offset turns the node.
  if (here.x == pos.x && here.z == pos.z) return;
  // The target is taken at the node's own height, so it does not pitch: from (1, 5, 1), a target
  // at (4, 0, 1) is faced as (4, 5, 1).
  node.LookAt({pos.x, here.y, pos.z});
}

void CommonTool::AddRigidBodyForTrigger(engine::ObjectArg<engine::SceneObject> go) {
  if (!go) return;
  auto* body = go->GetComponent<engine::Rigidbody>();
  if (!body) body = go->AddComponent<engine::Rigidbody>();
  // Applies to a body that was already there too, so a dynamic one becomes kinematic.
  if (body) body->isKinematic = true;
}

void CommonTool::PlayAnimation(engine::SceneObject* go, const std::optional<std::string>& animName,
                               float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
  // The name is checked before the object, so an empty name is logged and returns even when go is
  // null.
  if (!animName || animName->empty()) {
    Logger::LogError(kEmptyAnimationName, true, false);
    return;
  }
  CrossFadeIfPresent(Required(go, "the object").GetComponent<engine::Animator>(),
                     AnimationHash::Of(*animName), normalizedTransitionDuration, layer, normalizedTimeOffset);
}

void CommonTool::PlayAnimatioInChildrens(engine::SceneObject* go, const std::optional<std::string>& animName,
                                         float normalizedTransitionDuration, int layer,
                                         float normalizedTimeOffset) {
  if (!animName || animName->empty()) {
    Logger::LogError(kEmptyAnimationName, true, false);
    return;
  }
  // Hashed once for the whole subtree; animators without that state are skipped one by one in the
  // loop.
  const int hash = AnimationHash::Of(*animName);
  for (engine::Animator* animator :
       Required(go, "the object").GetComponentsInChildren<engine::Animator>(false)) {
    CrossFadeIfPresent(animator, hash, normalizedTransitionDuration, layer, normalizedTimeOffset);
  }
}

void CommonTool::PlayAnimationNcf(engine::SceneObject* go, const std::optional<std::string>& animName) {
  if (!animName || animName->empty()) {
    Logger::LogError(kEmptyAnimationName, true, false);
    return;
  }
  engine::Animator* animator = Required(go, "the object").GetComponent<engine::Animator>();
  // Unlike the cross-fading methods, this does not ask HasState first; the hash goes straight to
  // Play.
  if (animator && animator->controller()) animator->Play(AnimationHash::Of(*animName));
}

}  // namespace ormo::core
