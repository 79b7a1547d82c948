// The window system's functions, from its library, loaded when a window first opens. Only the window and
// the clipboard use it; main thread only, as the window system itself.
#pragma once

#include <SDL2/SDL.h>

#include "engine/device/shared_library.h"

namespace ormo::engine {

// clang-format off
#define ORMO_SDL_FUNCTIONS(X) \
  X(SDL_CreateWindow) \
  X(SDL_DestroyWindow) \
  X(SDL_GL_CreateContext) \
  X(SDL_GL_DeleteContext) \
  X(SDL_GL_GetDrawableSize) \
  X(SDL_GL_LoadLibrary) \
  X(SDL_GL_SetAttribute) \
  X(SDL_GL_SetSwapInterval) \
  X(SDL_GL_SwapWindow) \
  X(SDL_GetClipboardText) \
  X(SDL_GetError) \
  X(SDL_GetKeyName) \
  X(SDL_GetWindowSize) \
  X(SDL_InitSubSystem) \
  X(SDL_PollEvent) \
  X(SDL_QuitSubSystem) \
  X(SDL_SetClipboardText) \
  X(SDL_SetHint) \
  X(SDL_WasInit) \
  X(SDL_free)
// clang-format on

// The names are the library's own: `Sdl().SDL_PollEvent(&event)`.
struct SdlLibrary {
  ORMO_SDL_FUNCTIONS(ORMO_LIBRARY_MEMBER)
};

// Loads the library the first time; throws ormo::Error when it is missing.
const SdlLibrary& Sdl();
// Whether anything has loaded it yet, so that a question such as "is there a window system" needs no
// load.
bool SdlLoaded();

}  // namespace ormo::engine
