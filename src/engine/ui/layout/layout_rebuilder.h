// LayoutRebuilder: computes layouts. Whoever changes what a layout depends on marks the rectangle; the
// rebuilder walks up to the outermost layout group above it (the layout root) and computes that tree in the
// frame's layout phase, once however often it was marked. Marks made while layouts are being computed (the
// rectangles that the layout itself sets) are not taken up again. Main thread only.
#pragma once

#include "engine/describe/member_text.h"

namespace ormo::engine {

class RectTransform;

class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Computes the layout of the tree at `layout_root` now: sizes from the leaves up and placement from the
  // root down, horizontally and then vertically.
  static void RebuildLayoutNow(RectTransform& layout_root);

  static void Mark(RectTransform* rect) {
    if (rect) MarkLayoutForRebuild(*rect);
  }
  static void ForceRebuild(RectTransform* rect) {
    if (rect) RebuildLayoutNow(*rect);
  }

  static void Describe(auto& type) {
    type.Named("LayoutRebuilder");
    type.Static("MarkLayoutForRebuild", &LayoutRebuilder::Mark,
                Says("rect",
                     "asks for the layout around rect (from the outermost layout group above it) to be "
                     "computed in this frame's layout phase; nil is ignored"));
    type.Static("RebuildLayoutNow", &LayoutRebuilder::ForceRebuild,
                Says("rect",
                     "computes the layout of the tree at rect now, sizes from the leaves up and placement "
                     "from the root down; nil is ignored"));
  }
};

}  // namespace ormo::engine
