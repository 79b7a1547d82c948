#include "engine/device/clipboard.h"

#include "engine/base/global.h"
#include "engine/device/sdl_library.h"

namespace ormo::engine {
namespace {

Global<std::string> kept;

// A run that never opened a window never loaded the window system: the text stays with us.
bool WindowSystem() { return SdlLoaded() && Sdl().SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void Clipboard::SetText(const std::string& text) {
  *kept = text;
  if (WindowSystem()) Sdl().SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::Text() {
  if (!WindowSystem()) return *kept;
  char* text = Sdl().SDL_GetClipboardText();
  std::string copy = text ? text : "";
  Sdl().SDL_free(text);
  return copy;
}

}  // namespace ormo::engine
