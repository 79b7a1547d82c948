/*
 * Sdl() raises the flag only after Load() returns, so a load that throws leaves SdlLoaded() false.
 */
#include "engine/device/sdl_library.h"

#include <atomic>

namespace ormo::engine {
namespace {

std::atomic<bool> loaded{false};

ORMO_LIBRARY_TABLE(SdlLibrary, Load, ORMO_SDL_FUNCTIONS, "window system", "libSDL2-2.0.so.0", "libSDL2.so")

}  // namespace

const SdlLibrary& Sdl() {
  const SdlLibrary& functions = Load();
  loaded = true;
  return functions;
}

bool SdlLoaded() { return loaded; }

}  // namespace ormo::engine
