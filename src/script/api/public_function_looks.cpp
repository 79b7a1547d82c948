// PublicFunction: grey materials, sprites and textures shown directly, and cameras' layers.
#include "core/logger.h"
#include "core/world/layer_mask.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "render/shader/shader_manager.h"
#include "script/api/public_function.h"

namespace ormo::script {
namespace {

// Applies materials, sprites, textures and layers that the caller already holds or names, without
// any loading by path. GiveMaterial does the work of the grey functions, SizeDiffers decides for
// both native-size checks, and LayerBit gives the two camera functions the same bit for a name.
// Null objects are mostly ignored quietly, but SetSpriteWithRes and SetTextureWithRes log them as
// errors.
template <class T>
void GiveMaterial(engine::SceneObject* obj, engine::Material* material) {
  if (!obj) return;
  for (T* graphic : obj->GetComponentsInChildren<T>(false)) graphic->SetMaterial(material);
}

engine::RectTransform* RectOf(engine::SceneObject* go) {
  // An object's transform need not be a RectTransform; the cast gives null for a plain one.
  return go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
}

bool SizeDiffers(engine::SceneObject* go, const Vector2& size) {
  const engine::RectTransform* rect = RectOf(go);
  // Without a rectangle there is nothing to resize, so this counts as no difference and the
  // callers skip SetNativeSize.
  if (!rect) return false;
  const Rect laid = rect->rect();
  return laid.width != size.x || laid.height != size.y;
}

constexpr const char* kMaskProperty = "_Mask";

// The culling-mask bit of a layer name; an unknown name (-1) wraps to the last bit, as a shift by -1 does.
int LayerBit(std::string_view layerName) {
  // The mask keeps the shift between 0 and 31, where it is defined for a 32-bit value, and
  // shifting an unsigned 1 lets layer 31 work too. Layer 5 gives 32.
  return static_cast<int>(1u << (static_cast<unsigned>(core::LayerMask::LayerNumber(layerName)) & 31u));
}

}  // namespace

void PublicFunction::SetImageGray(engine::SceneObject* obj, engine::Material* material) {
  GiveMaterial<engine::Graphic>(obj, material);
}

void PublicFunction::SetTextGray(engine::SceneObject* obj, engine::Material* material) {
  GiveMaterial<engine::Text>(obj, material);
}

void PublicFunction::SetObjectGray(engine::SceneObject* obj, engine::Material* material) {
  SetImageGray(obj, material);
  SetTextGray(obj, material);
}

// True when the object's laid-out size is not the sprite's: a 100 by 50 sprite on a 100 by 40
// rectangle gives true. A null sprite gives false.
bool PublicFunction::CheckSpriteSetNative(engine::SceneObject* go, engine::Sprite* sp) {
  return sp && SizeDiffers(go, sp->rect.size());
}

bool PublicFunction::CheckTextureSetNative(engine::SceneObject* go, engine::Texture* tex) {
  return tex && SizeDiffers(go, Vector2(static_cast<float>(tex->width), static_cast<float>(tex->height)));
}

void PublicFunction::SetSpriteWithRes(engine::SceneObject* go, engine::Sprite* sprite, bool isSetNativeSize) {
  if (!go) return core::Logger::LogError("SetSprite can't find obj", true);
  auto* image = go->GetComponent<engine::UIImage>();
  if (!image) return core::Logger::LogError("Don't have Component Image", true);
  image->SetSprite(sprite);
  // The sprite is set first because the native size is taken from what the image shows. A null
  // sprite is still assigned but leaves the size as it was.
  if (isSetNativeSize && CheckSpriteSetNative(go, sprite)) image->SetNativeSize();
}

void PublicFunction::SetTextureWithRes(engine::SceneObject* go, engine::Texture* texture,
                                       bool isSetNativeSize) {
  if (!go) return core::Logger::LogError("SetTexture can't find obj", true);
  auto* image = go->GetComponent<engine::RawImage>();
  if (!image) return core::Logger::LogError("Don't have Component RawImage", true);
  image->SetTexture(texture);
  if (isSetNativeSize && CheckTextureSetNative(go, texture)) image->SetNativeSize();
}

void PublicFunction::SetCameraLayer(engine::Camera* camera, std::string_view layerName, bool enableLayer) {
  if (!camera) return;
  const int bit = LayerBit(layerName);
  // Only this layer's bit changes: a mask of 5 with bit 2 becomes 7 when enabled, and 5 again when
  // disabled.
  camera->cullingMask = enableLayer ? camera->cullingMask | bit : camera->cullingMask & ~bit;
}

bool PublicFunction::IsCameraLayerEnable(engine::Camera* camera, std::string_view layerName) {
  // The comparison is with zero, not "greater than", because the bit of layer 31 makes the int
  // negative.
  return camera && (camera->cullingMask & LayerBit(layerName)) != 0;
}

engine::Shader* PublicFunction::FindShader(const std::string& shaderName) {
  return render::ShaderManager::Instance().Find(shaderName);
}

void PublicFunction::SetShaderMaskProperty(engine::Transform* parentTransform, std::string_view childName,
                                           const Vector2& value) {
  if (!parentTransform) return;
  // An empty child name means the parent itself. A missing child, renderer or material ends the
  // call without a log.
  engine::Transform* node = childName.empty() ? parentTransform : FindChildNode(parentTransform, childName);
  auto* renderer = node ? node->GetComponent<engine::Renderer>() : nullptr;
  if (engine::Material* material = renderer ? renderer->material() : nullptr)
    material->SetTextureOffset(kMaskProperty, value);
}

void PublicFunction::SetEffectOrderLayer(engine::SceneObject* effect, bool isUI, int layChange) {
  if (!effect) return;
  for (engine::Renderer* renderer : effect->GetComponentsInChildren<engine::Renderer>(false)) {
    // A reference, so the arithmetic below writes straight into the renderer.
    int& order = renderer->sortingOrder;
    // With layChange 100, order 5 becomes 105 for the UI, and a repeated call leaves it, since 105
    // is not below 100. With isUI false, 105 goes back to 5, and 5 then stays.
    if (isUI && order < layChange)
      order += layChange;
    else if (!isUI && order > layChange)
      order -= layChange;
  }
}

}  // namespace ormo::script
