// PublicFunction: the flat library of static operations that the game's scripts call where a native call is
// cheaper or simpler than the same work in Lua. Scene-tree and transform access by plain numbers, ground and
// navigation queries with fixed ray origins and lengths, pointer hit tests, looks and sorting, UI rectangles
// by plain numbers, time, hashes, ciphers and Base64, device facts, and web loads.
//
// Operations tolerate a missing (nil) object: setters then do nothing and getters answer zeros or their
// stated defaults. A destroyed object is not missing: passing one raises, as everywhere in the binding, and
// IsEngineObjectNull tells the two apart. Nothing here keeps state between calls besides MAP_MASK, which is
// made on first use. The members are spread over files by topic (public_function_*.cpp).
//
// Main thread only; the web loads run as routines on the app object and answer on the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/math.h"
#include "engine/object/object_arg.h"

namespace ormo::engine {
class Camera;
class Canvas;
class Component;
class Dropdown;
class UIRaycaster;
class Material;
class NavMeshAgent;
class Object;
struct RaycastHit;
class PhysicsRaycaster;
class Animator;
class RawImage;
class RectTransform;
class SceneObject;
class Shader;
class Sprite;
class Text;
class Texture;
class Transform;
}  // namespace ormo::engine

namespace ormo::entity {
class AnimatorBehaviour;
class EntityBehavior;
}  // namespace ormo::entity

namespace ormo::script {

class PublicFunction {
 public:
  using TextCallback = engine::Callback<void(std::optional<std::string>)>;
  using TextureCallback = engine::Callback<void(engine::Texture*)>;
  using PingCallback = engine::Callback<void(int)>;
  using ClickAction = engine::Callback<void()>;

  // --- scene tree and transforms (public_function_scene.cpp) ---
  // A missing or destroyed object is tolerated: setters do nothing, getters answer 0 or null.
  // Whether scripts see a class of that name ("Engine." may be left out for the engine's classes) with an
  // instance method or a static of that name.
  static bool IsExistFunction(std::string_view scriptName, std::string_view functionName);
  static engine::Transform* FindChildNode(engine::ObjectArg<engine::Transform> parent,
                                          std::string_view childName);
  static void SetLayerByName(engine::ObjectArg<engine::Transform> transform, std::string_view name);
  static void SetLayerByNumber(engine::ObjectArg<engine::Transform> transform, int layer);
  static void SetObjPos(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z);
  static void SetObjLocalPos(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z);
  static void SetObjLocalScale(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z);
  static void GetObjPos(engine::ObjectArg<engine::SceneObject> go, float& x, float& y, float& z);
  static void GetObjLocalPos(engine::ObjectArg<engine::SceneObject> go, float& x, float& y, float& z);
  static float GetObjLocalPosX(engine::ObjectArg<engine::SceneObject> go);
  static float GetObjLocalPosY(engine::ObjectArg<engine::SceneObject> go);
  static void SetObjRot(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z);
  static void SetObjRotSelf(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z);
  // Start size, speed and rotation of every particle system below, and the local scale of its node. Calls
  // compound: an effect scaled twice by 2 is four times its size.
  static void ScaleParticleSystem(engine::ObjectArg<engine::SceneObject> gameObj, float scale);
  static void SetGoRendererEnable(engine::ObjectArg<engine::SceneObject> go, bool isEnable);
  static void ReplayParticleEffect(engine::ObjectArg<engine::SceneObject> go);
  static void SetActive(engine::ObjectArg<engine::SceneObject> go, bool active);
  static void SetEnabled(engine::ObjectArg<engine::Component> component, bool enable);
  // Scene objects and data assets are destroyed; other assets are unloaded.
  static void UnloadAsset(engine::ObjectArg<> arg);
  static std::string GetActiveSceneName();
  static void OnPreCull() {}
  static void OnPostRender() {}

  // --- physics, ground and navigation (public_function_physics.cpp) ---
  static constexpr float kGroundRayHeight = 500;
  static constexpr float kGroundRayLength = 1000;
  static constexpr float kMaskedRayLength = 1000;
  static constexpr float kNavRayHeight = 200;
  static constexpr float kNavRayLength = 300;
  static constexpr float kNavBoxHalfExtent = 0.75f;
  static constexpr float kNavHeightSampleDistance = 500;
  static constexpr float kNoGroundHeight = -1;
  static constexpr float kStraightMoveSlack = 0.01f;  // squared distance from the destination

  // CommonTool's walkable mask as it was first read, for the ground queries below: scripts that change
  // CommonTool.MAP_MASK leave it as it is.
  static int MAP_MASK();
  static engine::RaycastHit Raycast(const Ray& ray);
  // layerMasks names the layers to leave out.
  static engine::RaycastHit RaycastLayerMask(const Ray& ray, int layerMasks);
  // The walkable ground under (x, z); y is -1 when there is none.
  static Vector3 GetHitGroundPoint(float x, float z);
  static void SetAutoSimulation(bool automatic);
  // 500 when neither the ground nor the navigation mesh gives a height.
  static float GetNavHeight(float x, float z);
  // The ground under the position, found by a ray and then by a box swept down; y 200 and false when
  // neither meets it. The position's own y plays no part.
  static Vector3 GetNavPos(const Vector3& position, bool& isCanArrive);
  static Vector3 GetStraightMovePos(const Vector3& fromPos, const Vector3& pos);
  static Vector3 GetFrontPos(const Vector3& fromPos, const Vector3& targetPos, float frontDis);
  // A complete path over every area but those that the names in filter stand for.
  static bool IsNavmeshHasPath(float srcX, float srcY, float srcZ, float destX, float destY, float destZ,
                               const std::vector<std::string>& filter);
  static bool CanStraightMove(float srcX, float srcY, float srcZ, float destX, float destY, float destZ);
  // Whether the agent has any complete path to the point (not only a straight one); a y of exactly 0 is
  // replaced by the ground's height there. A disabled agent is enabled for the test and disabled again.
  static bool CanMoveDirectly(engine::NavMeshAgent* agent, float x, float y, float z);
  // Switches the scene's lighting set, when the scene has an enabled lighting-set switcher
  // (public_function_entity.cpp).
  static void SetSceneLightMapActiveIndex(int index);

  // --- pointer and UI hit tests (public_function_pointer.cpp) ---
  static bool CheckGuiRaycastObjects();
  static engine::SceneObject* CheckGuiRaycastObjectsInCanvas(engine::Canvas* canvas);
  static engine::SceneObject* CheckGuiRaycastObjectsWith(engine::UIRaycaster* raycastInCanvas);
  static engine::SceneObject* CheckGui3DRaycastObjectsList();
  static engine::SceneObject* CheckGui3DRaycastObjectsWith(engine::PhysicsRaycaster* raycastInCanvas);
  // pos plays no part: the test is on the object that the pointer event system has selected.
  static bool IsPointerInTransform(const Vector3& pos, engine::Transform* transform);
  static bool IsPointerInTransform2D(const Vector2& pos, engine::Transform* transform);
  // Whether the mouse position lies on the rectangle of an active CheckPointerFlag below transform (itself
  // included), seen through uiCamera.
  static bool IsPointerInRectTransform(engine::Transform* transform, engine::Camera* uiCamera);
  static Vector2 ScreenPointToLocal(engine::RectTransform* rect, const Vector2& screenPoint,
                                    engine::Camera* uiCamera);
  static Vector3 GetScreenPoint(const Vector3& pos, engine::Camera* worldCamera);
  // Whether the object the pointer event system has selected carries an input field.
  static bool IsFocusOnInputText();

  // --- values and device state (public_function_values.cpp) ---
  // Arguments are taken modulo 2^32, so 0xFF000080 and -16777088 are the same colour.
  static Color HexColor(double hex);
  static int And(double a, double b);
  static int Or(double a, double b);
  static int Xor(double a, double b);
  // 0 none, 1 carrier data, 2 local network.
  static int GetNetwork();
  static bool NetAvailable() { return GetNetwork() != 0; }
  static bool IsWifi() { return GetNetwork() == 2; }
  static bool Is4G() { return GetNetwork() == 1; }
  static float GetBetteryLevel();

  // --- looks, sprites, textures, cameras and sorting (public_function_looks.cpp) ---
  static void SetImageGray(engine::SceneObject* obj, engine::Material* material);
  static void SetTextGray(engine::SceneObject* obj, engine::Material* material);
  static void SetObjectGray(engine::SceneObject* obj, engine::Material* material);
  static bool CheckSpriteSetNative(engine::SceneObject* go, engine::Sprite* sp);
  static bool CheckTextureSetNative(engine::SceneObject* go, engine::Texture* tex);
  static void SetSpriteWithRes(engine::SceneObject* go, engine::Sprite* sprite, bool isSetNativeSize);
  static void SetTextureWithRes(engine::SceneObject* go, engine::Texture* texture, bool isSetNativeSize);
  // --- images by path through the counted loaders (public_function_loaders.cpp) ---
  // Adds an atlas image loader to go when it has none and shows the path in it.
  static void SetSprite(engine::SceneObject* go, std::optional<std::string> path, bool isSetNativeSize);
  // The same for a raw image, which go must have.
  static void SetTexture(engine::SceneObject* go, std::optional<std::string> path, bool isSetNativeSize);
  // Shows the path through the template loader go carries; nothing when it carries none.
  static void SetTemplateSprite(engine::SceneObject* go, std::optional<std::string> path,
                                bool isSetNativeSize);
  static void SetTemplateTexture(engine::SceneObject* go, std::optional<std::string> path,
                                 bool isSetNativeSize);
  static void SetCameraLayer(engine::Camera* camera, std::string_view layerName, bool enableLayer);
  static bool IsCameraLayerEnable(engine::Camera* camera, std::string_view layerName);
  // True only for nil: a destroyed object is still a reference.
  static bool IsNull(engine::ObjectArg<> obj);
  // True for nil and for a destroyed object.
  static bool IsEngineObjectNull(engine::ObjectArg<> obj);
  // The game's shader of that name, else the engine's.
  static engine::Shader* FindShader(const std::string& shaderName);
  // The texture offset of "_Mask" in the renderer's own material, on parentTransform or, when childName is
  // not empty, on its descendant of that name.
  static void SetShaderMaskProperty(engine::Transform* parentTransform, std::string_view childName,
                                    const Vector2& value);
  // With isUI, sorting orders below layChange are raised by it; without, orders above it are lowered by it.
  // Orders equal to layChange stay, so the two calls are not each other's inverse.
  static void SetEffectOrderLayer(engine::SceneObject* effect, bool isUI, int layChange);

  // --- click actions, the word filter and drop-downs (public_function_clicks.cpp) ---
  // Each acts on the object's ButtonClickEffect and does nothing without one.
  static void SetBtnClickListener(engine::SceneObject* go, ClickAction action);
  static void AddBtnClickListener(engine::SceneObject* go, ClickAction action);
  // Removes one occurrence of the same function.
  static void RemoveBtnClickListener(engine::SceneObject* go, ClickAction action);
  static void RemoveBtnClickListeners(engine::SceneObject* go);
  static void SetButtonEnabled(engine::SceneObject* go, bool bIsEnable);
  // Every sensitive word of the filter turned into "*"; mask plays no part.
  static std::string FilterString(const std::string& str, const engine::MessageValue& mask);
  // Adds the words of the text, one a line, to the filter over the next frames.
  static void LoadFilterString(const std::string& str);
  // One option per text, with the image of the same index when there is one.
  static void SetDropdownOptionData(engine::Dropdown* dropdown, const std::vector<std::string>& options,
                                    const std::vector<engine::Sprite*>& images);

  // --- text (public_function_text.cpp) ---
  static constexpr const char* kAllWordsPath = "Filter/AllWords.txt";
  static constexpr float kAllWordsTextLife = 0.2f;  // seconds the text lives once it shows every word
  // Shows every word the game uses once, so that the font holds their glyphs.
  static void LoadAllFontAndSetText(engine::Text* tempText);
  // Cuts the text to what the rectangle shows, ending in "…"; whole characters only.
  static void SetTextWithEllipsis(engine::Text* textComponent, const std::string& value);

  // --- UI rectangles and colours (public_function_ui.cpp) ---
  static void SetSizeDelta(engine::RectTransform* rect, float width, float height);
  static void SetObjUIPos(engine::SceneObject* go, float x, float y);
  static void SetObjUIPosX(engine::SceneObject* go, float x);
  static void SetObjUIPosY(engine::SceneObject* go, float y);
  static void GetObjUIPos(engine::SceneObject* go, float& x, float& y);
  static void SetObjUISize(engine::SceneObject* go, float width, float height);
  static void GetObjUISize(engine::SceneObject* go, float& width, float& height);
  static void SetObjUIPivot(engine::SceneObject* go, float x, float y);
  // 0.5, 0.5 without a rectangle.
  static void GetObjUIPivot(engine::SceneObject* go, float& x, float& y);
  static void SetObjUIOffsetMin(engine::SceneObject* go, float x, float y);
  static void SetObjUIOffsetMax(engine::SceneObject* go, float x, float y);
  static void SetObjUIAnchorMin(engine::SceneObject* go, float x, float y);
  static void SetObjUIAnchorMax(engine::SceneObject* go, float x, float y);
  static void SetObjUIColor(engine::SceneObject* go, float r, float g, float b, float a);
  static void GetObjUIColor(engine::SceneObject* go, float& r, float& g, float& b, float& a);
  static Vector3 WorldPos2UIPos(const Vector3& worldPos, engine::RectTransform* rt, engine::Camera* worldCam,
                                engine::Camera* uiCam);

  // --- time, hashing, encodings and ciphers (public_function_encodings.cpp) ---
  // Ticks (100 ns) from 0001-01-01 to 1970-01-01.
  static constexpr double kTick1970 = 621355968000000000.0;
  static double TICK1970() { return kTick1970; }
  // Milliseconds since 1970-01-01 00:00 UTC, with fractions.
  static double GetTime();
  static std::string MD5(std::string_view source);
  static std::string MD5File(std::string_view file);
  // AES-CBC with PKCS7, the IV taken from the key's first 16 characters, in hexadecimal. Nothing for an
  // empty text; a key that is not 16, 24 or 32 bytes raises.
  static std::optional<std::string> AESEncrypt(std::optional<std::string> str, std::string_view key);
  // Nothing, with a log line, for anything that does not decrypt.
  static std::optional<std::string> AESDecrypt(std::optional<std::string> str, std::string_view key);
  // AES-CBC (the names are old) with Base64 on the cipher side; a bad IV, Base64 or padding raises.
  static std::string AESEncodeECB(std::string_view key, std::string_view data, std::string_view iv);
  static std::string AESDecodeECB(std::string_view key, std::string_view data, std::string_view iv);
  // Triple-DES ECB with Base64 on the cipher side; "" on any failure.
  static std::string Des3EncodeECB(std::string_view key, std::string_view data);
  static std::string Des3DecodeECB(std::string_view key, std::string_view data);
  // Triple-DES ECB on bytes; nothing after a cryptographic failure. The decoder answers dataLen bytes, the
  // plain text followed by zeros, and raises when dataLen lies outside the data.
  static std::optional<std::vector<uint8_t>> Des3EncodeECB2(const std::vector<uint8_t>& key,
                                                            const std::vector<uint8_t>& data);
  static std::optional<std::vector<uint8_t>> Des3DecodeECB2(const std::vector<uint8_t>& key,
                                                            const std::vector<uint8_t>& data, int dataLen);
  static std::string Base64Encode(std::string_view str);
  // The bytes as they were, whatever they hold; a text that is not Base64 raises.
  static std::string Base64Decode(std::string_view str);

  // --- network and device facts, crash reports (public_function_device.cpp) ---
  // The last unicast address of that family (0 IPv4, 1 IPv6) over every interface; "" when there is none,
  // nothing for IPv6 on a system without it.
  static std::optional<std::string> GetIPAddress(int Addfam);
  static std::string GetOfflinePort(std::string_view, std::string_view, std::string_view) { return ""; }
  // Full paths of the files that match the pattern ("*" and "?") in the folder and below.
  static std::vector<std::string> GetAllDic(std::string_view directoryPath, std::string_view searchPattern);
  static std::vector<std::string> GetLuaNeedReloadModule(double, const std::vector<std::string>&) {
    return {};
  }
  static void SetCrashReportUserId(std::string_view userId);
  static void SetCrashReportScene(int scene);
  // Calls back once with the round trip in milliseconds, -1 without a reply or a network.
  static void Ping(std::string ip, PingCallback callback, int timeout);

  // --- captures (public_function_capture.cpp) ---
  static constexpr const char* kScreenshotFolder = "ScreenShot";
  static constexpr const char* kSavedColor = "#ff00ffff";
  static void CaptureScreen(std::string path);
  // Renders the camera once into a target of rect's size and reads rect from it (what falls outside the
  // target stays black) into a new texture, which the script owns; the picture is also written as a PNG,
  // by default beside CaptureScreen's.
  static engine::Texture* CaptureCamera(engine::Camera* camera, const Rect& rect, std::string path);

  // --- entities (public_function_entity.cpp) ---
  // The entity's animator, and the state hook on it; each nil when missing.
  static engine::Animator* GetAnimatorBehaviour(entity::EntityBehavior* entity,
                                                entity::AnimatorBehaviour*& behaviour);

  // --- web loads (public_function_web.cpp) ---
  // Shows the picture at url on the raw image; disables the raw image when the fetch fails or brings no
  // picture. Nothing for a missing raw image or an empty url.
  static void LoadTextureFromWWW(engine::RawImage* text, std::string url);
  // Calls back with a new texture of the picture, or with nil.
  static void LoadTextureFromWWWAsync(std::string url, TextureCallback callback, int width, int height);
  // Calls back with the body, or with nil.
  static void LoadTextFormWeb(std::string url, TextCallback callback);

  static void Describe(auto& type) {
    using P = PublicFunction;
    type.Named("PublicFunction");
    type.StaticProperty("MAP_MASK", &P::MAP_MASK,
                        engine::Says("the layer mask of \"Walkable\" alone, which the ground queries use"));
    type.StaticProperty("TICK1970", &P::TICK1970, engine::Says("the tick count of 1970-01-01 00:00:00 UTC"));

    type.Static(
        "IsExistFunction", &P::IsExistFunction,
        engine::Says(
            "scriptName, functionName",
            "true when scripts see a class of that name with that member (\"Engine.\" may be left out)"));
    type.Static("FindChildNode", &P::FindChildNode,
                engine::Says("parent, childName",
                             "a node below parent by name or \"/\" path, inactive ones too; nil when none"));
    type.Static("SetLayerByTransform", &P::SetLayerByName,
                engine::Says("transform, name",
                             "puts the node and everything below it on the layer (by number or name)"));
    type.Static("SetLayerByTransform", &P::SetLayerByNumber,
                engine::Says("transform, layer",
                             "puts the node and everything below it on the layer (by number or name)"));
    type.Static("SetObjPos", &P::SetObjPos, engine::Says("go, x, y, z", "sets the object's world position"));
    type.Static("SetObjLocalPos", &P::SetObjLocalPos,
                engine::Says("go, x, y, z", "sets the object's local position"));
    type.Static("SetObjLocalScale", &P::SetObjLocalScale,
                engine::Says("go, x, y, z", "sets the object's local scale"));
    type.Static("GetObjPos", &P::GetObjPos,
                engine::Says("go", "the object's world position as three numbers"));
    type.Static("GetObjLocalPos", &P::GetObjLocalPos,
                engine::Says("go", "the object's local position as three numbers"));
    type.Static("GetObjLocalPosX", &P::GetObjLocalPosX, engine::Says("go", "the object's local x"));
    type.Static("GetObjLocalPosY", &P::GetObjLocalPosY, engine::Says("go", "the object's local y"));
    type.Static("SetObjRot", &P::SetObjRot,
                engine::Says("go, x, y, z", "sets the object's world rotation from Euler angles in degrees"));
    type.Static("SetObjRotSelf", &P::SetObjRotSelf,
                engine::Says("go, x, y, z", "turns the object by Euler angles about its own axes"));
    type.Static("ScaleParticleSystem", &P::ScaleParticleSystem,
                engine::Says("gameObj, scale",
                             "scales every particle system below the object (size, speed, rotation) and its "
                             "node; calls compound"));
    type.Static("SetGoRendererEnable", &P::SetGoRendererEnable,
                engine::Says("go, isEnable", "switches every renderer below the object, inactive ones too"));
    type.Static("ReplayParticleEffect", &P::ReplayParticleEffect,
                engine::Says("go", "restarts every active particle system below the object"));
    type.Static("SetActive", &P::SetActive,
                engine::Says("go, active", "activates or deactivates the object when its own flag differs"));
    type.Static("SetEnabled", &P::SetEnabled,
                engine::Says("component, enable", "enables or disables the component when its flag differs"));
    type.Static(
        "UnloadAsset", &P::UnloadAsset,
        engine::Says("obj",
                     "destroys a scene object or data asset, unloads any other asset; nil does nothing"));
    type.Static("GetActiveSceneName", &P::GetActiveSceneName,
                engine::Says("", "the name of the active scene"));
    type.Static("OnPreCull", &P::OnPreCull, engine::Says("", "does nothing"));
    type.Static("OnPostRender", &P::OnPostRender, engine::Says("", "does nothing"));

    type.Static("Raycast", &P::Raycast,
                engine::Says("ray",
                             "the hit record of an endless ray against the default layers; a miss gives a "
                             "record whose collider is nil"));
    type.Static("RaycastLayerMask", &P::RaycastLayerMask,
                engine::Says("ray, layerMasks",
                             "the hit record of a ray of length 1000 against every layer not in layerMasks"));
    type.Static("GetHitGroundPoint", &P::GetHitGroundPoint,
                engine::Says("x, z", "the walkable ground under (x, z); y is -1 when there is none"));
    type.Static("SetAutoSimulation", &P::SetAutoSimulation,
                engine::Says("automatic", "switches automatic physics stepping"));
    type.Static(
        "GetNavHeight", &P::GetNavHeight,
        engine::Says(
            "x, z",
            "the ground height at (x, z); 500 when neither the ground nor the navigation mesh gives one"));
    type.Static("GetNavPos", &P::GetNavPos,
                engine::Says("position",
                             "the ground under the position and whether it can be reached; y 200 and false "
                             "when none is found"));
    type.Static("GetStraightMovePos", &P::GetStraightMovePos,
                engine::Says("fromPos, pos",
                             "pos when a straight walk from fromPos reaches it, else where it is blocked"));
    type.Static("GetFrontPos", &P::GetFrontPos,
                engine::Says("fromPos, targetPos, frontDis",
                             "the point frontDis short of targetPos on the way from fromPos"));
    type.Static(
        "IsNavmeshHasPath", &P::IsNavmeshHasPath,
        engine::Says("srcX, srcY, srcZ, destX, destY, destZ, filter",
                     "true when a complete path joins the points over every area but those named in filter"));
    type.Static("CanStraightMove", &P::CanStraightMove,
                engine::Says("srcX, srcY, srcZ, destX, destY, destZ",
                             "true when a straight walk reaches the destination, or stops within 0.1 of it"));
    type.Static(
        "CanMoveDirectly", &P::CanMoveDirectly,
        engine::Says(
            "agent, x, y, z",
            "true when the agent has a complete path to the point; y 0 means the ground's height there"));
    type.Static(
        "SetSceneLightMapActiveIndex", &P::SetSceneLightMapActiveIndex,
        engine::Says("index", "switches the scene's lighting set, when the scene has a lightmap switcher"));

    type.Static("CheckGuiRaycastObjects", &P::CheckGuiRaycastObjects,
                engine::Says("", "true when a touch has just begun over a UI object"));
    type.Static(
        "CheckGuiRaycastObjectsList", &P::CheckGuiRaycastObjectsInCanvas,
        engine::Says("canvas",
                     "the UI object under the mouse, cast from the canvas's raycaster; nil when none"));
    type.Static(
        "CheckGuiRaycastObjectsList", &P::CheckGuiRaycastObjectsWith,
        engine::Says("raycastInCanvas",
                     "the UI object under the mouse, cast from the canvas's raycaster; nil when none"));
    type.Static(
        "CheckGui3DRaycastObjectsList", &P::CheckGui3DRaycastObjectsList,
        engine::Says(
            "", "the object under the mouse, cast from the UI camera's physics raycaster; nil when none"));
    type.Static(
        "CheckGui3DRaycastObjectsList", &P::CheckGui3DRaycastObjectsWith,
        engine::Says(
            "raycastInCanvas",
            "the object under the mouse, cast from the UI camera's physics raycaster; nil when none"));
    type.Static(
        "IsPointerInTransform", &P::IsPointerInTransform,
        engine::Says(
            "pos, transform",
            "true when the UI object the pointer selected is transform or lies below it; pos plays no part"));
    type.Static(
        "IsPointerInTransform", &P::IsPointerInTransform2D,
        engine::Says(
            "pos, transform",
            "true when the UI object the pointer selected is transform or lies below it; pos plays no part"));
    type.Static(
        "IsPointerInRectTransform", &P::IsPointerInRectTransform,
        engine::Says(
            "transform, uiCamera",
            "true when the mouse lies on the rectangle of an active CheckPointerFlag below transform"));
    type.Static("ScreenPointToLocal", &P::ScreenPointToLocal,
                engine::Says("rect, screenPoint, uiCamera",
                             "the point in rect's plane under a screen point seen through uiCamera"));
    type.Static("GetScreenPoint", &P::GetScreenPoint,
                engine::Says("pos, worldCamera", "the screen position of a world position"));
    type.Static("IsFocusOnInputText", &P::IsFocusOnInputText,
                engine::Says("", "true when the UI object the pointer selected carries an input field"));

    type.Static("HexColor", &P::HexColor, engine::Says("hex", "the colour of 0xRRGGBBAA"));
    type.Static("And", &P::And, engine::Says("a, b", "bitwise and of two 32-bit integers"));
    type.Static("Or", &P::Or, engine::Says("a, b", "bitwise or of two 32-bit integers"));
    type.Static("Xor", &P::Xor, engine::Says("a, b", "bitwise exclusive or of two 32-bit integers"));
    type.StaticProperty("GetNetwork", &P::GetNetwork,
                        engine::Says("reachability: 0 none, 1 carrier data, 2 local network"));
    type.StaticProperty("NetAvailable", &P::NetAvailable, engine::Says("true when any network is reachable"));
    type.StaticProperty("IsWifi", &P::IsWifi, engine::Says("true on a local network"));
    type.StaticProperty("Is4G", &P::Is4G, engine::Says("true on carrier data"));
    type.Static("GetBetteryLevel", &P::GetBetteryLevel, engine::Says("", "battery charge from 0 to 1"));

    type.Static("SetImageGray", &P::SetImageGray,
                engine::Says("obj, material",
                             "gives every active graphic below the object the material (a grey one, say)"));
    type.Static("SetTextGray", &P::SetTextGray,
                engine::Says("obj, material", "gives every active text below the object the material"));
    type.Static(
        "SetObjectGray", &P::SetObjectGray,
        engine::Says("obj, material", "gives every active graphic and text below the object the material"));
    type.Static("CheckSpriteSetNative", &P::CheckSpriteSetNative,
                engine::Says("go, sp", "true when the object's rectangle differs in size from the sprite"));
    type.Static("CheckTextureSetNative", &P::CheckTextureSetNative,
                engine::Says("go, tex", "true when the object's rectangle differs in size from the texture"));
    type.Static("SetSpriteWithRes", &P::SetSpriteWithRes, engine::Defaults(false),
                engine::Says("go, sprite, isSetNativeSize",
                             "shows the sprite on the object's image, resized to it when isSetNativeSize"));
    type.Static(
        "SetTextureWithRes", &P::SetTextureWithRes, engine::Defaults(false),
        engine::Says("go, texture, isSetNativeSize",
                     "shows the texture on the object's raw image, resized to it when isSetNativeSize"));
    type.Static("SetSprite", &P::SetSprite, engine::Defaults(false),
                engine::Says("go, path, isSetNativeSize",
                             "shows the sprite at path through an atlas image loader, added when missing"));
    type.Static("SetTexture", &P::SetTexture, engine::Defaults(false),
                engine::Says("go, path, isSetNativeSize",
                             "shows the texture at path on the object's raw image through its loader"));
    type.Static(
        "SetTemplateSprite", &P::SetTemplateSprite, engine::Defaults(false),
        engine::Says("go, path, isSetNativeSize",
                     "shows the path through the object's template image loader; nothing without one"));
    type.Static(
        "SetTemplateTexture", &P::SetTemplateTexture, engine::Defaults(false),
        engine::Says("go, path, isSetNativeSize",
                     "shows the path through the object's template raw-image loader; nothing without one"));
    type.Static("SetCameraLayer", &P::SetCameraLayer,
                engine::Says("camera, layerName, enableLayer",
                             "adds the layer to the camera's culling mask or takes it out"));
    type.Static("IsCameraLayerEnable", &P::IsCameraLayerEnable,
                engine::Says("camera, layerName", "true when the camera draws the layer"));
    type.Static("IsNull", &P::IsNull,
                engine::Says("obj", "true only for nil: a destroyed object is still a reference"));
    type.Static("IsEngineObjectNull", &P::IsEngineObjectNull,
                engine::Says("obj", "true for nil and for a destroyed object"));
    type.Static(
        "SetEffectOrderLayer", &P::SetEffectOrderLayer,
        engine::Says("effect, isUI, layChange",
                     "raises (isUI) or lowers the sorting orders of the effect's renderers by layChange"));
    type.Static("FindShader", &P::FindShader,
                engine::Says("shaderName", "the game's shader of that name, else the engine's"));
    type.Static("SetShaderMaskProperty", &P::SetShaderMaskProperty,
                engine::Says(
                    "parentTransform, childName, value",
                    "sets the \"_Mask\" texture offset of the renderer on the node or its named descendant"));

    type.Static("SetBtnClickListener", &P::SetBtnClickListener,
                engine::Says("go, action", "makes action the one click action of the object's click effect"));
    type.Static("SetClickListener", &P::SetBtnClickListener,
                engine::Says("go, action", "makes action the one click action of the object's click effect"));
    type.Static("AddBtnClickListener", &P::AddBtnClickListener,
                engine::Says("go, action", "adds a click action to the object's click effect"));
    type.Static("RemoveBtnClickListener", &P::RemoveBtnClickListener,
                engine::Says("go, action", "removes one occurrence of the click action"));
    type.Static("RemoveBtnClickListeners", &P::RemoveBtnClickListeners,
                engine::Says("go", "removes every click action"));
    type.Static("SetButtonEnabled", &P::SetButtonEnabled,
                engine::Says("go, bIsEnable", "enables or greys out the object's button"));
    type.Static("FilterString", &P::FilterString, engine::Defaults(engine::MessageValue{}),
                engine::Says("str, mask",
                             "the text with every sensitive word turned into \"*\"; mask plays no part"));
    type.Static("LoadFilterString", &P::LoadFilterString,
                engine::Says("str", "adds the words of the text, one a line, to the word filter"));
    type.Static(
        "SetDropdownOptionData", &P::SetDropdownOptionData,
        engine::Says("dropdown, options, images",
                     "replaces the drop-down's options, one per text, with the image of the same index"));

    type.Static(
        "LoadAllFontAndSetText", &P::LoadAllFontAndSetText,
        engine::Says("tempText", "shows every word the game uses once, so that the font holds their glyphs"));
    type.Static("SetTextWithEllipsis", &P::SetTextWithEllipsis,
                engine::Says("textComponent, value", "shows as much of the text as fits, ending in \"…\""));

    type.Static("SetSizeDelta", &P::SetSizeDelta,
                engine::Says("rect, width, height", "sets the rectangle's size"));
    type.Static("SetObjUIPos", &P::SetObjUIPos,
                engine::Says("go, x, y", "sets the object's anchored position"));
    type.Static("SetObjUIPosX", &P::SetObjUIPosX, engine::Says("go, x", "sets the anchored x"));
    type.Static("SetObjUIPosY", &P::SetObjUIPosY, engine::Says("go, y", "sets the anchored y"));
    type.Static("GetObjUIPos", &P::GetObjUIPos, engine::Says("go", "the anchored position as x, y"));
    type.Static("SetObjUISize", &P::SetObjUISize,
                engine::Says("go, width, height", "sets the rectangle's size"));
    type.Static("GetObjUISize", &P::GetObjUISize,
                engine::Says("go", "the rectangle's laid-out width, height"));
    type.Static("SetObjUIPivot", &P::SetObjUIPivot, engine::Says("go, x, y", "sets the rectangle's pivot"));
    type.Static("GetObjUIPivot", &P::GetObjUIPivot,
                engine::Says("go", "the pivot as x, y; 0.5, 0.5 without a rectangle"));
    type.Static("SetObjUIOffsetMin", &P::SetObjUIOffsetMin,
                engine::Says("go, x, y", "sets the rectangle's lower-left offset"));
    type.Static("SetObjUIOffsetMax", &P::SetObjUIOffsetMax,
                engine::Says("go, x, y", "sets the rectangle's upper-right offset"));
    type.Static("SetObjUIAnchorMin", &P::SetObjUIAnchorMin,
                engine::Says("go, x, y", "sets the rectangle's lower-left anchor"));
    type.Static("SetObjUIAnchorMax", &P::SetObjUIAnchorMax,
                engine::Says("go, x, y", "sets the rectangle's upper-right anchor"));
    type.Static("SetObjUIColor", &P::SetObjUIColor,
                engine::Says("go, r, g, b, a", "sets the colour of the object's graphic"));
    type.Static("GetObjUIColor", &P::GetObjUIColor,
                engine::Says("go", "the graphic's colour as r, g, b, a; zeros without one"));
    type.Static("WorldPos2UIPos", &P::WorldPos2UIPos,
                engine::Says("worldPos, rt, worldCam, uiCam",
                             "where a world point seen by worldCam lies in rt's local UI space"));

    type.Static("GetTime", &P::GetTime,
                engine::Says("", "milliseconds since 1970-01-01 00:00 UTC, with fractions"));
    type.Static("MD5", &P::MD5,
                engine::Says("source", "the MD5 of the text as 32 lower-case hexadecimal digits"));
    type.Static("MD5File", &P::MD5File,
                engine::Says("file", "the MD5 of the file, or \"\" when it cannot be read"));
    type.Static("AESEncrypt", &P::AESEncrypt,
                engine::Says("str, key", "AES-CBC of the text with a 16, 24 or 32 byte key, in hexadecimal"));
    type.Static(
        "AESDecrypt", &P::AESDecrypt,
        engine::Says("str, key", "the text back from AESEncrypt, or nothing when it does not decrypt"));
    type.Static("AESEncodeECB", &P::AESEncodeECB,
                engine::Says("key, data, iv", "AES-CBC of the text with the key and IV, in Base64"));
    type.Static("AESDecodeECB", &P::AESDecodeECB,
                engine::Says("key, data, iv", "the text back from AESEncodeECB"));
    type.Static("Des3EncodeECB", &P::Des3EncodeECB,
                engine::Says("key, data", "triple-DES of the text, in Base64; \"\" on a failure"));
    type.Static("Des3DecodeECB", &P::Des3DecodeECB,
                engine::Says("key, data", "the text back from Des3EncodeECB; \"\" on a failure"));
    type.Static("Des3EncodeECB2", &P::Des3EncodeECB2, engine::Says("key, data", "triple-DES of bytes"));
    type.Static("Des3DecodeECB2", &P::Des3DecodeECB2,
                engine::Says("key, data, dataLen", "the first dataLen bytes back from Des3EncodeECB2"));
    type.Static("Base64Encode", &P::Base64Encode, engine::Says("str", "the text in Base64"));
    type.Static("Base64Decode", &P::Base64Decode, engine::Says("str", "the bytes of a Base64 text"));

    type.Static("GetIPAddress", &P::GetIPAddress,
                engine::Says("Addfam", "the device's address: 0 IPv4, 1 IPv6; \"\" when none"));
    type.Static("GetOfflinePort", &P::GetOfflinePort, engine::Says("host, port, addr", "always \"\""));
    type.Static(
        "GetAllDic", &P::GetAllDic,
        engine::Says("directoryPath, searchPattern",
                     "full paths of the files matching the pattern (\"*\", \"?\") in the folder and below"));
    type.Static("GetLuaNeedReloadModule", &P::GetLuaNeedReloadModule,
                engine::Says("lastReloadTs, checkFiles", "always an empty list"));
    type.Static("SetCrashReportUserId", &P::SetCrashReportUserId,
                engine::Says("userId", "names the player in crash reports"));
    type.Static("SetCrashReportScene", &P::SetCrashReportScene,
                engine::Says("scene", "tags crash reports with a scene number"));
    type.Static(
        "Ping", &P::Ping, engine::Defaults(1),
        engine::Says(
            "ip, callback, timeout",
            "pings ip: callback(milliseconds), -1 without a reply within timeout seconds or a network"));

    type.Static(
        "CaptureScreen", &P::CaptureScreen, engine::Defaults(std::string()),
        engine::Says("path",
                     "writes a screenshot as PNG, by default into ScreenShot/ beside the data folder"));
    type.Static(
        "CaptureCamera", &P::CaptureCamera, engine::Defaults(std::string()),
        engine::Says("camera, rect, path",
                     "draws the camera once, gives rect of it as a new texture and writes it as PNG"));
    type.Static(
        "GetAnimatorBehaviour", &P::GetAnimatorBehaviour,
        engine::Says("entity", "the entity's animator and the state hook on it, each nil when missing"));

    type.Static(
        "LoadTextureFromWWW", &P::LoadTextureFromWWW,
        engine::Says("text, url",
                     "shows the picture at url on the raw image; hides the image when the fetch fails"));
    type.Static(
        "LoadTextureFromWWWAsync", &P::LoadTextureFromWWWAsync,
        engine::Says("url, callback, width, height", "fetches the picture at url: callback(texture or nil)"));
    type.Static("LoadTextFormWeb", &P::LoadTextFormWeb,
                engine::Says("url, callback", "fetches url: callback(body or nil)"));
  }
};

}  // namespace ormo::script
