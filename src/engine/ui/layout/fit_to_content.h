// FitToContent: sizes its own rectangle along each axis to the minimum or preferred size that the layout
// elements on its object ask for, or leaves that axis alone. Main thread only.
#pragma once

#include "engine/ui/layout/layout_element.h"

namespace ormo::engine {

// Sizes its own rectangle to what the layout elements on its object ask for.
class FitToContent : public UIComponent, public ISelfSizing {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit() const { return horizontal_fit_; }
  void SetHorizontalFit(FitMode mode);
  FitMode verticalFit() const { return vertical_fit_; }
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectSizeChanged() override { SetDirty(); }

  static void Describe(auto& type) {
    type.Named("FitToContent");
    type.Base(of<UIComponent>);
    type.Saved("horizontalFit", &FitToContent::horizontal_fit_,
               Says("how the width is fitted, as content stores it"));
    type.Saved("verticalFit", &FitToContent::vertical_fit_,
               Says("how the height is fitted, as content stores it"));
    type.Property("horizontalFit", &FitToContent::horizontalFit, &FitToContent::SetHorizontalFit,
                  Says("Unconstrained leaves the width alone, MinSize and PreferredSize set it to what the "
                       "layout elements on the object ask for"));
    type.Property("verticalFit", &FitToContent::verticalFit, &FitToContent::SetVerticalFit,
                  Says("Unconstrained leaves the height alone, MinSize and PreferredSize set it to what the "
                       "layout elements on the object ask for"));
    type.Method("SetLayoutHorizontal", &FitToContent::SetLayoutHorizontal,
                Says("", "fits the width now (the layout phase does this by itself)"));
    type.Method("SetLayoutVertical", &FitToContent::SetLayoutVertical, Says("", "fits the height now"));
    type.Enum("FitMode",
              {{"Unconstrained", FitMode::Unconstrained},
               {"MinSize", FitMode::MinSize},
               {"PreferredSize", FitMode::PreferredSize}},
              Says("the values horizontalFit and verticalFit take"));
  }

 private:
  void Fit(int axis);
  void SetDirty();

  FitMode horizontal_fit_ = FitMode::Unconstrained;
  FitMode vertical_fit_ = FitMode::Unconstrained;
};

}  // namespace ormo::engine
