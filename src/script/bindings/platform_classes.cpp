// The platform services that scripts see, as globals.
#include "engine/audio/audio_listener.h"
#include "platform/audio/audio_manager.h"
#include "platform/sdk/game_sdk_manager.h"
#include "platform/voice/tmg_manager.h"
#include "script/binding/machine.h"
#include "script/host/coroutine_runner.h"

namespace ormo::script {
namespace {

const BindingList kPlatformClasses =
    Classes<platform::AudioManager, platform::GameSdkManager, platform::TMGManager>("");
const BindingList kPlatformEngineClasses = Classes<engine::AudioListener>("Engine");

}  // namespace
}  // namespace ormo::script
