/*
 * Opens the default output device through SDL and lets the caller feed it from SDL's audio thread.
 * open_audio_device leaves the device paused and records the format it was granted;
 * start_audio_device then installs the fill function and unpauses it. From there sdl_callback
 * passes each buffer request to that function, while the caller can poll take_audio_device_error
 * for a stop.
 */
#include "platform/audio_device.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace vt::os {

// Lives on the heap behind the handle, so its address stays the same when an AudioDevice is moved.
// SDL holds that address as the callback's userdata.
struct AudioDeviceState {
  SDL_AudioDeviceID id = 0;
  AudioDeviceConfig config;
  std::uint8_t silence = 0;
  AudioFill fill = nullptr;  // set under the device lock before it starts
  void* user = nullptr;
  bool stop_reported = false;
};

void AudioDeviceClose::operator()(AudioDeviceState* d) const {
  if (!d) return;
  // Closing waits for a running callback to return, so `user` is never used after.
  if (d->id != 0) {
    SDL_CloseAudioDevice(d->id);
    // SDL counts subsystem starts, so this pairs with the SDL_InitSubSystem in open_audio_device
    // and leaves other users of SDL audio running.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  delete d;
}

namespace {

void sdl_callback(void* userdata, Uint8* stream, int len) {
  auto* d = static_cast<AudioDeviceState*>(userdata);
  if (len <= 0) return;
  // Until a fill function is set the device's own silent byte is written, because zero is not
  // silence in every format: unsigned 8-bit samples rest at 0x80.
  if (d->fill) d->fill(d->user, stream, static_cast<std::size_t>(len));
  else std::memset(stream, d->silence, static_cast<std::size_t>(len));
}

AudioSampleFormat format_of(SDL_AudioFormat f) {
  switch (f) {
    case AUDIO_F32SYS: return AudioSampleFormat::F32;
    case AUDIO_S32SYS: return AudioSampleFormat::S32;
    case AUDIO_S16SYS: return AudioSampleFormat::S16;
    case AUDIO_U16SYS: return AudioSampleFormat::U16;
    // 8-bit formats and those in the other byte order end up here; format_name still tells which
    // one it was.
    default: return AudioSampleFormat::Other;
  }
}

std::string format_name(SDL_AudioFormat f) {
  switch (f) {
    case AUDIO_U8: return "U8";
    case AUDIO_S8: return "S8";
    case AUDIO_U16LSB: return "U16LSB";
    case AUDIO_S16LSB: return "S16LSB";
    case AUDIO_U16MSB: return "U16MSB";
    case AUDIO_S16MSB: return "S16MSB";
    case AUDIO_S32LSB: return "S32LSB";
    case AUDIO_S32MSB: return "S32MSB";
    case AUDIO_F32LSB: return "F32LSB";
    case AUDIO_F32MSB: return "F32MSB";
    default: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(f));
      return buf;
    }
  }
}

std::string sdl_error(const char* fallback) {
  const char* e = SDL_GetError();
  return (e && *e) ? std::string(e) : std::string(fallback);
}

}  // namespace

std::expected<AudioDevice, std::string> open_audio_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::unexpected(sdl_error("no output device"));
  AudioDevice dev;
  dev.state.reset(new AudioDeviceState);
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 0;  // SDL's default buffer size for the rate
  want.callback = sdl_callback;
  want.userdata = dev.state.get();
  SDL_AudioSpec have{};
  // Whatever the device prefers is taken as it is: the caller renders at the
  // device's rate and converts to its format and channel layout itself.
  const int allowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowed);
  if (id == 0) {
    // The text is copied before the subsystem is shut down. The id is still 0, so AudioDeviceClose
    // will only free the state and the quit has to be done here.
    std::string e = sdl_error("no output device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::unexpected(e);
  }
  AudioDeviceState& s = *dev.state;
  s.id = id;
  s.silence = have.silence;
  s.config.format = format_of(have.format);
  s.config.format_name = format_name(have.format);
  s.config.rate = have.freq;
  s.config.channels = have.channels;
  return dev;
}

AudioDeviceConfig audio_device_config(const AudioDevice& device) {
  return device.state ? device.state->config : AudioDeviceConfig{};
}

std::expected<void, std::string> start_audio_device(AudioDevice& device, AudioFill fill, void* user) {
  if (!device.state) return std::unexpected(std::string("no output device"));
  AudioDeviceState& s = *device.state;
  // The lock keeps the callback out between the two assignments; without it the callback could run
  // the new function with the old `user`.
  SDL_LockAudioDevice(s.id);
  s.fill = fill;
  s.user = user;
  SDL_UnlockAudioDevice(s.id);
  SDL_PauseAudioDevice(s.id, 0);
  if (SDL_GetAudioDeviceStatus(s.id) != SDL_AUDIO_PLAYING) return std::unexpected(sdl_error("the device did not start"));
  return {};
}

std::optional<std::string> take_audio_device_error(AudioDevice& device) {
  if (!device.state || device.state->stop_reported) return std::nullopt;
  AudioDeviceState& s = *device.state;
  // A paused device does not count as stopped, so polling before the start reports nothing.
  if (SDL_GetAudioDeviceStatus(s.id) != SDL_AUDIO_STOPPED) return std::nullopt;
  // SDL stops a device for good when it fails or disappears; say so once.
  s.stop_reported = true;
  return std::string("the audio device stopped");
}

}  // namespace vt::os
