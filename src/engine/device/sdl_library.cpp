#include "engine/device/sdl_library.h"

#include <atomic>
#include <type_traits>

#include "engine/device/shared_library.h"

namespace ormo::engine {
namespace {

std::atomic<bool> loaded{false};

}  // namespace

const SdlLibrary& Sdl() {
  static const SdlLibrary functions = [] {
    static const SharedLibrary library("window system", {"libSDL2-2.0.so.0", "libSDL2.so"});
    SdlLibrary made;
#define ORMO_SDL_RESOLVE(name) \
  made.name = library.Function<std::remove_pointer_t<decltype(made.name)>>("SDL_" #name);
    ORMO_SDL_FUNCTIONS(ORMO_SDL_RESOLVE)
#undef ORMO_SDL_RESOLVE
    loaded = true;
    return made;
  }();
  return functions;
}

bool SdlLoaded() { return loaded; }

}  // namespace ormo::engine
