/*
 * Keeps one record per path, made by AddMatInfo and found again through GetMatInfo, which treats a
 * record without a material as absent. Panels register on a record and leave it by object id.
 * Unloading goes by those panels and by the time since the last use, and it blanks the record in
 * place, so a later AddMatInfo for the same path fills it again.
 */
#include "ui/widgets/alpha_atlas_mat_manager.h"

#include "engine/time/time.h"

namespace ormo::ui {

void AlphaAtlasMatManager::MatInfo::Reset() {
  lastTime = unloadTime = 0;
  useCount = 0;
  notUnload = false;
  relyPathDict.clear();
  if (engine::Material* material = mat.get()) engine::DestroyImmediate(material);
  mat = nullptr;
}

void AlphaAtlasMatManager::Init() {
  matDict.clear();
  panelImgsDic.clear();
}

// Adding a known path replaces its material and refreshes its time, while its use count and
// relying panels carry over. Each record has its own allocation, so the returned reference holds
// while other paths are added.
AlphaAtlasMatManager::MatInfo& AlphaAtlasMatManager::AddMatInfo(const std::string& path, const std::string&,
                                                                engine::Material* mat,
                                                                engine::SceneObject* panel) {
  auto& slot = matDict[path];
  if (!slot) slot = std::make_unique<MatInfo>();
  slot->mat = mat;
  slot->lastTime = float(engine::Time::time());
  // The kept substrings are tested only here, so one put into the set later reaches an existing
  // record when its path is added again.
  for (const std::string& kept : notUnloadSet)
    if (path.find(kept) != std::string::npos) slot->notUnload = true;
  if (panel) slot->relyPathDict[engine::ObjectIdBits(panel)] = true;
  return *slot;
}

AlphaAtlasMatManager::MatInfo* AlphaAtlasMatManager::GetMatInfo(const std::string& path) {
  auto found = matDict.find(path);
  return found != matDict.end() && found->second->mat ? found->second.get() : nullptr;
}

void AlphaAtlasMatManager::Retain(const std::string& path) {
  if (MatInfo* info = GetMatInfo(path)) {
    ++info->useCount;
    info->lastTime = float(engine::Time::time());
  }
}

void AlphaAtlasMatManager::Release(const std::string& path) {
  if (MatInfo* info = GetMatInfo(path); info && info->useCount > 0) --info->useCount;
}

void AlphaAtlasMatManager::RetainRely(const std::string& path, engine::SceneObject* panel) {
  if (MatInfo* info = GetMatInfo(path); info && panel) info->relyPathDict[engine::ObjectIdBits(panel)] = true;
}

void AlphaAtlasMatManager::ReleaseRely(const std::string& path, engine::SceneObject* panel) {
  if (MatInfo* info = GetMatInfo(path); info && panel) info->relyPathDict.erase(engine::ObjectIdBits(panel));
}

// A record last used at second 100 goes from second 130 on when time is 30. Reset leaves the map
// entry standing, so the loop can go on over the map.
void AlphaAtlasMatManager::UnloadUnuseMatAsset(float time) {
  const float now = float(engine::Time::time());
  for (auto& [path, info] : matDict)
    if (!info->notUnload && info->mat && info->relyPathDict.empty() && now - info->lastTime >= time)
      info->Reset();
}

void AlphaAtlasMatManager::ResetAll() {
  for (auto& [path, info] : matDict) info->Reset();
  matDict.clear();
  panelImgsDic.clear();
}

}  // namespace ormo::ui
