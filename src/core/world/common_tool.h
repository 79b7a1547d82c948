// World-space services for the scripts and the entity code: the walkable ground under a point (a physics ray
// against the walkable layer, then the navigation mesh), conversions between headings, directions, joystick
// input and rotations, and scene-tree chores (attach points by node id, layers, parenting, transforms,
// animation playback).
//
// A heading is degrees about the vertical: 0 along +z, 90 along +x. Headings of directions lie in [-90, 270).
// Null arguments are accepted only where a member says so; elsewhere they raise. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/describe/class_info.h"
#include "engine/math/math.h"
#include "engine/object/object_arg.h"

namespace ormo::engine {
class Camera;
class Component;
class SceneObject;
class Transform;
}  // namespace ormo::engine

namespace ormo::core {

class CommonTool {
 public:
  static constexpr float kNoGround = 500;
  static constexpr float kRaise = 1000;
  static constexpr float kGroundSampleRadius = 5;
  static constexpr float kDegreesToRadians = 0.017453292f;
  static constexpr float kRadiansToDegrees = 57.29578f;
  static constexpr float kFarAway = 3.4028235e38f;

  // The mask of the "Walkable" layer alone: the bit of its number AND 31, so bit 31 when no layer has that
  // name. MAP_MASK starts as this.
  static int WalkableMask();
  // The ground queries' layer mask, read and written by scripts.
  static int MAP_MASK();
  static void SetMAP_MASK(int mask);
  // Attach-point names by node id (1 to 16).
  static std::vector<std::string>& NODE_ID_TO_NODE_NAME();
  static void SetNODE_ID_TO_NODE_NAME(std::vector<std::string> names);

  // --- ground and movement ---
  // The navigation mesh's height under the point, sought near the walkable ground when a ray finds it; 500
  // when neither gives a height.
  static float GetGroundHeightSafe(const Vector3& pos, float sampleDistance);
  // Where a navigation-mesh ray towards endPos is blocked, or endPos.
  static Vector3 NavmeshRaycast(const Vector3& startPos, const Vector3& endPos, int areas);
  static void GetPredictMotion(float startX, float startY, float startZ, float distance, float angle,
                               float& predictX, float& predictZ);
  // This frame's displacement at the heading and speed, times stepCount; pos plays no part.
  static Vector3 CalculateMotionOnGround(const Vector3& pos, float moveAngle, float moveSpeed, int stepCount);
  // The point frontDis short of the target on the ground plane, at the target's height; fromPos when the
  // target is no farther than that. A negative distance aims past the target however near it is.
  static Vector3 GetFrontPos(const Vector3& fromPos, const Vector3& targetPos, float frontDis);
  // The tag of the walkable collider under the object, or "".
  static std::string GetTerrainTag(engine::SceneObject* go);
  // Squared distance between two entities' positions; the largest float when either is missing or destroyed.
  static float GetEntitySquereDistance(engine::ObjectArg<engine::Component> entity1,
                                       engine::ObjectArg<engine::Component> entity2);

  // --- headings and input ---
  static Vector3 AngleToVector(float angleY);
  static Vector3 AngleToDirection(float angleY) { return AngleToVector(angleY); }
  static Vector3 GetDirectionByAngle(float angle) { return AngleToVector(angle); }
  static float DirectionToAngle(float x, float z);
  static float DirectionToAngle(const Vector3& direction) {
    return DirectionToAngle(direction.x, direction.z);
  }
  static Quaternion AngleToRotation(float angleY);
  // Joystick input turned by the main camera, flattened and normalised.
  static Vector3 InputToDirection(const Vector2& input);
  // The heading of that direction in [0, 360), snapped down to a multiple of precision when positive.
  static float InputToAngle(const Vector2& input, float precision);
  static Vector2 DirectionToInput(const Vector3& direction);

  // --- scene-tree chores ---
  static engine::Transform* FindChildNode(engine::Transform* parent, int nodeID);
  // A direct child (or "/" path) first, then each child's subtree in order.
  static engine::Transform* FindChildNode(engine::Transform* parent, std::string_view childName);
  static engine::SceneObject* InstantiateSceneObject(engine::SceneObject* source, engine::SceneObject* parent,
                                                     float deleteDelay, bool attachParent);
  // A missing or destroyed object is ignored.
  static void DetachFromParent(engine::ObjectArg<engine::SceneObject> go);
  static void SetParent(engine::SceneObject* source, engine::SceneObject* parent);
  static void SetParentAndSaveLocal(engine::Transform* transform, engine::Transform* parent);
  static void SetParentAndResetLocal(engine::Transform* transform, engine::Transform* parent);
  static void SetLayerByTransform(engine::Transform* transform, std::string_view name);
  static void SetLayerByTransform(engine::Transform* transform, int layer);
  static void ChangeLayer(engine::Transform* transform, int srcLayer, int layer);
  static void SetTransformLayerOnly(engine::Transform* transform, int layer);
  static Vector4 GetUILocalPosition(const Vector3& worldPos, engine::Camera* worldCamera,
                                    engine::Camera* uiCamera, engine::Transform* trans);
  static void GetPosition(engine::Transform* transform, float& x, float& y, float& z);
  static void GetForward(engine::Transform* transform, float& x, float& y, float& z);
  static void SetPosition(engine::Transform* transform, float x, float y, float z);
  static void SetLocalPosition(engine::Transform* transform, float x, float y, float z);
  static void SetLocalScale(engine::Transform* transform, float x, float y, float z);
  static void SetAngle(engine::Transform* transform, float angle);
  // Turns about the vertical only; a target straight above or below changes nothing.
  static void LookAt(engine::Transform* tr, const Vector3& pos);
  // A missing or destroyed object is ignored.
  static void AddRigidBodyForTrigger(engine::ObjectArg<engine::SceneObject> go);
  // A missing or empty name logs the error and plays nothing.
  static void PlayAnimation(engine::SceneObject* go, const std::optional<std::string>& animName,
                            float normalizedTransitionDuration, int layer, float normalizedTimeOffset);
  static void PlayAnimatioInChildrens(engine::SceneObject* go, const std::optional<std::string>& animName,
                                      float normalizedTransitionDuration, int layer,
                                      float normalizedTimeOffset);
  static void PlayAnimationNcf(engine::SceneObject* go, const std::optional<std::string>& animName);
  // Tints the character materials of the active skinned meshes below the object (itself included) through
  // their property blocks: "_ColorR", "_ColorG", "_ColorB". Shared materials stay as they are; a missing or
  // destroyed object is ignored.
  static void ChangeGoColor(engine::ObjectArg<engine::SceneObject> go, float r, float g, float b);

  static void Describe(auto& type) {
    type.Named("CommonTool");
    type.Constructor(+[] { return CommonTool(); });  // holds nothing: scripts may make one, to no effect
    type.StaticProperty("MAP_MASK", &CommonTool::MAP_MASK, &CommonTool::SetMAP_MASK);
    type.StaticProperty("NODE_ID_TO_NODE_NAME", &CommonTool::NODE_ID_TO_NODE_NAME,
                        &CommonTool::SetNODE_ID_TO_NODE_NAME);
    type.Static("GetGroundHeightSafe", &CommonTool::GetGroundHeightSafe);
    type.Static("NavmeshRaycast", &CommonTool::NavmeshRaycast);
    type.Static("GetPredictMotion", &CommonTool::GetPredictMotion);
    type.Static("CalculateMotionOnGround", &CommonTool::CalculateMotionOnGround);
    type.Static("GetFrontPos", &CommonTool::GetFrontPos);
    type.Static("GetTerrainTag", &CommonTool::GetTerrainTag);
    type.Static("GetEntitySquereDistance", &CommonTool::GetEntitySquereDistance);
    type.Static("AngleToVector", &CommonTool::AngleToVector);
    type.Static("AngleToDirection", &CommonTool::AngleToDirection);
    type.Static("GetDirectionByAngle", &CommonTool::GetDirectionByAngle);
    type.Static("DirectionToAngle", static_cast<float (*)(float, float)>(&CommonTool::DirectionToAngle));
    type.Static("DirectionToAngle", static_cast<float (*)(const Vector3&)>(&CommonTool::DirectionToAngle));
    type.Static("AngleToRotation", &CommonTool::AngleToRotation);
    type.Static("InputToDirection", &CommonTool::InputToDirection);
    type.Static("InputToAngle", &CommonTool::InputToAngle);
    type.Static("DirectionToInput", &CommonTool::DirectionToInput);
    type.Static("FindChildNode",
                static_cast<engine::Transform* (*)(engine::Transform*, int)>(&CommonTool::FindChildNode));
    type.Static("FindChildNode", static_cast<engine::Transform* (*)(engine::Transform*, std::string_view)>(
                                     &CommonTool::FindChildNode));
    type.Static("InstantiateSceneObject", &CommonTool::InstantiateSceneObject);
    type.Static("DetachFromParent", &CommonTool::DetachFromParent);
    type.Static("SetParent", &CommonTool::SetParent);
    type.Static("SetParentAndSaveLocal", &CommonTool::SetParentAndSaveLocal);
    type.Static("SetParentAndResetLocal", &CommonTool::SetParentAndResetLocal);
    type.Static("SetLayerByTransform", static_cast<void (*)(engine::Transform*, std::string_view)>(
                                           &CommonTool::SetLayerByTransform));
    type.Static("SetLayerByTransform",
                static_cast<void (*)(engine::Transform*, int)>(&CommonTool::SetLayerByTransform));
    type.Static("ChangeLayer", &CommonTool::ChangeLayer);
    type.Static("SetTransformLayerOnly", &CommonTool::SetTransformLayerOnly);
    type.Static("GetUILocalPosition", &CommonTool::GetUILocalPosition);
    type.Static("GetPosition", &CommonTool::GetPosition);
    type.Static("GetForward", &CommonTool::GetForward);
    type.Static("SetPosition", &CommonTool::SetPosition);
    type.Static("SetLocalPosition", &CommonTool::SetLocalPosition);
    type.Static("SetLocalScale", &CommonTool::SetLocalScale);
    type.Static("SetAngle", &CommonTool::SetAngle);
    type.Static("LookAt", &CommonTool::LookAt);
    type.Static("AddRigidBodyForTrigger", &CommonTool::AddRigidBodyForTrigger);
    type.Static("PlayAnimation", &CommonTool::PlayAnimation);
    type.Static("PlayAnimatioInChildrens", &CommonTool::PlayAnimatioInChildrens);
    type.Static("PlayAnimationNcf", &CommonTool::PlayAnimationNcf);
    type.Static("ChangeGoColor", &CommonTool::ChangeGoColor);
  }
};

}  // namespace ormo::core
