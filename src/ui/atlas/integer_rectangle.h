// IntegerRectangle: an area of an atlas texture in whole texels, origin at the texture's bottom-left corner,
// y growing upwards. Value type; any thread.
#pragma once

#include <string>

#include "engine/math/geometry.h"

namespace ormo::ui {

struct IntegerRectangle {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int id = 0;  // free for the owner's use; the packer never reads it

  int right() const { return x + width; }
  int top() const { return y + height; }
  int size() const { return width * height; }
  Rect rect() const;
  std::string ToString() const;

  bool operator==(const IntegerRectangle&) const = default;
};

}  // namespace ormo::ui
