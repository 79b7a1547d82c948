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
    type.StaticProperty("MAP_MASK", &P::MAP_MASK);
    type.StaticProperty("TICK1970", &P::TICK1970);

    type.Static("IsExistFunction", &P::IsExistFunction);
    type.Static("FindChildNode", &P::FindChildNode);
    type.Static("SetLayerByTransform", &P::SetLayerByName);
    type.Static("SetLayerByTransform", &P::SetLayerByNumber);
    type.Static("SetObjPos", &P::SetObjPos);
    type.Static("SetObjLocalPos", &P::SetObjLocalPos);
    type.Static("SetObjLocalScale", &P::SetObjLocalScale);
    type.Static("GetObjPos", &P::GetObjPos);
    type.Static("GetObjLocalPos", &P::GetObjLocalPos);
    type.Static("GetObjLocalPosX", &P::GetObjLocalPosX);
    type.Static("GetObjLocalPosY", &P::GetObjLocalPosY);
    type.Static("SetObjRot", &P::SetObjRot);
    type.Static("SetObjRotSelf", &P::SetObjRotSelf);
    type.Static("ScaleParticleSystem", &P::ScaleParticleSystem);
    type.Static("SetGoRendererEnable", &P::SetGoRendererEnable);
    type.Static("ReplayParticleEffect", &P::ReplayParticleEffect);
    type.Static("SetActive", &P::SetActive);
    type.Static("SetEnabled", &P::SetEnabled);
    type.Static("UnloadAsset", &P::UnloadAsset);
    type.Static("GetActiveSceneName", &P::GetActiveSceneName);
    type.Static("OnPreCull", &P::OnPreCull);
    type.Static("OnPostRender", &P::OnPostRender);

    type.Static("Raycast", &P::Raycast);
    type.Static("RaycastLayerMask", &P::RaycastLayerMask);
    type.Static("GetHitGroundPoint", &P::GetHitGroundPoint);
    type.Static("SetAutoSimulation", &P::SetAutoSimulation);
    type.Static("GetNavHeight", &P::GetNavHeight);
    type.Static("GetNavPos", &P::GetNavPos);
    type.Static("GetStraightMovePos", &P::GetStraightMovePos);
    type.Static("GetFrontPos", &P::GetFrontPos);
    type.Static("IsNavmeshHasPath", &P::IsNavmeshHasPath);
    type.Static("CanStraightMove", &P::CanStraightMove);
    type.Static("CanMoveDirectly", &P::CanMoveDirectly);
    type.Static("SetSceneLightMapActiveIndex", &P::SetSceneLightMapActiveIndex);

    type.Static("CheckGuiRaycastObjects", &P::CheckGuiRaycastObjects);
    type.Static("CheckGuiRaycastObjectsList", &P::CheckGuiRaycastObjectsInCanvas);
    type.Static("CheckGuiRaycastObjectsList", &P::CheckGuiRaycastObjectsWith);
    type.Static("CheckGui3DRaycastObjectsList", &P::CheckGui3DRaycastObjectsList);
    type.Static("CheckGui3DRaycastObjectsList", &P::CheckGui3DRaycastObjectsWith);
    type.Static("IsPointerInTransform", &P::IsPointerInTransform);
    type.Static("IsPointerInTransform", &P::IsPointerInTransform2D);
    type.Static("IsPointerInRectTransform", &P::IsPointerInRectTransform);
    type.Static("ScreenPointToLocal", &P::ScreenPointToLocal);
    type.Static("GetScreenPoint", &P::GetScreenPoint);
    type.Static("IsFocusOnInputText", &P::IsFocusOnInputText);

    type.Static("HexColor", &P::HexColor);
    type.Static("And", &P::And);
    type.Static("Or", &P::Or);
    type.Static("Xor", &P::Xor);
    type.StaticProperty("GetNetwork", &P::GetNetwork);
    type.StaticProperty("NetAvailable", &P::NetAvailable);
    type.StaticProperty("IsWifi", &P::IsWifi);
    type.StaticProperty("Is4G", &P::Is4G);
    type.Static("GetBetteryLevel", &P::GetBetteryLevel);

    type.Static("SetImageGray", &P::SetImageGray);
    type.Static("SetTextGray", &P::SetTextGray);
    type.Static("SetObjectGray", &P::SetObjectGray);
    type.Static("CheckSpriteSetNative", &P::CheckSpriteSetNative);
    type.Static("CheckTextureSetNative", &P::CheckTextureSetNative);
    type.Static("SetSpriteWithRes", &P::SetSpriteWithRes, engine::Defaults(false));
    type.Static("SetTextureWithRes", &P::SetTextureWithRes, engine::Defaults(false));
    type.Static("SetSprite", &P::SetSprite, engine::Defaults(false));
    type.Static("SetTexture", &P::SetTexture, engine::Defaults(false));
    type.Static("SetTemplateSprite", &P::SetTemplateSprite, engine::Defaults(false));
    type.Static("SetTemplateTexture", &P::SetTemplateTexture, engine::Defaults(false));
    type.Static("SetCameraLayer", &P::SetCameraLayer);
    type.Static("IsCameraLayerEnable", &P::IsCameraLayerEnable);
    type.Static("IsNull", &P::IsNull);
    type.Static("IsEngineObjectNull", &P::IsEngineObjectNull);
    type.Static("SetEffectOrderLayer", &P::SetEffectOrderLayer);
    type.Static("FindShader", &P::FindShader);
    type.Static("SetShaderMaskProperty", &P::SetShaderMaskProperty);

    type.Static("SetBtnClickListener", &P::SetBtnClickListener);
    type.Static("SetClickListener", &P::SetBtnClickListener);
    type.Static("AddBtnClickListener", &P::AddBtnClickListener);
    type.Static("RemoveBtnClickListener", &P::RemoveBtnClickListener);
    type.Static("RemoveBtnClickListeners", &P::RemoveBtnClickListeners);
    type.Static("SetButtonEnabled", &P::SetButtonEnabled);
    type.Static("FilterString", &P::FilterString, engine::Defaults(engine::MessageValue{}));
    type.Static("LoadFilterString", &P::LoadFilterString);
    type.Static("SetDropdownOptionData", &P::SetDropdownOptionData);

    type.Static("LoadAllFontAndSetText", &P::LoadAllFontAndSetText);
    type.Static("SetTextWithEllipsis", &P::SetTextWithEllipsis);

    type.Static("SetSizeDelta", &P::SetSizeDelta);
    type.Static("SetObjUIPos", &P::SetObjUIPos);
    type.Static("SetObjUIPosX", &P::SetObjUIPosX);
    type.Static("SetObjUIPosY", &P::SetObjUIPosY);
    type.Static("GetObjUIPos", &P::GetObjUIPos);
    type.Static("SetObjUISize", &P::SetObjUISize);
    type.Static("GetObjUISize", &P::GetObjUISize);
    type.Static("SetObjUIPivot", &P::SetObjUIPivot);
    type.Static("GetObjUIPivot", &P::GetObjUIPivot);
    type.Static("SetObjUIOffsetMin", &P::SetObjUIOffsetMin);
    type.Static("SetObjUIOffsetMax", &P::SetObjUIOffsetMax);
    type.Static("SetObjUIAnchorMin", &P::SetObjUIAnchorMin);
    type.Static("SetObjUIAnchorMax", &P::SetObjUIAnchorMax);
    type.Static("SetObjUIColor", &P::SetObjUIColor);
    type.Static("GetObjUIColor", &P::GetObjUIColor);
    type.Static("WorldPos2UIPos", &P::WorldPos2UIPos);

    type.Static("GetTime", &P::GetTime);
    type.Static("MD5", &P::MD5);
    type.Static("MD5File", &P::MD5File);
    type.Static("AESEncrypt", &P::AESEncrypt);
    type.Static("AESDecrypt", &P::AESDecrypt);
    type.Static("AESEncodeECB", &P::AESEncodeECB);
    type.Static("AESDecodeECB", &P::AESDecodeECB);
    type.Static("Des3EncodeECB", &P::Des3EncodeECB);
    type.Static("Des3DecodeECB", &P::Des3DecodeECB);
    type.Static("Des3EncodeECB2", &P::Des3EncodeECB2);
    type.Static("Des3DecodeECB2", &P::Des3DecodeECB2);
    type.Static("Base64Encode", &P::Base64Encode);
    type.Static("Base64Decode", &P::Base64Decode);

    type.Static("GetIPAddress", &P::GetIPAddress);
    type.Static("GetOfflinePort", &P::GetOfflinePort);
    type.Static("GetAllDic", &P::GetAllDic);
    type.Static("GetLuaNeedReloadModule", &P::GetLuaNeedReloadModule);
    type.Static("SetCrashReportUserId", &P::SetCrashReportUserId);
    type.Static("SetCrashReportScene", &P::SetCrashReportScene);
    type.Static("Ping", &P::Ping, engine::Defaults(1));

    type.Static("CaptureScreen", &P::CaptureScreen, engine::Defaults(std::string()));
    type.Static("CaptureCamera", &P::CaptureCamera, engine::Defaults(std::string()));
    type.Static("GetAnimatorBehaviour", &P::GetAnimatorBehaviour);

    type.Static("LoadTextureFromWWW", &P::LoadTextureFromWWW);
    type.Static("LoadTextureFromWWWAsync", &P::LoadTextureFromWWWAsync);
    type.Static("LoadTextFormWeb", &P::LoadTextFormWeb);
  }
};

}  // namespace ormo::script
