// What the UI toolkit does for the layers below it: the resource facade hands it the word list and the
// emoji table, and shows sprites and textures on image elements through it. The app calls Install once
// the globals are fresh (at every boot). Main thread only.
#pragma once

namespace ormo::ui {

void InstallResourceHooks();

}  // namespace ormo::ui
