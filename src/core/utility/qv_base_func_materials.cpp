// QvBaseFunc's material and shader chores and static mesh combining.
#include <string>
#include <unordered_map>

#include "core/logger.h"
#include "core/utility/qv_base_func.h"
#include "core/utility/qv_node_traveler.h"
#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/base/error.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batching.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::core {
namespace {

constexpr std::string_view kAlphaCutOff = "AlphaCutOff";
constexpr std::string_view kTransparent = "Transparent";
constexpr std::string_view kReceiveShadowTag = "ReceiveProjectShadow";
// The leading space belongs to the pattern, so "wall (Instance)" becomes "wall" with no blank left
// at the end.
constexpr std::string_view kInstance = " (Instance)";

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, since an empty one matches at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Pointer and recorded name change together, so ShaderNameOf gives the same answer whichever of
// the two it reads. The shader must not be null; both callers test it first.
void SetShader(engine::Material& material, engine::Shader* shader) {
  material.shader = shader;
  material.shader_name = shader->name();
}

}  // namespace

// The shader object's own name wins; the recorded name answers only while the pointer is null.
std::string QvBaseFunc::ShaderNameOf(const engine::Material& material) {
  return material.shader ? material.shader->name() : material.shader_name;
}

void QvBaseFunc::ReplaceShader(engine::SceneObject* kRootGO, std::string_view strOldShaderName,
                               std::string_view strNewShaderName) {
  if (!kRootGO) throw Error("ReplaceShader: the root is null");
  // The new shader is looked up once, before any renderer is visited, so a failed lookup leaves
  // the whole tree as it was.
  engine::Shader* shader = engine::Shader::Find(strNewShaderName);
  if (!shader) {
    Logger::LogWarn("Can not find shader: " + std::string(strNewShaderName));
    return;
  }
  for (engine::Renderer* renderer : kRootGO->GetComponentsInChildren<engine::Renderer>(true))
    for (engine::Material* copy : renderer->materials())
      if (copy && (strOldShaderName.empty() || ShaderNameOf(*copy) == strOldShaderName))
        SetShader(*copy, shader);
}

void QvBaseFunc::ReplaceAllAlphaCutOffShader(engine::SceneObject* kRootGO) {
  if (!kRootGO) return;
  for (engine::Renderer* renderer : kRootGO->GetComponentsInChildren<engine::Renderer>(true))
    for (engine::Material* copy : renderer->materials()) {
      if (!copy) continue;
      std::string name = ShaderNameOf(*copy);
      if (name.find(kAlphaCutOff) == std::string::npos) continue;
      // The new name is derived for each material: "Fx/AlphaCutOff/Add" becomes
      // "Fx/Transparent/Add". A name without a shader costs one warning, that material keeps its
      // shader, and the loop goes on.
      ReplaceAll(name, kAlphaCutOff, kTransparent);
      if (engine::Shader* shader = engine::Shader::Find(name))
        SetShader(*copy, shader);
      else
        Logger::LogWarn("Can not find shader: " + name);
    }
}

// Walks the enabled mesh renderers and keeps the first material met under each key. Later slots
// with the same key are pointed at that one.
void QvBaseFunc::MegerMaterial(engine::SceneObject* kRootGO) {
  if (!kRootGO) return;
  const std::vector<engine::MeshRenderer*> renderers =
      kRootGO->GetComponentsInChildren<engine::MeshRenderer>(true);
  if (renderers.empty()) return;
  std::unordered_map<std::string, engine::Handle<engine::Material>> shared;
  std::vector<engine::Material*> slots;
  for (engine::MeshRenderer* renderer : renderers) {
    if (!renderer->enabled()) continue;
    renderer->GetSharedMaterials(slots);
    if (slots.empty()) continue;
    const bool shadowed = renderer->sceneObject().tag() == kReceiveShadowTag;
    // The slot is taken by reference, so assigning to it edits the array that is handed back to
    // the renderer below. Null slots are passed over and keep their position.
    for (engine::Material*& slot : slots) {
      if (!slot) continue;
      const std::string shader = ShaderNameOf(*slot);
      // A material "wall (Instance)" with shader "Lit" gives "Lit#wall", and
      // "Lit#wall_ReceiveShadow" on a tagged object, so tagged and untagged objects do not share.
      // "ns" stands in when there is no shader name.
      std::string key = (shader.empty() ? "ns" : shader) + "#" + slot->name();
      if (shadowed) key += "_ReceiveShadow";
      ReplaceAll(key, kInstance, "");
      // For a new key this creates an empty handle, which the last branch below fills with the
      // current material.
      engine::Handle<engine::Material>& stored = shared[key];
      // The slot may already hold the kept material. Without this test it would be taken for a
      // surplus copy and unloaded while still in use.
      if (stored.get() == slot) continue;
      if (engine::Material* other = stored.get()) {
        engine::Material* surplus = slot;
        slot = other;
        engine::Asset::Unload(surplus);
      } else {
        stored = slot;
      }
    }
    renderer->SetSharedMaterials(slots);
  }
}

// Works in two phases: collect sorts the meshes into groups and unifies their materials, and only
// then is each group combined.
void QvBaseFunc::StaticCombineMesh(engine::SceneObject* kRootGO, std::string_view strOptNodeTagName) {
  if (!kRootGO) return;
  // An unordered_map has no dependable iteration order, so the keys are also listed as they are
  // first met, and the groups are combined in that order.
  std::vector<std::string> order;
  std::unordered_map<std::string, COMBINE_GROUP> groups;

  const auto collect = [&](engine::SceneObject& subRoot) {
    for (engine::MeshFilter* filter : subRoot.GetComponentsInChildren<engine::MeshFilter>(true)) {
      engine::SceneObject& object = filter->sceneObject();
      if (!filter->sharedMesh()) {
        Logger::LogWarn("Null mesh on: " + object.name());
        continue;
      }
      auto* renderer = object.GetComponent<engine::MeshRenderer>();
      if (!renderer) {
        Logger::LogWarn("Null render on: " + object.name());
        continue;
      }
      engine::Material* copy = renderer->material();
      if (!copy) {
        Logger::LogWarn("Null material on: " + renderer->sceneObject().name());
        continue;
      }
      const std::string shader = ShaderNameOf(*copy);
      if (shader.empty()) {
        Logger::LogWarn("Null shader on: " + renderer->sceneObject().name());
        continue;
      }
      const std::string key = copy->name() + "#" + shader;
      // The first object under a key fixes the group's sub-root and offers its own material copy
      // as the shared one; later objects only join.
      auto [found, made] = groups.try_emplace(key);
      COMBINE_GROUP& group = found->second;
      if (made) {
        order.push_back(key);
        group.kSubRoot = &subRoot;
        group.kShareMat = copy;
      } else {
        // The renderer is switched to the shared material before its own copy is unloaded, so it
        // does not point at a destroyed material in between.
        renderer->SetSharedMaterial(group.kShareMat);
        engine::Asset::Unload(copy);
      }
      group.listGO.push_back(&object);
    }
  };

  if (strOptNodeTagName.empty()) {
    collect(*kRootGO);
  } else {
    QvNodeTraveler::TravelNodeStep(&kRootGO->transform(), [&](engine::Transform* node) {
      // Answering true walks on into the children. Answering false after collecting prunes the
      // subtree, which collect has already covered, so a tagged node nested in another is not
      // collected twice.
      if (node->sceneObject().tag() != strOptNodeTagName) return true;
      collect(node->sceneObject());
      return false;
    });
  }
  for (const std::string& key : order) {
    const COMBINE_GROUP& group = groups[key];
    engine::StaticBatching::Combine(group.listGO, group.kSubRoot);
  }
}

}  // namespace ormo::core
