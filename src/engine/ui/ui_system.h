// The canvases' share of the frame: the lists of what changed and the layout-phase work that takes them up
// (see canvas.h). Not for use outside src/engine/ui/.
#pragma once

namespace ormo::engine {

class Canvas;
class CanvasScaler;
class Graphic;

namespace ui_system {

// Makes sure the layout phase and the draw hooks of the canvases are installed in the current world.
void Install();
void AddCanvas(Canvas& canvas);
void RemoveCanvas(Canvas& canvas);
void AddScaler(CanvasScaler& scaler);
void RemoveScaler(CanvasScaler& scaler);
// Builds the graphic's mesh in this frame's layout phase.
void QueueGraphic(Graphic& graphic);
// Graphics whose meshes depend on something outside them (a font's glyph atlas): asked every layout phase.
void AddWatched(Graphic& graphic);
void RemoveWatched(Graphic& graphic);
void AddFade(Graphic& graphic);
// The layout phase's work, also run by Canvas::UpdateCanvasesNow.
void UpdateCanvases();
// Computes the layouts marked for rebuilding (defined with the layout rebuilder).
void RunLayouts();

}  // namespace ui_system
}  // namespace ormo::engine
