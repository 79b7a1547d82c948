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
  // A sound clip: an asset of the class named "AudioClip", which the audio layer provides.
  engine::Asset* LoadAudioClip(const std::string& path, int type = 0);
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

}  // namespace ormo::resources
