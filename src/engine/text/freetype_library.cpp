#include "engine/text/freetype_library.h"

#include <type_traits>

#include "engine/device/shared_library.h"

namespace ormo::engine {

const FreeTypeLibrary& FreeType() {
  static const FreeTypeLibrary functions = [] {
    static const SharedLibrary library("glyph", {"libfreetype.so.6", "libfreetype.so"});
    FreeTypeLibrary made;
#define ORMO_FREETYPE_RESOLVE(name) \
  made.name = library.Function<std::remove_pointer_t<decltype(made.name)>>(#name);
    ORMO_FREETYPE_FUNCTIONS(ORMO_FREETYPE_RESOLVE)
#undef ORMO_FREETYPE_RESOLVE
    return made;
  }();
  return functions;
}

}  // namespace ormo::engine
