// Where a list stands in its data, told by item counts. A list holds only the items near its view, so the
// content's own length says nothing of the whole: the track takes the mean length of the items under the
// content as every item's length, and reads the position as the data scrolled past the view's leading
// edge over the data the view cannot show. Both list families read their normalised positions and size
// their scroll bars from it. Plain values, any thread.
#pragma once

#include <algorithm>
#include <cmath>

namespace ormo::ui {

struct CountTrack {
  float extent = 0;  // mean length of one item along the axis
  int first = 0;     // data index of the first item under the content
  int total = 0;     // items in the data
  float view = 0;    // the view's length
  float lead = 0;    // how far the view's leading edge stands past the content's, towards the end

  // Counts that give no position: no data, or nothing under the content.
  static bool Valid(int total, int shown) { return total > 0 && shown > 0; }

  float length() const { return extent * float(total); }
  float scrolled() const { return extent * float(first) + lead; }

  // 0 at the start of the data, 1 at its end. When the whole data fits the view there is no such range:
  // the position is 1 when the data has been scrolled in (or, with `one_when_pulled_back`, pulled back
  // past its start), else 0.
  float Normalized(bool one_when_pulled_back = false) const {
    const float hidden = length() - view;
    if (hidden <= 0) return (one_when_pulled_back ? scrolled() < 0 : scrolled() > 0) ? 1.f : 0.f;
    return scrolled() / hidden;
  }

  // How far the data must move back (against the direction of reading) for the position to read `value`.
  float CorrectionFor(float value) const { return scrolled() - value * (length() - view); }

  // A scroll bar's handle: the share of the data in view, the view shortened by how far the content is
  // pulled past an edge; 1 when nothing can be told.
  static float ScrollbarSize(float view, float pulled, float content, int shown, int total) {
    if (content <= 0 || total <= 0) return 1;
    return std::clamp((view - std::abs(pulled)) / content * float(shown) / float(total), 0.f, 1.f);
  }
};

}  // namespace ormo::ui
