// The window system's functions, from its library, loaded when a window first opens. Only the window and
// the clipboard use it; main thread only, as the window system itself.
#pragma once

#include <SDL2/SDL.h>

namespace ormo::engine {

#define ORMO_SDL_FUNCTIONS(X)                                                                               \
  X(CreateWindow)                                                                                           \
  X(DestroyWindow) X(GL_CreateContext) X(GL_DeleteContext) X(GL_GetDrawableSize) X(GL_LoadLibrary)          \
      X(GL_SetAttribute) X(GL_SetSwapInterval) X(GL_SwapWindow) X(GetClipboardText) X(GetError)             \
          X(GetKeyName) X(GetWindowSize) X(InitSubSystem) X(PollEvent) X(QuitSubSystem) X(SetClipboardText) \
              X(SetHint) X(WasInit) X(free)

struct SdlLibrary {
#define ORMO_SDL_MEMBER(name) decltype(&::SDL_##name) name;
  ORMO_SDL_FUNCTIONS(ORMO_SDL_MEMBER)
#undef ORMO_SDL_MEMBER
};

// Loads the library the first time; throws ormo::Error when it is missing.
const SdlLibrary& Sdl();
// Whether anything has loaded it yet, so that a question such as "is there a window system" needs no
// load.
bool SdlLoaded();

}  // namespace ormo::engine
