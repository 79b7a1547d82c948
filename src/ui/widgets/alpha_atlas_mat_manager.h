// AlphaAtlasMatManager: records of UI materials by path (when last used, how many use them, which panels
// rely on them), so that materials nobody shows can be unloaded. The frame loop creates it; its restart and
// destruction reset every record and destroy their materials. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/manager.h"
#include "engine/assets/material.h"
#include "engine/object/handle.h"
#include "engine/scene/scene_object.h"

namespace ormo::ui {

class AlphaAtlasMatManager : public core::BaseManager<AlphaAtlasMatManager> {
 public:
  struct MatInfo {
    engine::Handle<engine::Material> mat;
    float lastTime = 0, unloadTime = 0;
    int useCount = 0;
    bool notUnload = false;
    std::map<uint64_t, bool> relyPathDict;  // panels relying on the material
    void Reset();
  };

  std::set<std::string> notUnloadSet;  // path substrings whose materials stay

  void Init() override;
  void NewUpdate() override {}
  void Restart() override { ResetAll(); }
  void Destroy() override { ResetAll(); }

  MatInfo& AddMatInfo(const std::string& path, const std::string& bundle, engine::Material* mat,
                      engine::SceneObject* panel);
  MatInfo* GetMatInfo(const std::string& path);
  void Retain(const std::string& path);
  void Release(const std::string& path);
  void RetainRely(const std::string& path, engine::SceneObject* panel);
  void ReleaseRely(const std::string& path, engine::SceneObject* panel);
  // Resets every record that is not kept, has a material, no relying panel, and was last used at least
  // `time` seconds ago.
  void UnloadUnuseMatAsset(float time);
  size_t recordCount() const { return matDict.size(); }

 private:
  void ResetAll();

  std::map<std::string, std::unique_ptr<MatInfo>> matDict;
  std::map<uint64_t, std::vector<uint64_t>> panelImgsDic;
};

}  // namespace ormo::ui
