/*
 * Converts a whole-texel area to the engine's float rectangle and to readable text that includes
 * the derived top and right edges.
 */
#include "ui/atlas/integer_rectangle.h"

#include <fmt/format.h>

namespace ormo::ui {

Rect IntegerRectangle::rect() const {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
          static_cast<float>(height)};
}

std::string IntegerRectangle::ToString() const {
  return fmt::format("x{}_y:{}_width:{}_height{}_top:{}_right{}", x, y, width, height, top(), right());
}

}  // namespace ormo::ui
