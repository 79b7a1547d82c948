/*
 * Most calls here pass straight to the asset cache, and what comes back is then cast, instantiated
 * or converted to the type the caller asked for. Picture loads run through shared converters, so a
 * sprite can be had from a plain texture and a texture from a packed sprite. Init has to run
 * before NewUpdate does any work, and Destroy ends that again. Images, emoji and filter words
 * leave through the installed UI hooks, which are looked up at the moment of use. Scene loads made
 * with a path end by recycling the pools, while scene unloads are queued as jobs.
 */
#include "resources/cache/resource_manager.h"

#include <fmt/format.h>

#include <chrono>

#include "core/config/config_manager.h"
#include "core/logger.h"
#include "core/timing/coroutine_manager.h"
#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "resources/cache/ab_manager.h"
#include "resources/cache/asset_manager.h"
#include "resources/cache/loader_component.h"
#include "resources/cache/loader_helper.h"
#include "resources/files/file_util.h"
#include "resources/paths/path_util.h"
#include "resources/paths/res_path_util.h"
#include "resources/pool/pool.h"
#include "resources/registry/file_manager.h"
#include "resources/update/download_manager.h"

namespace ormo::resources {
namespace {

using core::Logger;
using engine::Object;

// Kept outside the manager object because the static converters use it too; Restart and Destroy
// leave it as it is.
Global<ResourceManager::UiHooks> ui_hooks;

AssetManager& Assets() { return AssetManager::Instance(); }

// The steady clock does not follow changes to the system time, so an elapsed time cannot come out
// negative. The result keeps its fraction of a millisecond.
double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The platform's line end splits word lists and tables; a carriage return before it is dropped.
std::vector<std::string> Lines(std::string_view text) {
  // The loop runs while start is at most the size, so the piece after the last line end counts as
  // a line even when it is empty. "a\r\nb\n" has five characters: the cuts give "a" from 0, "b"
  // from 3 and an empty line from 5, then start is 6 and the loop stops. An empty text therefore
  // gives one empty line, not an empty list.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// A scene load's end: the pools let go of what the scene before it held, then the caller hears.
FinishCallback RecyclingFirst(FinishCallback finish) {
  // The recycling happens whether or not the scene loaded, and also when the caller gave no
  // callback. It comes first so that whatever the callback spawns is not caught by the recycling.
  return [finish = std::move(finish)](bool loaded) {
    Pool::Recycle();
    if (finish) finish(loaded);
  };
}

}  // namespace

// Replaces the whole set at once: a hook missing from the new set becomes empty, even if an
// earlier set had it.
void ResourceManager::SetUiHooks(UiHooks hooks) { *ui_hooks = std::move(hooks); }

// The owner source is set before the queue is first fetched here, so the queue can find its host
// from the start. It is a function rather than a pointer, which leaves fetching the loader
// component to the moment the queue asks. The flag is set last, so NewUpdate stays idle until all
// four services have been fetched.
void ResourceManager::Init() {
  // The serial job queue runs on the loader's persistent host.
  core::CoroutineManager::SetOwnerSource([]() -> engine::Component* { return LoaderComponent::Instance(); });
  core::CoroutineManager::Instance();
  FileManager::Instance();
  ABManager::Instance();
  AssetManager::Instance().Init(core::ConfigManager::ResType(), !core::ConfigManager::IgnoreVersion());
  services_ = true;
}

void ResourceManager::NewUpdate() {
  // Covers the time before Init and after Destroy, when a frame tick must not reach the services.
  if (!services_) return;
  core::CoroutineManager::Instance().NewUpdate();
  FileManager::Instance().NewUpdate();
  ABManager::Instance().NewUpdate();
  Assets().NewUpdate();
}

void ResourceManager::Restart() {
  core::CoroutineManager::Instance().Restart();
  FileManager::Instance().Restart();
  ABManager::Instance().Restart();
  Assets().Restart();
  // The manifest is read again only after all four services have restarted, so what it fills in is
  // not wiped by a later restart.
  StartLoadManifest(core::ConfigManager::IgnoreVersion());
}

void ResourceManager::Destroy() {
  // Makes a second call, or a call without Init, do nothing.
  if (!services_) return;
  core::CoroutineManager::Instance().Destroy();
  FileManager::Instance().Destroy();
  ABManager::Instance().Destroy();
  Assets().Destroy();
  services_ = false;
}

void ResourceManager::RegDonwloadAB(IDonwloadAB* abDonwload) {
  ABManager::Instance().RegDonwloadAB(abDonwload);
}

bool ResourceManager::StartLoadManifest(bool check) { return Assets().StartLoadManifest(check); }

engine::Routine ResourceManager::LoadShader(std::string path, bool loadAsset) {
  return Assets().LoadShader(path, loadAsset);
}

void ResourceManager::CheckInitPath(bool flag) { FileManager::Instance().CheckInitPath(flag); }

// True for the flag means keep: it goes into the same argument that PreLoad fills with notUnload.
Object* ResourceManager::LoadAsset(const std::string& path, bool unload) {
  return Assets().Load(path, unload);
}

void ResourceManager::LoadAssetAsync(const std::string& path, AssetCallback callback, bool unload) {
  Assets().LoadAsync(path, std::move(callback), unload);
}

// The cached template stays untouched and the caller gets a separate copy. The reference taken by
// the load belongs to the path, not to the copy, so it is given back with ReleaseAsset.
engine::SceneObject* ResourceManager::LoadTemplate(const std::string& path, int /*type*/) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](LoadTemplate) path is null");
    return nullptr;
  }
  auto* original = dynamic_cast<engine::Template*>(Assets().Load(path, false));
  if (!original) return nullptr;
  return dynamic_cast<engine::SceneObject*>(engine::Instantiate(original));
}

void ResourceManager::LoadTemplateAsync(const std::string& path,
                                        engine::Callback<void(engine::SceneObject*)> callback, int /*type*/) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](LoadTemplateAsync) path is null");
    if (callback) callback(nullptr);
    return;
  }
  // Path and callback are captured by value because the load may end frames later, when the
  // caller's arguments are gone. The callback hears null both when nothing loaded and when the
  // object is no template; only the log record tells the two apart.
  Assets().LoadAsync(path, [path, callback](Object* obj) {
    engine::SceneObject* copy = nullptr;
    if (!obj) {
      Logger::LogError("[LogError] LoadTemplateAsync the go is null:" + path);
    } else if (auto* original = dynamic_cast<engine::Template*>(obj)) {
      copy = dynamic_cast<engine::SceneObject*>(engine::Instantiate(original));
    } else {
      Logger::LogError("[LogError] LoadTemplateAsync the SceneObject is error:" + path);
    }
    if (callback) callback(copy);
  });
}

engine::Material* ResourceManager::LoadMaterial(const std::string& path, int /*type*/, bool notUnload) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](LoadMaterial) path is null");
    return nullptr;
  }
  return dynamic_cast<engine::Material*>(Assets().Load(path, notUnload));
}

void ResourceManager::LoadMaterialAsync(const std::string& path,
                                        engine::Callback<void(engine::Material*)> callback, int /*type*/) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](LoadMaterialAsync) path is null");
    if (callback) callback(nullptr);
    return;
  }
  Assets().LoadAsync(path, [callback](Object* obj) {
    if (callback) callback(dynamic_cast<engine::Material*>(obj));
  });
}

void ResourceManager::LoadTextAssetAsync(const std::string& path,
                                         engine::Callback<void(engine::TextAsset*)> callback, int /*type*/) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](LoadTextAssetAsync) path is null");
    if (callback) callback(nullptr);
    return;
  }
  // A failed load is logged, while an object of another type reaches the callback as null without
  // a record.
  Assets().LoadAsync(path, [path, callback](Object* obj) {
    if (!obj) Logger::LogWarn("[ResourceManager](LoadTextAssetAsync) nothing loaded: " + path);
    if (callback) callback(dynamic_cast<engine::TextAsset*>(obj));
  });
}

engine::AudioClip* ResourceManager::LoadAudioClip(const std::string& path, int /*type*/) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](LoadAudioClip) path is null");
    return nullptr;
  }
  return dynamic_cast<engine::AudioClip*>(Assets().Load(path, false));
}

bool ResourceManager::PreLoad(const std::string& path, bool notUnload, int /*type*/) {
  const bool loaded = Assets().Load(path, notUnload) != nullptr;
  // Without notUnload the asset stays cached with no reference held by this call, so a later sweep
  // may drop it. With notUnload the reference is kept.
  if (loaded && !notUnload) Assets().ReleaseAsset(path);
  return loaded;
}

void ResourceManager::PreLoadAsync(const std::string& path, bool notUnload, FinishCallback finish,
                                   int /*type*/) {
  Assets().LoadAsync(
      path,
      [path, notUnload, finish](Object* obj) {
        // A failed load took no reference, so there is none to give back.
        if (obj && !notUnload) AssetManager::Instance().ReleaseAsset(path);
        // Called after the reference has been given back, so a load that finish starts for the
        // same path holds a reference of its own.
        if (finish) finish(obj != nullptr);
      },
      notUnload);
}

void ResourceManager::PreLoadFont(const std::string& path) {
  if (Assets().Load(path, true)) return;
  Logger::LogError("[ResourceManager](PreLoadFont)load font failed. path:" + path);
  // A font that the manifest names and that does not load is missing or damaged content: the start failed.
  if (Assets().Loader().IsLoadAB() && InPackage(path)) engine::Application::MarkStartFailed();
}

bool ResourceManager::InPackage(const std::string& path) {
  if (!Assets().Loader().IsLoadAB()) return true;
  // Three things must hold: the path maps to a bundle name, that name is not empty, and the
  // manifest knows a path for it.
  const std::optional<std::string> bundle = LoaderHelper::GetAssetABName(path);
  return bundle && !bundle->empty() && LoaderHelper::HasABPath(*bundle);
}

bool ResourceManager::HasOptional(const std::string& path, std::string_view without) {
  // Outside bundle mode this is always true, so the record below is written only when bundles are
  // in use.
  if (InPackage(path)) return true;
  Logger::Log(fmt::format("[ResourceManager] the package has no {}: {}", path, without));
  return false;
}

// Each call makes a new sprite over the given texture. The rectangle is in pixels: a 256 by 128
// texture gives (0, 0, 256, 128).
engine::Sprite* ResourceManager::WholeSprite(engine::Texture& texture, Vector2 pivot) {
  auto* sprite = engine::Asset::Make<engine::Sprite>(texture.name());
  sprite->texture = &texture;
  sprite->rect = Rect(0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height));
  sprite->pivot = pivot;
  return sprite;
}

// A sprite is passed through as it is, and a texture is wrapped whole with its pivot in the
// centre. Null fails both casts and comes back as null, so callers need not test first.
engine::Sprite* ResourceManager::AsSprite(Object* obj) {
  if (auto* sprite = dynamic_cast<engine::Sprite*>(obj)) return sprite;
  if (auto* texture = dynamic_cast<engine::Texture*>(obj)) return WholeSprite(*texture, {0.5f, 0.5f});
  return nullptr;
}

engine::Texture* ResourceManager::AsTexture(Object* obj, engine::Component* image) {
  if (auto* sprite = dynamic_cast<engine::Sprite*>(obj)) {
    engine::Texture* texture = sprite->texture.get();
    // Without an image there is nothing to fit, and the caller gets the whole texture, even for a
    // sprite that covers only a part of it.
    if (!texture || !image) return texture;
    const float width = static_cast<float>(texture->width);
    const float height = static_cast<float>(texture->height);
    const Rect& r = sprite->rect;
    // A sprite is packed when its rectangle is anything but the full texture. One that fills its
    // texture needs no fitting, and the hook is not called for it.
    const bool packed = r.x != 0 || r.y != 0 || r.width != width || r.height != height;
    // The size tests keep the divisions below from dividing by zero. For a 1024 by 512 texture and
    // a sprite at (256, 128) sized 128 by 64, the hook gets the uv rectangle (0.25, 0.25, 0.125,
    // 0.125) and the size 128 by 64.
    if (packed && width > 0 && height > 0 && ui_hooks->fitRawImage) {
      ui_hooks->fitRawImage(image, Rect(r.x / width, r.y / height, r.width / width, r.height / height),
                            Vector2(r.width, r.height));
    }
    return texture;
  }
  return dynamic_cast<engine::Texture*>(obj);
}

engine::Sprite* ResourceManager::LoadSprite(const std::string& path, const std::string& defaultPath,
                                            int /*type*/) {
  // An empty path is a caller's mistake and gets null; the default picture stands in only for a
  // path that was given and did not load.
  if (path.empty()) {
    Logger::LogError("[LogError] LoadSprite path is null");
    return nullptr;
  }
  Object* obj = Assets().Loads<engine::Sprite>(path);
  // The default picture is loaded as a single asset, which is its texture: it is shown as a sprite too.
  if (!obj) obj = Assets().Load(defaultPath.empty() ? kDefaultSprite : defaultPath, false);
  return AsSprite(obj);
}

void ResourceManager::LoadSpriteAsync(const std::string& path,
                                      engine::Callback<void(engine::Sprite*)> callback, int /*type*/,
                                      bool /*isAsync*/) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](LoadSpriteAsync) path is null");
    if (callback) callback(nullptr);
    return;
  }
  // There is no default picture here: on a miss the callback gets null and the caller decides what
  // to show.
  Assets().LoadsAsync(path, [callback](Object* obj) {
    if (callback) callback(AsSprite(obj));
  });
}

engine::Texture* ResourceManager::LoadTexture(const std::string& path, engine::Component* image,
                                              const std::string& defaultPath, int /*type*/) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](LoadTexture) path is null");
    return nullptr;
  }
  Object* obj = Assets().Loads<engine::Asset>(path);
  if (!obj) {
    // The default does not pass through AsTexture: it must itself be a texture, or the result is
    // null, and the image's uv rectangle is left alone.
    return dynamic_cast<engine::Texture*>(
        Assets().Load(defaultPath.empty() ? kDefaultTexture : defaultPath, false));
  }
  return AsTexture(obj, image);
}

void ResourceManager::LoadTextureAsync(const std::string& path,
                                       engine::Callback<void(engine::Texture*)> callback,
                                       engine::Component* image, int /*type*/, bool /*isAsync*/) {
  if (path.empty()) {
    Logger::LogError("[LogError] LoadTextureAsync path is null");
    if (callback) callback(nullptr);
    return;
  }
  // Frames may pass before the load ends, so the image is kept as a handle and asked for again in
  // the callback. If it comes back null, only the fitting is skipped; the texture still reaches
  // the callback.
  engine::Handle<engine::Component> target(image);
  Assets().LoadsAsync(path, [callback, target](Object* obj) {
    engine::Texture* texture = AsTexture(obj, target.get());
    if (callback) callback(texture);
  });
}

engine::Texture* ResourceManager::LoadRawresFile(const std::string& path, int width, int height) {
  const std::string updatePath = PathUtil::GetUpdateRootPath() + path;
  // The update copy is used only when it exists and versions are not ignored. In the other cases
  // the file comes from the streaming assets, under "/resources/", the platform's name and the
  // path.
  const std::string file =
      !FileUtil::Exists(updatePath) || core::ConfigManager::IgnoreVersion()
          ? ResPathUtil::GetStreamingAssetsPath() + "/resources/" + ResPathUtil::GetOS() + "/" + path
          : updatePath;
  // Raw files are not entries of the resource lists, so the key registry never flags them: a wrapped one is
  // known by the wrapper's tag, which the wrapped read looks for.
  const std::optional<Bytes> bytes = FileUtil::ReadEncryptByte(file);
  if (!bytes) return nullptr;
  // This texture is made here and not loaded through the asset cache, so no path reference stands
  // for it and ReleaseAsset is not the way to give it back.
  auto* texture = engine::Asset::Make<engine::Texture>(FileManager::Instance().GetFileNameWithOut(path));
  texture->width = width;
  texture->height = height;
  texture->mipmaps = false;
  texture->filter = engine::FilterMode::Bilinear;
  if (!texture->LoadImage(*bytes)) {
    Logger::LogError("[ResourceManager](LoadRawresFile) not a picture: " + file, false);
    // Nobody else has seen the texture yet, so it is unloaded here before the caller gets null.
    engine::Asset::Unload(texture);
    return nullptr;
  }
  return texture;
}

void ResourceManager::LoadSpriteRawresPathAsync(const std::string& path, int width, int height,
                                                engine::Callback<void(engine::Sprite*)> callback) {
  // The file is read and decoded within this call, so a large picture holds up the frame. The
  // callback runs only when there is a picture. The sprite's pivot is the corner (0, 0), unlike
  // the centre used for cached textures.
  engine::Texture* texture = LoadRawresFile(path, width, height);
  if (texture && callback) callback(WholeSprite(*texture, {0, 0}));
}

void ResourceManager::LoadTextureRawresPathAsync(const std::string& path, int width, int height,
                                                 engine::Callback<void(engine::Texture*)> callback) {
  engine::Texture* texture = LoadRawresFile(path, width, height);
  if (texture && callback) callback(texture);
}

void ResourceManager::LoadEmojiText(const std::string& path) {
  Assets().LoadAsync(
      path,
      [](Object* obj) {
        auto* text = dynamic_cast<engine::TextAsset*>(obj);
        // A failed load or an object of another type leaves the table set earlier in place.
        if (!text) return;
        const auto started = std::chrono::steady_clock::now();
        if (ui_hooks->setEmojiTable) ui_hooks->setEmojiTable(Lines(text->text()));
        Logger::Log(fmt::format("[Log] game load emoji text asset use time:{}", Milliseconds(started)));
      },
      true);
}

void ResourceManager::LoadFilter(const std::string& path) {
  Assets().LoadAsync(
      path,
      [path](Object* obj) {
        if (!obj) return;
        const auto started = std::chrono::steady_clock::now();
        if (ui_hooks->loadFilter) ui_hooks->loadFilter(dynamic_cast<engine::TextAsset*>(obj));
        Logger::Log(fmt::format("[Log] game load filter asset use time:{}", Milliseconds(started)));
        // The reference is given back only after the hook has returned, because the hook reads the
        // words during its call. An asset that did not load left above and has no reference to
        // return.
        AssetManager::Instance().ReleaseAsset(path);
      },
      false);
}

void ResourceManager::PreLoadScene(const std::string& path, FinishCallback finish,
                                   LoadProgressCallback progress) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](PreLoadScene) path is null");
    // No load was started, so the caller is told directly and the pools are not recycled.
    if (finish) finish(false);
    return;
  }
  Assets().LoadSceneAsync(path, RecyclingFirst(std::move(finish)), std::move(progress),
                          LoadSceneMode::Additive);
}

void ResourceManager::LoadScene(const std::string& path) {
  if (path.empty()) {
    Logger::LogWarn("[ResourceManager](LoadScene) path is null");
    return;
  }
  // This load is not spread over frames and has no callback, so the pools are recycled right after
  // it.
  Assets().Loader().LoadScene(path);
  Pool::Recycle();
}

void ResourceManager::LoadSceneAsync(const std::string& path, FinishCallback finish,
                                     LoadProgressCallback progress, LoadSceneMode mode) {
  if (path.empty()) {
    Logger::LogError("[ResourceManager](LoadSceneAsync)path is null or empty");
    if (finish) finish(false);
    return;
  }
  Assets().LoadSceneAsync(path, RecyclingFirst(std::move(finish)), std::move(progress), mode);
}

void ResourceManager::UnloadScene(const std::string& sceneName, engine::Callback<void(std::string)> finish) {
  // The scene is looked up now, not when the job gets its turn, so the job works on the scene that
  // bore the name at the time of the call.
  core::CoroutineManager::Instance().EnqueueAction(
      StartUnloadScene(engine::SceneManager::GetSceneByName(sceneName), sceneName, std::move(finish)));
}

// The parameters are taken by value because the routine goes on after its caller has returned;
// references could dangle at the first wait.
engine::Routine ResourceManager::StartUnloadScene(engine::Scene scene, std::string name,
                                                  engine::Callback<void(std::string)> finish) {
  // A name that matches no valid scene gives no operation. That is logged, and finish is still
  // called below. Since the end is polled, an unload that takes 0.25 seconds is noticed at about
  // 0.3.
  const std::shared_ptr<engine::SceneLoad> operation =
      scene.IsValid() ? engine::SceneManager::UnloadSceneAsync(scene) : nullptr;
  if (!operation) {
    Logger::LogWarn("[ResourceManager](StartUnloadScene)no loaded scene named " + name);
  } else {
    while (!operation->done()) co_await engine::Seconds(waitTime);
    // The wait spans frames, so the asset manager's existence is checked first. It is told only
    // about scenes that really were unloaded.
    if (AssetManager::HasInstance()) AssetManager::Instance().OnSceneUnloaded(name);
  }
  // Runs on both branches, so hearing the name does not prove that a scene was unloaded.
  if (finish) finish(name);
}

void ResourceManager::MoveSceneRoot(engine::SceneObject* obj) {
  if (!obj) return;
  // The move comes before the activation, so an inactive object wakes up already inside the active
  // scene.
  engine::SceneManager::MoveToScene(obj, engine::SceneManager::GetActiveScene());
  if (!obj->activeFlag()) obj->SetActive(true);
}

void ResourceManager::ChangeActiveScene(const std::string& path) {
  const engine::Scene target = engine::SceneManager::GetSceneByName(path);
  const engine::Scene active = engine::SceneManager::GetActiveScene();
  // A scene that is not loaded cannot take over: nothing changes, the active one stays shown.
  if (!target.IsValid() || !target.isLoaded() || target == active) return;
  // The old roots go off before the new ones come on, so the two scenes are not shown together.
  // Nothing records which roots were on, so switching back later turns on every root of that
  // scene.
  for (engine::SceneObject* root : active.GetRootObjects()) {
    if (root->activeFlag()) root->SetActive(false);
  }
  for (engine::SceneObject* root : target.GetRootObjects()) {
    if (!root->activeFlag()) root->SetActive(true);
  }
  engine::SceneManager::SetActiveScene(target);
}

void ResourceManager::SetSceneActive(const std::string& path, bool flag) {
  const engine::Scene scene = engine::SceneManager::GetSceneByName(path);
  if (!scene.IsValid()) return;
  for (engine::SceneObject* root : scene.GetRootObjects()) {
    if (root->activeFlag() != flag) root->SetActive(flag);
  }
  // Switching a scene off does not choose another active scene; even if this was the active one,
  // it stays so.
  if (flag) engine::SceneManager::SetActiveScene(scene);
}

engine::Scene ResourceManager::GetActiveScene() { return engine::SceneManager::GetActiveScene(); }

engine::Scene ResourceManager::GetSceneByName(const std::string& name) {
  return engine::SceneManager::GetSceneByName(name);
}

std::vector<std::string> ResourceManager::GetAllScenes() {
  std::vector<std::string> names;
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    names.push_back(engine::SceneManager::GetSceneAt(i).name());
  }
  return names;
}

// Waits for one frame and looks at no audio state.
engine::Routine ResourceManager::WaitAudioState() { co_await engine::NextFrame(); }

void ResourceManager::ReleaseAsset(const std::string& path, bool /*immediately*/) {
  Assets().ReleaseAsset(path);
}

void ResourceManager::AddNotUnload(const std::string& path) { Assets().AddNotUnload(path); }

void ResourceManager::UnloadUnuseAssetByCount(float cacheTime) {
  Assets().UnloadUnuseAssetByCount(cacheTime);
}

void ResourceManager::UnloadUnuseAssetByScene(float cacheTime) {
  Assets().UnloadUnuseAssetByScene(cacheTime);
}

void ResourceManager::UnloadUnuseABByCount(int abUnSec) { Assets().UnloadUnuseABByCount(abUnSec); }

void ResourceManager::UnloadKeepUnloadedAB(float cacheTime) {
  // The value is a point in engine time, not a length of time. At 300 seconds, 0 becomes 300 and
  // takes in all kept bundles last used before now; to spare those used in the last 60 seconds,
  // pass 240.
  if (cacheTime <= 0) cacheTime = static_cast<float>(engine::Time::time());
  ABManager::Instance().UnloadKeepUnloadedAB(cacheTime);
}

void ResourceManager::UnloadNotRefCountAB(float cacheTime) {
  // The same rule as in UnloadKeepUnloadedAB: zero or less stands for the present moment.
  if (cacheTime <= 0) cacheTime = static_cast<float>(engine::Time::time());
  ABManager::Instance().UnloadNotRefCountAB(cacheTime);
}

int ResourceManager::GetABCacheCount() { return Assets().GetABCacheCount(); }

int ResourceManager::GetMissingBundleCount() { return Assets().Loader().GetMissingBundleCount(); }

int ResourceManager::GetRawAssetCacheCount() { return Assets().GetRawAssetCacheCount(); }

bool ResourceManager::IsLoadedAsset(const std::string& path) { return Assets().IsLoadedAsset(path); }

bool ResourceManager::IsNewestAsset(const std::string& assetPath) {
  // Only bundles are compared with the download state; the other modes count every asset as
  // current.
  if (!Assets().Loader().IsLoadAB()) return true;
  return DownloadManager::Instance().IsNewestAsset(assetPath);
}

void ResourceManager::SetSprite(engine::Component* image, engine::Sprite* sprite) {
  // A null sprite leaves the image as it is, so this call cannot be used to clear a picture.
  // SetTexture follows the same rule.
  if (image && sprite && ui_hooks->setSprite) ui_hooks->setSprite(image, sprite);
}

void ResourceManager::SetTexture(engine::Component* rawImage, engine::Texture* texture) {
  if (rawImage && texture && ui_hooks->setTexture) ui_hooks->setTexture(rawImage, texture);
}

void ResourceManager::DestroySceneObject(engine::SceneObject* obj, float delay) {
  engine::Destroy(obj, delay);
}

}  // namespace ormo::resources
