// What waits for this frame's layout phase: the layout roots to compute and the graphics whose meshes are
// to be built, in the order they were queued. For development tools that trace rebuilds; entries of
// destroyed elements read as null. Main thread only.
#pragma once

#include <vector>

namespace ormo::engine {

class Graphic;
class RectTransform;

std::vector<RectTransform*> PendingLayoutRebuilds();
std::vector<Graphic*> PendingGraphicRebuilds();

}  // namespace ormo::engine
