/*
 * Resolves each function of the GL table by its own name, on the first call that succeeds; a throw
 * leaves the next call to try again.
 */
#include "engine/gpu/gl_api.h"

#include "engine/device/shared_library.h"

namespace ormo::engine {

void LoadGl() {
  static const bool loaded = [] {
    static const SharedLibrary library("GPU", {"libGLESv2.so.2", "libGLESv2.so"});
#define ORMO_GL_RESOLVE(name, type) \
  gl_functions::name = reinterpret_cast<type>(library.Function<void()>(#name));
    ORMO_GL_FUNCTIONS(ORMO_GL_RESOLVE)
#undef ORMO_GL_RESOLVE
    return true;
  }();
  (void)loaded;
}

}  // namespace ormo::engine
