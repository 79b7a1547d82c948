/*
 * Ties the function list to the library's file names, versioned name first.
 */
#include "engine/text/freetype_library.h"

namespace ormo::engine {

ORMO_LIBRARY_TABLE(FreeTypeLibrary, FreeType, ORMO_FREETYPE_FUNCTIONS, "glyph", "libfreetype.so.6",
                   "libfreetype.so")

}  // namespace ormo::engine
