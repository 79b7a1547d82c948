// The sound libraries' functions, loaded when the first sound device opens or the first sound is decoded,
// so that a run that plays nothing never loads them. Any thread may call them once loaded, as the libraries
// allow.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include "engine/device/shared_library.h"

namespace ormo::engine {

// clang-format off
#define ORMO_OPENAL_FUNCTIONS(X) \
  X(alBufferData) \
  X(alDeleteBuffers) \
  X(alDeleteSources) \
  X(alDistanceModel) \
  X(alGenBuffers) \
  X(alGenSources) \
  X(alGetError) \
  X(alGetSourcei) \
  X(alListener3f) \
  X(alListenerfv) \
  X(alSource3f) \
  X(alSourcePlay) \
  X(alSourceStop) \
  X(alSourcef) \
  X(alSourcei) \
  X(alcCloseDevice) \
  X(alcCreateContext) \
  X(alcDestroyContext) \
  X(alcGetProcAddress) \
  X(alcIsExtensionPresent) \
  X(alcMakeContextCurrent) \
  X(alcOpenDevice)
// clang-format on

// clang-format off
#define ORMO_SOUND_FILE_FUNCTIONS(X) \
  X(sf_close) \
  X(sf_open_virtual) \
  X(sf_readf_float)
// clang-format on

// The names are the libraries' own: `OpenAl().alSourcePlay(source)`.
struct OpenAlLibrary {
  ORMO_OPENAL_FUNCTIONS(ORMO_LIBRARY_MEMBER)
};

struct SoundFileLibrary {
  ORMO_SOUND_FILE_FUNCTIONS(ORMO_LIBRARY_MEMBER)
};

// Each loads its library the first time; throws ormo::Error when it is missing.
const OpenAlLibrary& OpenAl();
const SoundFileLibrary& SoundFile();

}  // namespace ormo::engine
