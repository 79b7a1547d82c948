// The content that the start-up looks for and a game may leave out: the UI font, the global sound banks,
// the chat word list, the emoji table and the two shader bundles. The start-up and a repair's restart load
// them through here: a piece the package lacks is one information record that names it and what goes
// without it; a piece the package holds and that does not load stays an error of its load. Main thread only.
#pragma once

#include "engine/routine/routine.h"

namespace ormo::app {

struct OptionalContent {
  static void LoadFontAndBanks();
  static void LoadWordList();
  static void LoadEmojiTable();
  // The shaders loaded whole while the client starts, to be waited for.
  static engine::Routine LoadPreloadShaders();
  // The bundle of shaders that load one a frame when the scripts ask for them.
  static engine::Routine RegisterOnDemandShaders();
};

}  // namespace ormo::app
