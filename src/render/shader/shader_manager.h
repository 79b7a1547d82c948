// ShaderManager: the game's shaders, which ship in two bundles: "preloadshader", loaded whole while the
// client starts, and "allshader", registered at start-up and loaded one shader per frame when the scripts
// ask. Find answers from the loaded shaders and falls back to the engine's own lookup. One callback slot
// lets the scripts wait until a loading run has finished.
//
// A loading service of the app driver, created second; main thread only. Its loads are routines that their
// callers run; a load still running when the manager is released ends at its next step.
#pragma once

#include <map>
#include <string>

#include "core/manager.h"
#include "engine/assets/bundle/asset_bundle.h"
#include "engine/base/callback.h"
#include "engine/object/handle.h"
#include "engine/routine/routine.h"

namespace ormo::engine {
class Shader;
}

namespace ormo::render {

class ShaderManager : public core::SingletonManager<ShaderManager> {
 public:
  struct ShaderABInfo {
    std::string abName;  // the bundle's name without ".ab"
    engine::Handle<engine::AssetBundle> ab;
    bool loaded = false;  // its shaders have been, or are being, loaded
  };

  void Init() override;
  void NewUpdate() override {}
  void Restart() override { Release(); }
  void Destroy() override { Release(); }

  void Release();
  engine::Routine StartSetShaderAB(engine::AssetBundle* kAB, bool loadAsset);
  engine::Routine StartLoadShaderAssets(std::string abName);
  void CheckShaderLoaded(engine::Callback<void()> callback);
  engine::Shader* Find(const std::string& strName);

  bool allShaderFinish() const { return allShaderFinish_; }
  const std::map<std::string, ShaderABInfo>& bundles() const { return m_kAB; }
  size_t shaderCount() const { return m_mapShader.size(); }

  // The engine's own lookup: shaders built in, and shader assets loaded elsewhere.
  static engine::Shader* EngineFind(const std::string& name);

 private:
  void Finish();
  // Keeps the shader under its name unless the device cannot run it; with keepFirst, an earlier one of
  // that name stays.
  void Add(engine::Shader* shader, bool keepFirst);

  std::map<std::string, engine::Handle<engine::Shader>> m_mapShader;
  std::map<std::string, ShaderABInfo> m_kAB;
  bool allShaderFinish_ = false;
  engine::Callback<void()> allShaderFinishCallback;
  int generation_ = 0;  // counts releases, so that a load that outlives one stops
};

}  // namespace ormo::render
