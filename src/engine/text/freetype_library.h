// The glyph library's functions, loaded when the first typeface opens, so that a run that lays out no text
// never loads the library or the image and compression libraries it pulls in. Main thread only, as the
// typefaces.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/device/shared_library.h"

namespace ormo::engine {

// clang-format off
#define ORMO_FREETYPE_FUNCTIONS(X) \
  X(FT_Done_Face) \
  X(FT_Get_Char_Index) \
  X(FT_Init_FreeType) \
  X(FT_Load_Glyph) \
  X(FT_New_Memory_Face) \
  X(FT_Outline_Embolden) \
  X(FT_Outline_Transform) \
  X(FT_Render_Glyph) \
  X(FT_Set_Pixel_Sizes)
// clang-format on

// The names are the library's own: `FreeType().FT_Load_Glyph(face, index, flags)`.
struct FreeTypeLibrary {
  ORMO_FREETYPE_FUNCTIONS(ORMO_LIBRARY_MEMBER)
};

// Loads the library the first time; throws ormo::Error when it is missing.
const FreeTypeLibrary& FreeType();

}  // namespace ormo::engine
