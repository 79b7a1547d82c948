/*
 * Loads the pieces of content a game may lack, each behind a HasOptional test that takes the path
 * and a sentence on what goes without it. GameInit calls all of these in turn, and OrmoApp's
 * restart repeats the font, the banks and the shaders when it needs them.
 */
#include "app/boot/optional_content.h"

#include "platform/audio/audio_manager.h"
#include "render/shader/shader_manager.h"
#include "resources/cache/resource_manager.h"
#include "resources/paths/path_util.h"

namespace ormo::app {
namespace {

using resources::PathUtil;

resources::ResourceManager& Resources() { return resources::ResourceManager::Instance(); }

// Shared by both shader bundles, since the lack of either is reported in the same words.
constexpr const char* kWithoutShaders = "the scripts' FindShader knows the engine's own shaders alone";

}  // namespace

void OptionalContent::LoadFontAndBanks() {
  if (Resources().HasOptional(PathUtil::GetFontPath(), "no UI font is kept loaded for the screens"))
    Resources().PreLoadFont(PathUtil::GetFontPath());
  // Called without a HasOptional test here, and also when the font is missing.
  platform::AudioManager::Instance().LoadGlobalBanks();
}

// Loaded at the first start; OrmoApp's restart does not load it again.
void OptionalContent::LoadWordList() {
  if (Resources().HasOptional(PathUtil::GetFilterChatPath(), "chat text is not filtered"))
    Resources().LoadFilter(PathUtil::GetFilterChatPath());
}

void OptionalContent::LoadEmojiTable() {
  if (Resources().HasOptional(PathUtil::GetEmojiPath(), "rich text shows emoji tags as they are written"))
    Resources().LoadEmojiText(PathUtil::GetEmojiPath());
}

engine::Routine OptionalContent::LoadPreloadShaders() {
  // Without the bundle the shader manager hears of none, which answers the scripts that wait for shaders.
  if (!Resources().HasOptional(PathUtil::GetPreLoadShaderName(), kWithoutShaders))
    co_await render::ShaderManager::Instance().StartSetShaderAB(nullptr, true);
  else
    co_await Resources().LoadShader(PathUtil::GetPreLoadShaderName(), true);
}

// Ends quietly without the bundle; unlike LoadPreloadShaders it does not report the lack to the
// shader manager. Callers start it without waiting.
engine::Routine OptionalContent::RegisterOnDemandShaders() {
  if (!Resources().HasOptional(PathUtil::GetAllShaderName(), kWithoutShaders)) co_return;
  co_await Resources().LoadShader(PathUtil::GetAllShaderName(), false);
}

}  // namespace ormo::app
