// PublicFunction: the scene tree, transforms, particles, renderers and assets.
#include "core/world/common_tool.h"
#include "engine/assets/asset.h"
#include "engine/assets/text_asset.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "script/api/public_function.h"
#include "script/binding/machine.h"

namespace ormo::script {
namespace {

// Gives scripts null-tolerant access to scene objects, their transforms, particles and renderers,
// and lets them ask whether a bound function exists. Arguments arrive wrapped in ObjectArg, and
// each call tests the wrapper before touching the object: on null, setters do nothing and getters
// yield zeros or null. Calls that take a whole object tree walk the components below it and change
// each one in turn.
constexpr std::string_view kEngineTable = "Engine.";

}  // namespace

// HasMember() also searches the base classes, so an inherited function counts. It knows methods
// and statics only; the name of a property or constant gives false. For "Engine.Transform" the
// second try drops the seven characters of the prefix and asks for "Transform".
bool PublicFunction::IsExistFunction(std::string_view scriptName, std::string_view functionName) {
  if (BindingList::HasMember(scriptName, functionName)) return true;
  // The engine's classes answer to their plain names as well.
  return scriptName.starts_with(kEngineTable) &&
         BindingList::HasMember(scriptName.substr(kEngineTable.size()), functionName);
}

engine::Transform* PublicFunction::FindChildNode(engine::ObjectArg<engine::Transform> parent,
                                                 std::string_view childName) {
  return parent ? core::CommonTool::FindChildNode(parent.get(), childName) : nullptr;
}

// Layers can be given by name or, in the next function, by number; both leave the work to
// SetLayerByTransform().
void PublicFunction::SetLayerByName(engine::ObjectArg<engine::Transform> transform, std::string_view name) {
  if (transform) core::CommonTool::SetLayerByTransform(transform.get(), name);
}

void PublicFunction::SetLayerByNumber(engine::ObjectArg<engine::Transform> transform, int layer) {
  if (transform) core::CommonTool::SetLayerByTransform(transform.get(), layer);
}

void PublicFunction::SetObjPos(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z) {
  if (go) go->transform().SetPosition({x, y, z});
}

void PublicFunction::SetObjLocalPos(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z) {
  if (go) go->transform().SetLocalPosition({x, y, z});
}

void PublicFunction::SetObjLocalScale(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z) {
  if (go) go->transform().SetLocalScale({x, y, z});
}

// The three outputs are written even for a null object, so a script never reads leftovers. Zeros
// can therefore mean either the origin or no object.
void PublicFunction::GetObjPos(engine::ObjectArg<engine::SceneObject> go, float& x, float& y, float& z) {
  const Vector3 at = go ? go->transform().position() : Vector3(0);
  x = at.x, y = at.y, z = at.z;
}

void PublicFunction::GetObjLocalPos(engine::ObjectArg<engine::SceneObject> go, float& x, float& y, float& z) {
  const Vector3 at = go ? go->transform().localPosition() : Vector3(0);
  x = at.x, y = at.y, z = at.z;
}

// Reads one coordinate without the three outputs of GetObjLocalPos(), with the same 0 for a null
// object.
float PublicFunction::GetObjLocalPosX(engine::ObjectArg<engine::SceneObject> go) {
  return go ? go->transform().localPosition().x : 0;
}

float PublicFunction::GetObjLocalPosY(engine::ObjectArg<engine::SceneObject> go) {
  return go ? go->transform().localPosition().y : 0;
}

// Sets the angles outright, so repeating the call changes nothing. SetObjRotSelf() below turns the
// object further from where it stands: two calls with y = 30 turn it by 60.
void PublicFunction::SetObjRot(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z) {
  if (go) go->transform().SetEulerAngles({x, y, z});
}

void PublicFunction::SetObjRotSelf(engine::ObjectArg<engine::SceneObject> go, float x, float y, float z) {
  if (go) go->transform().Rotate({x, y, z}, engine::Space::Self);
}

// The factor multiplies the current values, and no original is kept. Calling with 2 and then 3
// leaves the multipliers at 6 times their start, and a factor of 0 cannot be undone by a later
// call.
void PublicFunction::ScaleParticleSystem(engine::ObjectArg<engine::SceneObject> gameObj, float scale) {
  if (!gameObj) return;
  for (engine::ParticleSystem* system : gameObj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    system->SetStartSizeMultiplier(system->startSizeMultiplier() * scale);
    system->SetStartSpeedMultiplier(system->startSpeedMultiplier() * scale);
    system->SetStartRotationMultiplier(system->startRotationMultiplier() * scale);
    engine::Transform& node = system->transform();
    // The node's scale is multiplied on all three axes, on top of the multipliers above.
    node.SetLocalScale(node.localScale() * scale);
  }
}

void PublicFunction::SetGoRendererEnable(engine::ObjectArg<engine::SceneObject> go, bool isEnable) {
  if (!go) return;
  for (engine::Renderer* renderer : go->GetComponentsInChildren<engine::Renderer>(true))
    renderer->SetEnabled(isEnable);
}

void PublicFunction::ReplayParticleEffect(engine::ObjectArg<engine::SceneObject> go) {
  if (!go) return;
  for (engine::ParticleSystem* system : go->GetComponentsInChildren<engine::ParticleSystem>(false)) {
    // Each system is restarted by itself, so that children are not played twice.
    if (system->isPlaying()) system->Stop(false);
    system->Play(false);
  }
}

// The object is called only when its flag differs, so repeating the same request costs one
// comparison and sets off no second change.
void PublicFunction::SetActive(engine::ObjectArg<engine::SceneObject> go, bool active) {
  if (go && go->activeFlag() != active) go->SetActive(active);
}

void PublicFunction::SetEnabled(engine::ObjectArg<engine::Component> component, bool enable) {
  // Same guard as in SetActive(): an unchanged state is not written again.
  if (component && component->enabled() != enable) component->SetEnabled(enable);
}

void PublicFunction::UnloadAsset(engine::ObjectArg<> arg) {
  engine::Object* obj = arg.get();
  if (!obj) return;
  // The type decides how the object goes. Scene objects and data assets are destroyed, other
  // assets are unloaded, and an object of any other type is left alone. This test comes first so
  // that a type matching both branches is destroyed, not unloaded.
  if (dynamic_cast<engine::SceneObject*>(obj) || dynamic_cast<engine::DataAsset*>(obj)) {
    engine::Destroy(obj);
  } else if (auto* asset = dynamic_cast<engine::Asset*>(obj)) {
    engine::Asset::Unload(asset);
  }
}

std::string PublicFunction::GetActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }

}  // namespace ormo::script
