#include "app/boot/splash.h"

#include "core/logger.h"
#include "core/world/base_predefine.h"
#include "engine/assets/texture.h"
#include "engine/scene/scene_object.h"
#include "resources/files/file_util.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"
#include "resources/registry/file_reflector_manager.h"

namespace ormo::app {

float Splash::MatchFor(int screenWidth, int screenHeight) {
  const double screen = static_cast<double>(screenWidth) / static_cast<double>(screenHeight);
  return screen < static_cast<double>(core::BASE_PREDEFINE::REF_DESIGN_WIDTH()) /
                      core::BASE_PREDEFINE::REF_DESIGN_HEIGHT()
             ? 0.f
             : 1.f;
}

engine::Texture* Splash::LoadPicture(const std::string& path) {
  std::optional<resources::Bytes> bytes = resources::FileUtil::ReadAllBytes(path);
  if (!bytes) return nullptr;
  if (resources::FileReflectorManager::Instance().GetFileDecryptKey(path) != 0)
    bytes = resources::QvEncryptDecryptTool::Decrypt(std::move(*bytes), resources::QvEncryptDecryptTool::Key);
  auto* texture = engine::Asset::Make<engine::Texture>("splash");
  texture->width = core::BASE_PREDEFINE::REF_DESIGN_WIDTH();
  texture->height = core::BASE_PREDEFINE::REF_DESIGN_HEIGHT();
  texture->filter = engine::FilterMode::Bilinear;
  texture->mipmaps = false;
  if (!texture->LoadImage(*bytes)) {
    core::Logger::LogError("[Splash](LoadPicture)not a picture: " + path, false);
    engine::Asset::Unload(texture);
    return nullptr;
  }
  return texture;
}

void Splash::ShowLoading() {
  engine::SceneObject* main = engine::SceneObject::Find("Main Object");
  engine::Transform* picture = main ? main->transform().Find("Splash/RawImage") : nullptr;
  if (!picture) return;
  picture->parent()->sceneObject().SetActive(true);
}

}  // namespace ormo::app
