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
#include <string_view>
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
  // For content that a game may leave out (the start-up's font, sound banks, word list, emoji table and
  // shader bundles): true when the package holds it; otherwise false and one information record naming it
  // and what goes without it. A piece that the package holds and that does not load stays its load's error.
  bool HasOptional(const std::string& path, std::string_view without);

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
  // Whether the package holds the asset, asked without a record: in bundle mode, whether the manifest
  // names a bundle for it; the other modes find out by loading.
  bool InPackage(const std::string& path);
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
      "Instance", +[] { return &Instance(); }, engine::Says("the one resource facade, made on first use"));
  type.Method("Init", &R::Init,
              engine::Says("", "fetches the job queue, the path caches and the bundle and asset caches"));
  type.Method("NewUpdate", &R::NewUpdate,
              engine::Says("", "drives the job queue, the path caches and the bundle and asset caches"));
  type.Method("Restart", &R::Restart, engine::Says("", "restarts the four caches and reloads the manifest"));
  type.Method("Destroy", &R::Destroy, engine::Says("", "destroys the four caches"));
  type.Method("StartLoadManifest", &R::StartLoadManifest,
              engine::Says("check", "reads the bundle manifest; false when it cannot"));
  type.Method(
      "LoadShader", &R::LoadShader,
      engine::Says(
          "path, loadAsset",
          "a routine that opens a shader bundle and registers its shaders, loading them all when loadAsset"));
  type.Method("CheckInitPath", &R::CheckInitPath, engine::Says("flag", "kept for the scripts; does nothing"));
  type.Method("LoadAsset", &R::LoadAsset, Defaults(false),
              engine::Says("path, unload",
                           "loads an asset and takes a reference; true marks the path never to unload; nil "
                           "when nothing loads"));
  type.Method(
      "LoadAssetAsync", &R::LoadAssetAsync, Defaults(false),
      engine::Says("path, callback, unload",
                   "loads an asset over frames and calls callback(object or nil) on the main thread"));
  type.Method(
      "LoadTemplate", &R::LoadTemplate, Defaults(0),
      engine::Says("path, type", "a new instance of the object template at path, or nil; type is ignored"));
  type.Method(
      "LoadTemplateAsync", &R::LoadTemplateAsync, Defaults(0),
      engine::Says("path, callback, type",
                   "makes an instance of the template over frames and calls callback(instance or nil)"));
  type.Method("LoadMaterial", &R::LoadMaterial, Defaults(0, false),
              engine::Says("path, type, notUnload", "the material at path, or nil"));
  type.Method("LoadMaterialAsync", &R::LoadMaterialAsync, Defaults(0),
              engine::Says("path, callback, type",
                           "loads a material over frames and calls callback(material or nil)"));
  type.Method("LoadTextAssetAsync", &R::LoadTextAssetAsync, Defaults(0),
              engine::Says("path, callback, type",
                           "loads a text asset over frames and calls callback(text asset or nil)"));
  type.Method("LoadAudioClip", &R::LoadAudioClip, Defaults(0),
              engine::Says("path, type", "the sound clip at path, or nil"));
  type.Method("PreLoad", &R::PreLoad, Defaults(false, 0),
              engine::Says("path, notUnload, type",
                           "loads the asset into the cache; without notUnload its reference is given back at "
                           "once; true when it loaded"));
  type.Method(
      "PreLoadAsync", &R::PreLoadAsync, Defaults(0),
      engine::Says("path, notUnload, finish, type", "the same over frames; finish(loaded) when given"));
  type.Method("PreLoadFont", &R::PreLoadFont,
              engine::Says("path", "loads a font and keeps it for the process's life"));
  type.Method("LoadSprite", &R::LoadSprite, Defaults(std::string(), 0),
              engine::Says("path, defaultPath, type",
                           "the sprite at path; a picture's whole texture as a sprite; the default image "
                           "when nothing is there"));
  type.Method("LoadSpriteAsync", &R::LoadSpriteAsync, Defaults(0, true),
              engine::Says("path, callback, type, isAsync",
                           "loads a sprite over frames and calls callback(sprite or nil)"));
  type.Method("LoadTexture", &R::LoadTexture,
              Defaults(static_cast<engine::Component*>(nullptr), std::string(), 0),
              engine::Says("path, image, defaultPath, type",
                           "the texture at path, fitting the raw image to a packed sprite's part; the "
                           "default image when nothing is there"));
  type.Method("LoadTextureAsync", &R::LoadTextureAsync,
              Defaults(static_cast<engine::Component*>(nullptr), 0, true),
              engine::Says("path, callback, image, type, isAsync",
                           "loads a texture over frames and calls callback(texture or nil)"));
  type.Method("LoadSpriteRawresPathAsync", &R::LoadSpriteRawresPathAsync,
              engine::Says("path, width, height, callback",
                           "reads a raw picture outside the bundles (update copy first) and calls "
                           "callback(sprite) before it returns"));
  type.Method("LoadTextureRawresPathAsync", &R::LoadTextureRawresPathAsync,
              engine::Says("path, width, height, callback",
                           "reads a raw picture outside the bundles (update copy first) and calls "
                           "callback(texture) before it returns"));
  type.Method("LoadEmojiText", &R::LoadEmojiText,
              engine::Says("path", "loads the emoji table for rich text and keeps it"));
  type.Method("LoadFilter", &R::LoadFilter,
              engine::Says("path", "loads the chat word list into the word filter"));
  type.Method(
      "PreLoadScene", &R::PreLoadScene,
      engine::Says(
          "path, finish, progress",
          "loads a scene additively over frames; progress(fraction) as it goes, finish(ok) at the end"));
  type.Method("LoadScene", &R::LoadScene,
              engine::Says("path", "loads a scene at once in place of the world"));
  type.Method(
      "LoadSceneAsync", &R::LoadSceneAsync, Defaults(LoadSceneMode::Single),
      engine::Says("path, finish, progress, mode",
                   "loads a scene over frames in the given mode; progress(fraction), then finish(ok)"));
  type.Method("UnloadScene", &R::UnloadScene,
              engine::Says("sceneName, finish",
                           "unloads the named scene on the job queue and calls finish(sceneName) when done"));
  type.Method("MoveSceneRoot", &R::MoveSceneRoot,
              engine::Says("obj", "moves the object into the active scene and activates it"));
  type.Method(
      "ChangeActiveScene", &R::ChangeActiveScene,
      engine::Says("path", "makes the named scene the active one, switching the roots of both scenes"));
  type.Method(
      "SetSceneActive", &R::SetSceneActive,
      engine::Says("path, flag",
                   "sets every root of the named scene active or not; true also makes it the active scene"));
  type.Method("GetActiveScene", &R::GetActiveScene, engine::Says("", "the active scene"));
  type.Method("GetSceneByName", &R::GetSceneByName, engine::Says("name", "the loaded scene of that name"));
  type.Method("GetAllScenes", &R::GetAllScenes, engine::Says("", "the names of the loaded scenes"));
  type.Method("ReleaseAsset", &R::ReleaseAsset, Defaults(false),
              engine::Says("path, immediately",
                           "gives back one reference taken by a load of path; immediately is ignored"));
  type.Method("AddNotUnload", &R::AddNotUnload, engine::Says("path", "marks a path never to unload"));
  type.Method("UnloadUnuseAssetByCount", &R::UnloadUnuseAssetByCount,
              engine::Says("cacheTime", "unloads cached assets that nobody has used for cacheTime seconds"));
  type.Method("UnloadUnuseAssetByScene", &R::UnloadUnuseAssetByScene,
              engine::Says("cacheTime", "gives back one reference of the active scene's bundle"));
  type.Method("UnloadUnuseABByCount", &R::UnloadUnuseABByCount,
              engine::Says("abUnSec", "closes bundles idle for abUnSec seconds"));
  type.Method(
      "UnloadKeepUnloadedAB", &R::UnloadKeepUnloadedAB,
      engine::Says("cacheTime", "closes kept bundles last used before engine time cacheTime (0: now)"));
  type.Method("UnloadNotRefCountAB", &R::UnloadNotRefCountAB,
              engine::Says("cacheTime",
                           "closes unreferenced bundles last used before engine time cacheTime (0: now)"));
  type.Method("GetABCacheCount", &R::GetABCacheCount, engine::Says("", "the number of open bundles"));
  type.Method("GetMissingBundleCount", &R::GetMissingBundleCount,
              engine::Says("", "the number of bundles being fetched"));
  type.Method("GetRawAssetCacheCount", &R::GetRawAssetCacheCount,
              engine::Says("", "the number of cached objects"));
  type.Method("IsLoadedAsset", &R::IsLoadedAsset,
              engine::Says("path", "true when the cache holds something under the path"));
  type.Method("IsNewestAsset", &R::IsNewestAsset,
              engine::Says("assetPath", "true when the asset's bundles are current on the device"));
  type.Method("SetSprite", &R::SetSprite,
              engine::Says("image, sprite", "sets a UI image's sprite when both are given"));
  type.Method("SetTexture", &R::SetTexture,
              engine::Says("rawImage, texture", "sets a raw image's texture when both are given"));
  type.Method("DestroySceneObject", &R::DestroySceneObject, Defaults(0.f),
              engine::Says("obj, delay", "destroys the object after delay seconds"));
}

}  // namespace ormo::resources
