#include "engine/audio/audio_libraries.h"

#include <type_traits>

#include "engine/device/shared_library.h"

namespace ormo::engine {

#define ORMO_LIBRARY_RESOLVE(name) \
  made.name = library.Function<std::remove_pointer_t<decltype(made.name)>>(#name);

const OpenAlLibrary& OpenAl() {
  static const OpenAlLibrary functions = [] {
    static const SharedLibrary library("sound device", {"libopenal.so.1", "libopenal.so"});
    OpenAlLibrary made;
    ORMO_OPENAL_FUNCTIONS(ORMO_LIBRARY_RESOLVE)
    return made;
  }();
  return functions;
}

const SoundFileLibrary& SoundFile() {
  static const SoundFileLibrary functions = [] {
    static const SharedLibrary library("sound decoding", {"libsndfile.so.1", "libsndfile.so"});
    SoundFileLibrary made;
    ORMO_SOUND_FILE_FUNCTIONS(ORMO_LIBRARY_RESOLVE)
    return made;
  }();
  return functions;
}

#undef ORMO_LIBRARY_RESOLVE

}  // namespace ormo::engine
