#include "engine/device/clipboard.h"

#include <SDL.h>

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

Global<std::string> kept;

bool WindowSystem() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void Clipboard::SetText(const std::string& text) {
  *kept = text;
  if (WindowSystem()) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::Text() {
  if (!WindowSystem()) return *kept;
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  SDL_free(text);
  return copy;
}

}  // namespace ormo::engine
