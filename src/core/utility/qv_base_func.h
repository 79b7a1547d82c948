// The house utility library's general operations: time and name formatting, heading conversions and the
// matrix builders, which are pure functions of their arguments for any thread; and small scene-tree chores,
// which belong to the main thread like the scene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/math.h"

namespace ormo::engine {
class Collider;
class Material;
class RectTransform;
class SceneObject;
class Texture;
class Transform;
}  // namespace ormo::engine

namespace ormo::core {

// A wall-clock date and time, without a zone of its own.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const DateTime&) const = default;
};

class QvBaseFunc {
 public:
  // One batch of static combining: the objects whose meshes join it, in discovery order, the node they are
  // joined under, and the material they all end up sharing.
  struct COMBINE_GROUP {
    std::vector<engine::SceneObject*> listGO;
    engine::SceneObject* kSubRoot = nullptr;
    engine::Material* kShareMat = nullptr;
  };

  // "h:m:s" without leading zeros; 0 or less gives "0:0:0".
  static std::string ConvertSecondsToString(int iSeconds);
  // The server's clock: seconds since 1970 in UTC, read as wall-clock time at UTC+8.
  static DateTime ConvertFromUnixTimestamp(std::uint32_t uiTimestamp);
  // The name with every " (Instance)" removed.
  static std::string GetOrgMaterialName(std::string_view realName);

  // Heading in degrees of a direction in the ground plane: +x is 0, +z 90, -z 270.
  static float Vector3ToAngle(const Vector3& vec3Face);
  // (cos, 0, sin) of the heading.
  static Vector3 AngleToVecter3(float fAngle);

  // The names from the root down to the node, joined by "/"; "(Clone)" can be dropped from the root's name.
  // Empty for a null node.
  static std::string GetFullObjectName(engine::Transform* trsK, bool bRemoveRootCloneString);
  // Sets the object's own active flag when it differs; null is ignored.
  static void SetActiveForSceneObject(engine::SceneObject* goK, bool bActive);
  // Appends, in walk order, each node that holds a component that is gone; nothing for a null root or list.
  static void FindNothingSelectedNode(engine::Transform* trsRoot, std::vector<engine::Transform*>* listTRS);
  // Every object of the tree, the root included, gets the layer when the condition is empty or holds.
  using ON_SCENE_OBJECT_CONDITION = std::function<bool(engine::SceneObject* kGO)>;
  static void SetAllLayer(engine::SceneObject* kRootGO, int iLayer,
                          const ON_SCENE_OBJECT_CONDITION& fnCondition);

  // Focuses the object's button, input field or toggle, the first that it has; an object with none of
  // them becomes the event system's selection itself. Null is ignored.
  static void SetUIFocus(engine::SceneObject* goK);
  // Whether the point lies in the rectangle's world-space bounds, borders included; false for null.
  static bool IsPointInWindow(const Vector2& vec2Pos, engine::RectTransform* kRTF);
  // Whether a held mouse button or a touch that has just begun is over a UI element.
  static bool IsHoldInUI();
  // Half the extents and the centre of a box, sphere or capsule collider, scaled by its object's world scale
  // unless ignoreScale; zeros for other kinds. A capsule counts its height along y whatever its axis.
  static void GetColliderExtendAndCenter(engine::Collider* kCld, Vector3& vec3Center, Vector3& vec3Ext,
                                         bool ignoreScale);
  // The midpoint of the bounds (integer division for integers).
  static int Range(int min, int max) { return (min + max) / 2; }
  static float Range(float minValue, float maxValue) { return (minValue + maxValue) * 0.5f; }

  // Every renderer of the tree, inactive ones included, gets the named shader on its own material copies
  // whose shader is strOldShaderName (any, when empty). A shader that cannot be found is a warning.
  static void ReplaceShader(engine::SceneObject* kRootGO, std::string_view strOldShaderName,
                            std::string_view strNewShaderName);
  // Own material copies whose shader name holds "AlphaCutOff" get the shader named with "Transparent" in
  // its place, where one exists. Nothing for a null root.
  static void ReplaceAllAlphaCutOffShader(engine::SceneObject* kRootGO);
  // Mesh renderers of the tree share one material where theirs are equal by shader and name (and shadow
  // tag); the surplus copies are destroyed.
  static void MegerMaterial(engine::SceneObject* kRootGO);
  // Groups the tree's meshes by material (below each node tagged strOptNodeTagName, or the whole tree when
  // empty) and joins each group under its sub-root; see the engine's static batching.
  static void StaticCombineMesh(engine::SceneObject* kRootGO, std::string_view strOptNodeTagName);
  // The name a material's shader goes by, or "" for none.
  static std::string ShaderNameOf(const engine::Material& material);

  // Immediate drawing while a camera renders (see engine::ImmediateDraw). DrawTexture draws the part rcTex
  // (in texture coordinates) of the texture, tinted, into rcDest (in pixels of the camera's rectangle) with
  // pass 0 of the material, whose "_MainTex" it sets; wireframe mode stays as it leaves it. DrawLine draws
  // one line with the matrices and material in force. A null texture or material raises.
  static void DrawTexture(engine::Texture* kTex, const Rect& rcTex, const Color& kTintColor,
                          engine::Material* kMat, const Rect& rcDest, bool bWireframe);
  static void DrawLine(const Vector3& vec3Begin, const Vector3& vec3End, const Color& kTintColor);

  // View matrices for row vectors (p × M), left- and right-handed.
  static Matrix4x4 MatrixLookAtLH(const Vector3& vec3Eye, const Vector3& vec3LookAt, const Vector3& vec3Up);
  static Matrix4x4 MatrixLookAtRH(const Vector3& vec3Eye, const Vector3& vec3LookAt, const Vector3& vec3Up);
  static Matrix4x4 MatrixOrthoLH(float fWidth, float fHeight, float fNear, float fFar);
  static Matrix4x4 MatrixOrthoRH(float fWidth, float fHeight, float fNear, float fFar);
  // fFov is the vertical field of view in degrees, fAspect width / height.
  static Matrix4x4 MatrixPerspectiveFovLH(float fFov, float fAspect, float fNear, float fFar);
  static Matrix4x4 MatrixPerspectiveFovRH(float fFov, float fAspect, float fNear, float fFar);
  // Hue shift h in degrees, saturation and brightness factors s and v, in YIQ space. Element (r, c) is the
  // weight of input channel r in output channel c; the fourth row and column are zero.
  static Matrix4x4 GenerateYIQColorMatrix(float h, float s, float v);
};

}  // namespace ormo::core
