/*
 * Plays clips through OpenAL on a fixed pool of sources created with the device. LoadClip turns a
 * sound file into a 16-bit buffer, Play puts it on an idle source and returns a voice id, and
 * Update and Stop resolve that id through SourceOf, so an id whose source has been reused does
 * nothing. OpenAL calls act on the current context, so methods make this device's context current
 * before touching sources, buffers or the listener; Apply relies on its callers for that.
 */
#include "engine/audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/audio_libraries.h"
#include "engine/audio/sound_decoder.h"
#include "engine/base/log.h"

namespace ormo::engine {

struct OpenAlAudioDevice::Private {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Null for a device from OpenDefault, which is how Render knows that it has nothing to return.
  LPALCRENDERSAMPLESSOFT render = nullptr;  // loopback devices only
};

namespace {

// Voice ids: the source's slot in the low byte, its generation above.
constexpr uint32_t kSlotBits = 8;
// Generation 3 in slot 5 makes the id 3 << 8 | 5 = 773, and 773 & 255 gives slot 5 back. Eight
// bits allow at most 256 slots.
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

void MakeCurrent(ALCcontext* context) { OpenAl().alcMakeContextCurrent(context); }

}  // namespace

std::shared_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenDefault() {
  auto state = std::make_unique<Private>();
  state->device = OpenAl().alcOpenDevice(nullptr);
  if (!state->device) {
    Log::Warning("No sound device could be opened; sound stays silent");
    return nullptr;
  }
  state->context = OpenAl().alcCreateContext(state->device, nullptr);
  if (!state->context) {
    // No OpenAlAudioDevice exists yet whose destructor would close the device, so it is closed
    // here.
    OpenAl().alcCloseDevice(state->device);
    Log::Warning("The sound device gave no context; sound stays silent");
    return nullptr;
  }
  return std::shared_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(state)));
}

std::shared_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int rate) {
  if (!OpenAl().alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      OpenAl().alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto state = std::make_unique<Private>();
  state->render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(OpenAl().alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !state->render) return nullptr;
  state->device = open(nullptr);
  if (!state->device) return nullptr;
  // Pairs of name and value, ended by 0. Stereo floats must match the two floats per frame that
  // Render allocates.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               rate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  state->context = OpenAl().alcCreateContext(state->device, attributes);
  if (!state->context) {
    OpenAl().alcCloseDevice(state->device);
    return nullptr;
  }
  return std::shared_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(state)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Private> state) : state_(std::move(state)) {
  MakeCurrent(state_->context);
  // Gain falls as the inverse of distance: with reference distance 1 and rolloff 1, a voice 4
  // units away plays at 1/4. Beyond the maximum distance it gets no quieter.
  OpenAl().alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  voices_.reserve(kVoices);
  for (int i = 0; i < kVoices; ++i) {
    ALuint source = 0;
    OpenAl().alGenSources(1, &source);
    // An implementation may grant fewer sources than asked for; Play then works with those
    // obtained so far.
    if (OpenAl().alGetError() != AL_NO_ERROR) break;
    voices_.push_back({source, 0});
  }
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  MakeCurrent(state_->context);
  // Sources go before buffers, since a buffer still attached to a source cannot be deleted. The
  // context is then released before it is destroyed, and the device is closed last.
  for (const Voice& voice : voices_) {
    OpenAl().alSourceStop(voice.source);
    OpenAl().alDeleteSources(1, &voice.source);
  }
  for (const auto& [id, clip] : clips_) OpenAl().alDeleteBuffers(1, &clip.buffer);
  OpenAl().alcMakeContextCurrent(nullptr);
  OpenAl().alcDestroyContext(state_->context);
  OpenAl().alcCloseDevice(state_->device);
}

AudioDevice::ClipId OpenAlAudioDevice::LoadClip(std::string_view encoded, bool mono) {
  std::optional<DecodedSound> sound = DecodeSound(encoded);
  if (!sound || sound->frames() == 0) return 0;
  // The upload below knows only mono and stereo, so sounds with more channels are folded even when
  // mono was not asked for.
  if (mono || sound->channels > 2) *sound = DownmixToMono(*sound);
  std::vector<int16_t> pcm(sound->samples.size());
  // Clamping before scaling keeps loud samples from overflowing 16 bits: 1.5 becomes 32767 and -1
  // becomes -32767.
  std::transform(sound->samples.begin(), sound->samples.end(), pcm.begin(),
                 [](float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767)); });
  MakeCurrent(state_->context);
  ALuint buffer = 0;
  OpenAl().alGenBuffers(1, &buffer);
  // OpenAL copies the samples into the buffer, so pcm may end with this method.
  OpenAl().alBufferData(buffer, sound->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                        static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), sound->rate);
  if (OpenAl().alGetError() != AL_NO_ERROR) {
    OpenAl().alDeleteBuffers(1, &buffer);
    return 0;
  }
  const ClipId id = ++next_clip_;
  clips_[id] = {buffer, pcm.size() * sizeof(int16_t)};
  memory_ += clips_[id].bytes;
  return id;
}

void OpenAlAudioDevice::FreeClip(ClipId clip) {
  const auto found = clips_.find(clip);
  if (found == clips_.end()) return;
  MakeCurrent(state_->context);
  // A source still holding the buffer would keep it from being deleted.
  for (Voice& voice : voices_) {
    ALint attached = 0;
    OpenAl().alGetSourcei(voice.source, AL_BUFFER, &attached);
    if (static_cast<ALuint>(attached) != found->second.buffer) continue;
    OpenAl().alSourceStop(voice.source);
    OpenAl().alSourcei(voice.source, AL_BUFFER, 0);
    // The ids given out for this voice stop matching, so a later Update or Stop with one is
    // ignored.
    ++voice.generation;
  }
  OpenAl().alDeleteBuffers(1, &found->second.buffer);
  memory_ -= found->second.bytes;
  clips_.erase(found);
}

int OpenAlAudioDevice::SourceOf(VoiceId voice) const {
  const uint32_t slot = voice & kSlotMask;
  // Id 0 needs its own test: slot 0 starts at generation 0 and would otherwise match it.
  if (voice == 0 || slot >= voices_.size() || voices_[slot].generation != voice >> kSlotBits) return -1;
  return static_cast<int>(slot);
}

AudioDevice::VoiceId OpenAlAudioDevice::Play(ClipId clip, bool loop, const VoiceSettings& settings) {
  const auto found = clips_.find(clip);
  if (found == clips_.end()) return 0;
  MakeCurrent(state_->context);
  for (uint32_t slot = 0; slot < voices_.size(); ++slot) {
    Voice& voice = voices_[slot];
    ALint state = 0;
    OpenAl().alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // A sound that ran to its end leaves its source stopped, so the slot is reused without a call
    // to Stop.
    if (state == AL_PLAYING || state == AL_PAUSED) continue;
    // The generation has the 24 bits above the slot; after 16777215 it wraps to 0 and is moved on
    // to 1.
    voice.generation = (voice.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
    if (voice.generation == 0) voice.generation = 1;  // so that no voice id is 0
    OpenAl().alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(found->second.buffer));
    OpenAl().alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Settings go in before the start, so that the first samples are not heard with those of the
    // slot's previous voice.
    Apply(static_cast<int>(slot), settings);
    OpenAl().alSourcePlay(voice.source);
    return voice.generation << kSlotBits | slot;
  }
  return 0;
}

void OpenAlAudioDevice::Apply(int slot, const VoiceSettings& settings) {
  const ALuint source = voices_[slot].source;
  OpenAl().alSourcef(source, AL_GAIN, std::max(settings.gain, 0.f));
  OpenAl().alSourcef(source, AL_PITCH, std::clamp(settings.pitch, 0.01f, 16.f));
  if (settings.spatial) {
    OpenAl().alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    // The engine is left-handed and OpenAL right-handed, so z changes sign here and in
    // SetListener.
    OpenAl().alSource3f(source, AL_POSITION, settings.position.x, settings.position.y, -settings.position.z);
    OpenAl().alSourcef(source, AL_REFERENCE_DISTANCE, std::max(settings.min_distance, 0.001f));
    OpenAl().alSourcef(source, AL_MAX_DISTANCE, std::max(settings.max_distance, settings.min_distance));
    OpenAl().alSourcef(source, AL_ROLLOFF_FACTOR, 1);
  } else {
    // A position of zero relative to the listener, with no rolloff, keeps the voice at the same
    // loudness wherever the listener goes.
    OpenAl().alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    OpenAl().alSource3f(source, AL_POSITION, 0, 0, 0);
    OpenAl().alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  }
}

void OpenAlAudioDevice::Update(VoiceId voice, const VoiceSettings& settings) {
  const int slot = SourceOf(voice);
  if (slot < 0) return;
  MakeCurrent(state_->context);
  Apply(slot, settings);
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
  const int slot = SourceOf(voice);
  if (slot < 0) return;
  MakeCurrent(state_->context);
  OpenAl().alSourceStop(voices_[slot].source);
  // Detaching the buffer leaves the clip free to be deleted, and the new generation makes a second
  // Stop with this id do nothing.
  OpenAl().alSourcei(voices_[slot].source, AL_BUFFER, 0);
  ++voices_[slot].generation;
}

void OpenAlAudioDevice::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
  MakeCurrent(state_->context);
  OpenAl().alListener3f(AL_POSITION, position.x, position.y, -position.z);
  // OpenAL takes the forward vector first and the up vector after it, in one array of six.
  const ALfloat orientation[] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  OpenAl().alListenerfv(AL_ORIENTATION, orientation);
}

std::vector<float> OpenAlAudioDevice::Render(int frames) {
  if (!state_->render || frames <= 0) return {};
  MakeCurrent(state_->context);
  // Two interleaved channels: 480 frames need 960 floats.
  std::vector<float> samples(static_cast<size_t>(frames) * 2);
  state_->render(state_->device, samples.data(), frames);
  return samples;
}

}  // namespace ormo::engine
