#include "render/shader/shader_manager.h"

#include <chrono>

#include "core/logger.h"
#include "engine/assets/shader.h"
#include "engine/render/post/post_process_stack.h"
#include "resources/cache/ab_manager.h"

namespace ormo::render {
namespace {

using core::Logger;

std::string WithoutAb(std::string name) {
  for (size_t at; (at = name.find(".ab")) != std::string::npos;) name.erase(at, 3);
  return name;
}

long long Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
      .count();
}

}  // namespace

void ShaderManager::Init() {
  m_mapShader.clear();
  m_kAB.clear();
  resources::ABManager::SetShaderBundleHandler([](engine::AssetBundle* bundle, bool loadAsset) {
    return Instance().StartSetShaderAB(bundle, loadAsset);
  });
  engine::PostProcessStack::SetShaderFinder([](const std::string& name) { return Instance().Find(name); });
}

engine::Shader* ShaderManager::EngineFind(const std::string& name) { return engine::Shader::Find(name); }

void ShaderManager::Add(engine::Shader* shader, bool keepFirst) {
  const auto found = m_mapShader.find(shader->name());
  if (keepFirst && found != m_mapShader.end() && found->second) {
    Logger::LogWarn("Duplicate shader: " + shader->name());
    return;
  }
  if (!shader->isSupported()) {
    Logger::LogWarn("Not support shader: " + shader->name());
    return;
  }
  m_mapShader[shader->name()] = shader;
}

void ShaderManager::Finish() {
  allShaderFinish_ = true;
  const engine::Callback<void()> callback = std::move(allShaderFinishCallback);
  allShaderFinishCallback = {};
  if (callback) callback();
}

engine::Routine ShaderManager::StartSetShaderAB(engine::AssetBundle* kAB, bool loadAsset) {
  // No bundle came (none packed, or it did not open): nothing will load, so whoever waits is let go.
  if (!kAB) {
    if (loadAsset) Finish();
    co_return;
  }
  const std::string name = WithoutAb(kAB->name());
  // The same bundle asked for again, already loaded or loading: its run answers, nothing changes.
  if (auto found = m_kAB.find(name);
      found != m_kAB.end() && found->second.loaded && found->second.ab.get() == kAB)
    co_return;
  m_kAB[name] = ShaderABInfo{name, kAB, false};
  if (!loadAsset) co_return;
  m_kAB[name].loaded = true;
  const int generation = generation_;
  const auto started = std::chrono::steady_clock::now();
  const engine::Handle<engine::AssetBundle> bundle(kAB);
  std::shared_ptr<engine::AssetRequest> request = kAB->LoadAllAssetsAsync(engine::ClassOf<engine::Shader>());
  co_await engine::Until(request);
  if (generation != generation_ || !bundle) co_return;
  for (engine::Asset* asset : request->allAssets())
    if (auto* shader = dynamic_cast<engine::Shader*>(asset)) Add(shader, true);
  Logger::Log(name + " StartSetShaderAB use time:" + std::to_string(Milliseconds(started)));
  Finish();
}

engine::Routine ShaderManager::StartLoadShaderAssets(std::string abName) {
  const auto found = m_kAB.find(abName);
  // A bundle that is loaded, or loading, already answers its waiter when its run ends: nothing changes.
  if (found != m_kAB.end() && found->second.loaded && found->second.ab) co_return;
  allShaderFinish_ = false;
  allShaderFinishCallback = {};
  if (abName.empty() || found == m_kAB.end() || !found->second.ab) {
    // Nothing will load: said once, and whoever waits for the shaders is let go rather than kept forever.
    Logger::LogError("[ShaderManager](StartLoadShaderAssets)no shader bundle named \"" + abName + "\"", true,
                     false);
    Finish();
    co_return;
  }
  found->second.loaded = true;
  const int generation = generation_;
  const auto started = std::chrono::steady_clock::now();
  const engine::Handle<engine::AssetBundle> bundle = found->second.ab;
  for (const std::string& asset : bundle->GetAllAssetNames()) {
    if (asset.ends_with(".mat")) continue;
    std::shared_ptr<engine::AssetRequest> request =
        bundle->LoadAssetAsync(asset, engine::ClassOf<engine::Asset>());
    co_await engine::Until(request);
    if (generation != generation_ || !bundle) co_return;
    auto* shader = dynamic_cast<engine::Shader*>(request->asset());
    if (!shader) {
      Logger::LogError("[ShaderManager](StartLoadShaderAssets)load Shader Failed. shader: " + asset, true,
                       false);
      continue;
    }
    Add(shader, false);
  }
  Logger::Log(abName + " Start Load Shader Assets use time:" + std::to_string(Milliseconds(started)));
  Finish();
}

void ShaderManager::CheckShaderLoaded(engine::Callback<void()> callback) {
  if (allShaderFinish_) {
    allShaderFinishCallback = {};
    if (callback) callback();
    return;
  }
  allShaderFinishCallback = std::move(callback);
}

engine::Shader* ShaderManager::Find(const std::string& strName) {
  if (strName.empty()) return nullptr;
  engine::Shader* shader = nullptr;
  if (auto found = m_mapShader.find(strName); found != m_mapShader.end()) shader = found->second.get();
  if (!shader) shader = EngineFind(strName);
  if (!shader) Logger::LogWarn("Can not find shader: " + strName);
  return shader;
}

void ShaderManager::Release() {
  ++generation_;
  m_mapShader.clear();
  allShaderFinish_ = false;
  // A waiting callback stays: it hears the next run that finishes.
  // The bundle cache may hold these bundles too: one that is gone already is passed over.
  for (auto& [name, info] : m_kAB)
    if (engine::AssetBundle* bundle = info.ab.get()) bundle->Unload(true);
  m_kAB.clear();
}

}  // namespace ormo::render
