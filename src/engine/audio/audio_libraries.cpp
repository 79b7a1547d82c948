/*
 * Turns the header's two function lists into library tables, giving each a label and two file
 * names.
 */
#include "engine/audio/audio_libraries.h"

namespace ormo::engine {

ORMO_LIBRARY_TABLE(OpenAlLibrary, OpenAl, ORMO_OPENAL_FUNCTIONS, "sound device", "libopenal.so.1",
                   "libopenal.so")
ORMO_LIBRARY_TABLE(SoundFileLibrary, SoundFile, ORMO_SOUND_FILE_FUNCTIONS, "sound decoding",
                   "libsndfile.so.1", "libsndfile.so")

}  // namespace ormo::engine
