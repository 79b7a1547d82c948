/*
 * Registrations pass from Add through an optional map to ApplyPending, which empties the map
 * before handing each entry to Swap. Swap puts on a material it already made for that image, or
 * loads the texture and finishes in a callback. Start opens the gate that Replace checks, so
 * nothing is swapped earlier.
 */
#include "resources/scene/verify_map_replace.h"

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "resources/cache/resource_manager.h"
#include "resources/paths/path_util.h"

namespace ormo::resources {

void VerifyMapReplace::Add(const std::string& nodePath, const std::string& imgPath, int width, int height) {
  if (!maps) maps.emplace();
  maps->try_emplace(nodePath, MeshNodeInfo{imgPath, width, height});
}

void VerifyMapReplace::Replace() {
  if (isInit) ApplyPending();
}

void VerifyMapReplace::Start() {
  isInit = true;
  ApplyPending();
}

void VerifyMapReplace::ApplyPending() {
  if (!maps || maps->empty()) return;
  // Swaps may call back at once and register more; those wait for the next application.
  const std::map<std::string, MeshNodeInfo> pending = std::move(*maps);
  maps->clear();
  for (const auto& [node, image] : pending) Swap(node, image);
}

void VerifyMapReplace::Swap(const std::string& node, const MeshNodeInfo& image) {
  engine::Transform* found = transform().Find(node);
  // A node, renderer or image that is missing here costs the registration: it has already left the
  // map and is not retried.
  if (!found) return;
  auto* renderer = found->sceneObject().GetComponent<engine::MeshRenderer>();
  if (!renderer || !PathUtil::IsRawresPathExist(image.path)) return;
  if (const auto made = materials.find(image.path); made != materials.end() && made->second) {
    renderer->SetSharedMaterial(made->second.get());
    return;
  }
  const engine::Handle<engine::MeshRenderer> target(renderer);
  const std::string path = image.path;
  ResourceManager::Instance().LoadTextureRawresPathAsync(
      path, image.width, image.height,
      engine::Callback<void(engine::Texture*)>::Owned(this, [this, target, path](engine::Texture* texture) {
        engine::MeshRenderer* shown = target.get();
        if (!shown) return;
        // Looked up again because two nodes with one image may both start loading before either
        // material exists; the second callback then shares the first one's copy.
        if (const auto made = materials.find(path); made != materials.end() && made->second) {
          shown->SetSharedMaterial(made->second.get());
          return;
        }
        engine::Material* current = shown->sharedMaterial();
        engine::Material* copy = current ? current->Copy() : engine::Asset::Make<engine::Material>(path);
        copy->SetTexture(kMainTexture, texture);
        shown->SetSharedMaterial(copy);
        materials[path] = copy;
      }));
}

}  // namespace ormo::resources
