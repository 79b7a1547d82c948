// The one door through which scripts and subsystems load assets, scenes and raw images. It owns no cache:
// it drives the life of the serial job queue, the path caches, the bundle cache and the asset cache, and
// turns the asset cache's untyped answers into what callers want: new instances of templates, materials,
// textures and sprites (with default pictures on a miss), text assets, and textures decoded from raw image
// files. It also wraps scene loading and switching, the unload sweeps and the start-up preloads.
//
// Every reference a load takes is the caller's to give back with ReleaseAsset under the same path. The UI
// toolkit, above this layer, installs what the facade does with words, emoji and images.
//
// Main thread only; callbacks come on the main thread, before the call returns when the asset is cached.
#pragma once

#include <string>
#include <vector>

#include "core/manager.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/callback.h"
#include "engine/math/geometry.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "resources/cache/i_donwload_ab.h"
#include "resources/loaders/i_loader.h"

namespace ormo::resources {

class ResourceManager : public core::BaseManager<ResourceManager> {
 public:
  static constexpr const char* kDefaultSprite = "UI/Texture/Common/img/noneBg.png";
  static constexpr const char* kDefaultTexture = "UI/Texture/Common/bk/noneBg.png";
  static constexpr double waitTime = 0.1;  // seconds between two checks of a scene unload

  // What the UI toolkit does for the facade. Parts left empty do nothing.
  struct UiHooks {
    // The chat word list, read before the call returns (the asset may be null).
    engine::Callback<void(engine::TextAsset*)> loadFilter;
    // The lines of the emoji table.
    engine::Callback<void(std::vector<std::string>)> setEmojiTable;
    engine::Callback<void(engine::Component* image, engine::Sprite*)> setSprite;
    engine::Callback<void(engine::Component* rawImage, engine::Texture*)> setTexture;
    // Shows a packed sprite's part of its texture on a raw image: uv rectangle, centred anchors, size.
    engine::Callback<void(engine::Component* rawImage, Rect uv, Vector2 size)> fitRawImage;
  };
  static void SetUiHooks(UiHooks hooks);

  ResourceManager() = default;
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  void Init() override;
  void NewUpdate() override;
  void Restart() override;
  void Destroy() override;

  void RegDonwloadAB(IDonwloadAB* abDonwload);
  bool StartLoadManifest(bool check);
  engine::Routine LoadShader(std::string path, bool loadAsset);
  void CheckInitPath(bool flag);

  engine::Object* LoadAsset(const std::string& path, bool unload = false);
  void LoadAssetAsync(const std::string& path, AssetCallback callback, bool unload = false);
  engine::SceneObject* LoadTemplate(const std::string& path, int type = 0);
  void LoadTemplateAsync(const std::string& path, engine::Callback<void(engine::SceneObject*)> callback,
                         int type = 0);
  engine::Material* LoadMaterial(const std::string& path, int type = 0, bool notUnload = false);
  void LoadMaterialAsync(const std::string& path, engine::Callback<void(engine::Material*)> callback,
                         int type = 0);
  void LoadTextAssetAsync(const std::string& path, engine::Callback<void(engine::TextAsset*)> callback,
                          int type = 0);
  // A sound clip, or null when the path names something else.
  engine::AudioClip* LoadAudioClip(const std::string& path, int type = 0);
  bool PreLoad(const std::string& path, bool notUnload = false, int type = 0);
  void PreLoadAsync(const std::string& path, bool notUnload, FinishCallback finish, int type = 0);
  void PreLoadFont(const std::string& path);

  engine::Sprite* LoadSprite(const std::string& path, const std::string& defaultPath = "", int type = 0);
  void LoadSpriteAsync(const std::string& path, engine::Callback<void(engine::Sprite*)> callback,
                       int type = 0, bool isAsync = true);
  engine::Texture* LoadTexture(const std::string& path, engine::Component* image = nullptr,
                               const std::string& defaultPath = "", int type = 0);
  void LoadTextureAsync(const std::string& path, engine::Callback<void(engine::Texture*)> callback,
                        engine::Component* image = nullptr, int type = 0, bool isAsync = true);

  // A raw image file of a resource tree (the update copy first), as a texture; null when unreadable.
  engine::Texture* LoadRawresFile(const std::string& path, int width, int height);
  void LoadSpriteRawresPathAsync(const std::string& path, int width, int height,
                                 engine::Callback<void(engine::Sprite*)> callback);
  void LoadTextureRawresPathAsync(const std::string& path, int width, int height,
                                  engine::Callback<void(engine::Texture*)> callback);

  void LoadEmojiText(const std::string& path);
  void LoadFilter(const std::string& path);

  void PreLoadScene(const std::string& path, FinishCallback finish, LoadProgressCallback progress);
  void LoadScene(const std::string& path);
  void LoadSceneAsync(const std::string& path, FinishCallback finish, LoadProgressCallback progress,
                      LoadSceneMode mode = LoadSceneMode::Single);
  void UnloadScene(const std::string& sceneName, engine::Callback<void(std::string)> finish);
  static engine::Routine StartUnloadScene(engine::Scene scene, std::string name,
                                          engine::Callback<void(std::string)> finish);
  void MoveSceneRoot(engine::SceneObject* obj);
  void ChangeActiveScene(const std::string& path);
  void SetSceneActive(const std::string& path, bool flag);
  engine::Scene GetActiveScene();
  engine::Scene GetSceneByName(const std::string& name);
  std::vector<std::string> GetAllScenes();
  static engine::Routine WaitAudioState();

  void ReleaseAsset(const std::string& path, bool immediately = false);
  void AddNotUnload(const std::string& path);
  void UnloadUnuseAssetByCount(float cacheTime);
  void UnloadUnuseAssetByScene(float cacheTime);
  void UnloadUnuseABByCount(int abUnSec);
  void UnloadKeepUnloadedAB(float cacheTime);
  void UnloadNotRefCountAB(float cacheTime);

  int GetABCacheCount();
  int GetMissingBundleCount();
  int GetRawAssetCacheCount();
  bool IsLoadedAsset(const std::string& path);
  bool IsNewestAsset(const std::string& assetPath);
  void SetSprite(engine::Component* image, engine::Sprite* sprite);
  void SetTexture(engine::Component* rawImage, engine::Texture* texture);
  void DestroySceneObject(engine::SceneObject* obj, float delay = 0);

  static void Describe(auto& type);

 private:
  // A texture's whole picture as a new sprite with that pivot.
  static engine::Sprite* WholeSprite(engine::Texture& texture, Vector2 pivot);
  // The texture a loaded object stands for: a sprite's texture (fitting the raw image to a packed one), or
  // the object itself when it is a texture.
  static engine::Texture* AsTexture(engine::Object* obj, engine::Component* image);
  static engine::Sprite* AsSprite(engine::Object* obj);
  bool services_ = false;
};

void ResourceManager::Describe(auto& type) {
  using engine::Defaults;
  using R = ResourceManager;
  type.Named("ResourceManager");
  type.StaticProperty(
      "Instance", +[] { return &Instance(); });
  type.Method("Init", &R::Init);
  type.Method("NewUpdate", &R::NewUpdate);
  type.Method("Restart", &R::Restart);
  type.Method("Destroy", &R::Destroy);
  type.Method("StartLoadManifest", &R::StartLoadManifest);
  type.Method("LoadShader", &R::LoadShader);
  type.Method("CheckInitPath", &R::CheckInitPath);
  type.Method("LoadAsset", &R::LoadAsset, Defaults(false));
  type.Method("LoadAssetAsync", &R::LoadAssetAsync, Defaults(false));
  type.Method("LoadTemplate", &R::LoadTemplate, Defaults(0));
  type.Method("LoadTemplateAsync", &R::LoadTemplateAsync, Defaults(0));
  type.Method("LoadMaterial", &R::LoadMaterial, Defaults(0, false));
  type.Method("LoadMaterialAsync", &R::LoadMaterialAsync, Defaults(0));
  type.Method("LoadTextAssetAsync", &R::LoadTextAssetAsync, Defaults(0));
  type.Method("LoadAudioClip", &R::LoadAudioClip, Defaults(0));
  type.Method("PreLoad", &R::PreLoad, Defaults(false, 0));
  type.Method("PreLoadAsync", &R::PreLoadAsync, Defaults(0));
  type.Method("PreLoadFont", &R::PreLoadFont);
  type.Method("LoadSprite", &R::LoadSprite, Defaults(std::string(), 0));
  type.Method("LoadSpriteAsync", &R::LoadSpriteAsync, Defaults(0, true));
  type.Method("LoadTexture", &R::LoadTexture,
              Defaults(static_cast<engine::Component*>(nullptr), std::string(), 0));
  type.Method("LoadTextureAsync", &R::LoadTextureAsync,
              Defaults(static_cast<engine::Component*>(nullptr), 0, true));
  type.Method("LoadSpriteRawresPathAsync", &R::LoadSpriteRawresPathAsync);
  type.Method("LoadTextureRawresPathAsync", &R::LoadTextureRawresPathAsync);
  type.Method("LoadEmojiText", &R::LoadEmojiText);
  type.Method("LoadFilter", &R::LoadFilter);
  type.Method("PreLoadScene", &R::PreLoadScene);
  type.Method("LoadScene", &R::LoadScene);
  type.Method("LoadSceneAsync", &R::LoadSceneAsync, Defaults(LoadSceneMode::Single));
  type.Method("UnloadScene", &R::UnloadScene);
  type.Method("MoveSceneRoot", &R::MoveSceneRoot);
  type.Method("ChangeActiveScene", &R::ChangeActiveScene);
  type.Method("SetSceneActive", &R::SetSceneActive);
  type.Method("GetActiveScene", &R::GetActiveScene);
  type.Method("GetSceneByName", &R::GetSceneByName);
  type.Method("GetAllScenes", &R::GetAllScenes);
  type.Method("ReleaseAsset", &R::ReleaseAsset, Defaults(false));
  type.Method("AddNotUnload", &R::AddNotUnload);
  type.Method("UnloadUnuseAssetByCount", &R::UnloadUnuseAssetByCount);
  type.Method("UnloadUnuseAssetByScene", &R::UnloadUnuseAssetByScene);
  type.Method("UnloadUnuseABByCount", &R::UnloadUnuseABByCount);
  type.Method("UnloadKeepUnloadedAB", &R::UnloadKeepUnloadedAB);
  type.Method("UnloadNotRefCountAB", &R::UnloadNotRefCountAB);
  type.Method("GetABCacheCount", &R::GetABCacheCount);
  type.Method("GetMissingBundleCount", &R::GetMissingBundleCount);
  type.Method("GetRawAssetCacheCount", &R::GetRawAssetCacheCount);
  type.Method("IsLoadedAsset", &R::IsLoadedAsset);
  type.Method("IsNewestAsset", &R::IsNewestAsset);
  type.Method("SetSprite", &R::SetSprite);
  type.Method("SetTexture", &R::SetTexture);
  type.Method("DestroySceneObject", &R::DestroySceneObject, Defaults(0.f));
}

}  // namespace ormo::resources
