// GUI: immediate-mode labels and buttons for development screens. A component derived from
// ImmediateGuiComponent has its OnDrawGui called once a frame, in the layout phase, while it is active and
// enabled; each Label or Button call there places an element for that frame alone. Rectangles are in screen
// pixels from the top left corner.
//
// The elements are kept in a pool on an overlay canvas drawn above every other, so they draw, lay out and
// cost what UI elements do; an element not placed in a frame is hidden. What a frame places is drawn in
// that frame or, when the canvases were laid out before the GUI pass, in the next. A button reports a click
// in the frame the primary button is released over it, when the press began over it too. Main thread only.
#pragma once

#include <string>

#include "engine/describe/class_info.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "engine/text/glyph_font.h"

namespace ormo::engine {

struct LabelStyle {
  int fontSize = 14;
  FontStyle fontStyle = kStyleNormal;
  Color textColor{1, 1, 1, 1};
};

class GUI {
 public:
  static constexpr int kSortingOrder = 32767;

  static void Label(const Rect& position, const std::string& text, const LabelStyle& style = {});
  // True in the frame the button is clicked.
  static bool Button(const Rect& position, const std::string& text, const LabelStyle& style = {});
};

class ImmediateGuiComponent : public Component {
 public:
  virtual void OnDrawGui() = 0;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("ImmediateGuiComponent");
    type.Base(of<Component>);
  }
};

}  // namespace ormo::engine
