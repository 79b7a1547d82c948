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
    type.Constructor(
        +[] { return CommonTool(); },
        engine::Says("", "the helper object; its members are static too"));  // holds nothing: scripts may
                                                                             // make one, to no effect
    type.StaticProperty("MAP_MASK", &CommonTool::MAP_MASK, &CommonTool::SetMAP_MASK,
                        engine::Says("the layer mask of the \"Walkable\" layer, which ground rays test"));
    type.StaticProperty("NODE_ID_TO_NODE_NAME", &CommonTool::NODE_ID_TO_NODE_NAME,
                        &CommonTool::SetNODE_ID_TO_NODE_NAME,
                        engine::Says("attach-point names by node id (1 to 16)"));
    type.Static("GetGroundHeightSafe", &CommonTool::GetGroundHeightSafe,
                engine::Says("pos, sampleDistance",
                             "the ground height under pos, from the navigation mesh near the walkable "
                             "ground; 500 when none is found"));
    type.Static(
        "NavmeshRaycast", &CommonTool::NavmeshRaycast,
        engine::Says(
            "startPos, endPos, areas",
            "where a navigation-mesh ray from startPos to endPos over the areas mask is blocked, or endPos"));
    type.Static(
        "GetPredictMotion", &CommonTool::GetPredictMotion,
        engine::Says(
            "startX, startY, startZ, distance, angle",
            "where a move of distance along heading angle from the start would stop, as predictX, predictZ"));
    type.Static("CalculateMotionOnGround", &CommonTool::CalculateMotionOnGround,
                engine::Says("pos, moveAngle, moveSpeed, stepCount",
                             "this frame's displacement at heading moveAngle and moveSpeed, times stepCount; "
                             "pos plays no part"));
    type.Static("GetFrontPos", &CommonTool::GetFrontPos,
                engine::Says("fromPos, targetPos, frontDis",
                             "the point frontDis short of targetPos on the way from fromPos, or fromPos when "
                             "nearer than that"));
    type.Static("GetTerrainTag", &CommonTool::GetTerrainTag,
                engine::Says("go", "the tag of the walkable collider under the object, or \"\""));
    type.Static(
        "GetEntitySquereDistance", &CommonTool::GetEntitySquereDistance,
        engine::Says("entity1, entity2",
                     "squared distance between two entities; the largest number when either is missing"));
    type.Static(
        "AngleToVector", &CommonTool::AngleToVector,
        engine::Says("angleY", "the unit direction of heading angleY (degrees, 0 along +z, 90 along +x)"));
    type.Static("AngleToDirection", &CommonTool::AngleToDirection,
                engine::Says("angleY", "the same as AngleToVector"));
    type.Static("GetDirectionByAngle", &CommonTool::GetDirectionByAngle,
                engine::Says("angle", "the same as AngleToVector"));
    type.Static("DirectionToAngle", static_cast<float (*)(float, float)>(&CommonTool::DirectionToAngle),
                engine::Says("x, z", "the heading of (x, z) in degrees"));
    type.Static("DirectionToAngle", static_cast<float (*)(const Vector3&)>(&CommonTool::DirectionToAngle),
                engine::Says("direction", "the heading of a direction in degrees"));
    type.Static("AngleToRotation", &CommonTool::AngleToRotation,
                engine::Says("angleY", "the rotation that faces heading angleY, upright"));
    type.Static("InputToDirection", &CommonTool::InputToDirection,
                engine::Says("input", "joystick input turned by the main camera, flattened and normalised"));
    type.Static("InputToAngle", &CommonTool::InputToAngle,
                engine::Says("input, precision",
                             "the heading of InputToDirection in [0, 360), snapped down to a multiple of "
                             "precision when positive"));
    type.Static(
        "DirectionToInput", &CommonTool::DirectionToInput,
        engine::Says("direction",
                     "a world direction in the main camera's terms, as joystick input (not normalised)"));
    type.Static("FindChildNode",
                static_cast<engine::Transform* (*)(engine::Transform*, int)>(&CommonTool::FindChildNode),
                engine::Says("parent, nodeID",
                             "an attach point by node id, or a node by name: a direct child or path first, "
                             "then each subtree; nil when none"));
    type.Static(
        "FindChildNode",
        static_cast<engine::Transform* (*)(engine::Transform*, std::string_view)>(&CommonTool::FindChildNode),
        engine::Says("parent, nodeID",
                     "an attach point by node id, or a node by name: a direct child or path first, then each "
                     "subtree; nil when none"));
    type.Static("InstantiateSceneObject", &CommonTool::InstantiateSceneObject,
                engine::Says("source, parent, deleteDelay, attachParent",
                             "copies source, under parent when attachParent, destroyed after deleteDelay "
                             "seconds when positive"));
    type.Static("DetachFromParent", &CommonTool::DetachFromParent,
                engine::Says("go", "takes the object's node out of its parent; a missing object is ignored"));
    type.Static("SetParent", &CommonTool::SetParent,
                engine::Says("source, parent", "puts source under parent at local zero, unrotated"));
    type.Static("SetParentAndSaveLocal", &CommonTool::SetParentAndSaveLocal,
                engine::Says("transform, parent",
                             "re-parents the node and keeps its local position, rotation and scale"));
    type.Static("SetParentAndResetLocal", &CommonTool::SetParentAndResetLocal,
                engine::Says("transform, parent", "re-parents the node at local zero, unrotated, scale one"));
    type.Static("SetLayerByTransform",
                static_cast<void (*)(engine::Transform*, std::string_view)>(&CommonTool::SetLayerByTransform),
                engine::Says("transform, name",
                             "puts the node and everything below it on the layer (by number or name)"));
    type.Static("SetLayerByTransform",
                static_cast<void (*)(engine::Transform*, int)>(&CommonTool::SetLayerByTransform),
                engine::Says("transform, name",
                             "puts the node and everything below it on the layer (by number or name)"));
    type.Static("ChangeLayer", &CommonTool::ChangeLayer,
                engine::Says("transform, srcLayer, layer",
                             "moves the nodes of the subtree that are on srcLayer to layer"));
    type.Static("SetTransformLayerOnly", &CommonTool::SetTransformLayerOnly,
                engine::Says("transform, layer", "puts the node alone on the layer"));
    type.Static("GetUILocalPosition", &CommonTool::GetUILocalPosition,
                engine::Says("worldPos, worldCamera, uiCamera, trans",
                             "where a world point seen by worldCamera lies in trans's parent's UI plane"));
    type.Static("GetPosition", &CommonTool::GetPosition,
                engine::Says("transform", "the node's world position as three numbers"));
    type.Static("GetForward", &CommonTool::GetForward,
                engine::Says("transform", "the node's forward axis as three numbers"));
    type.Static("SetPosition", &CommonTool::SetPosition,
                engine::Says("transform, x, y, z", "sets the node's world position"));
    type.Static("SetLocalPosition", &CommonTool::SetLocalPosition,
                engine::Says("transform, x, y, z", "sets the node's local position"));
    type.Static("SetLocalScale", &CommonTool::SetLocalScale,
                engine::Says("transform, x, y, z", "sets the node's local scale"));
    type.Static("SetAngle", &CommonTool::SetAngle,
                engine::Says("transform, angle", "turns the node to heading angle, upright"));
    type.Static("LookAt", &CommonTool::LookAt,
                engine::Says("tr, pos",
                             "turns the node about the vertical to face pos; a point straight above or below "
                             "changes nothing"));
    type.Static(
        "AddRigidBodyForTrigger", &CommonTool::AddRigidBodyForTrigger,
        engine::Says("go", "gives the object a kinematic rigid body, so that its triggers report contacts"));
    type.Static("PlayAnimation", &CommonTool::PlayAnimation,
                engine::Says("go, animName, normalizedTransitionDuration, layer, normalizedTimeOffset",
                             "cross-fades the object's animator to the named state; a missing name is logged "
                             "and plays nothing"));
    type.Static("PlayAnimatioInChildrens", &CommonTool::PlayAnimatioInChildrens,
                engine::Says("go, animName, normalizedTransitionDuration, layer, normalizedTimeOffset",
                             "the same for every active animator in the object's subtree"));
    type.Static("PlayAnimationNcf", &CommonTool::PlayAnimationNcf,
                engine::Says("go, animName", "plays the named state at once, without cross-fade"));
    type.Static(
        "ChangeGoColor", &CommonTool::ChangeGoColor,
        engine::Says(
            "go, r, g, b",
            "tints the character materials of the object's skinned meshes through their property blocks"));
  }
};

}  // namespace ormo::core
