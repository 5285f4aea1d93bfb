#pragma once
// The system's default audio output device, through SDL2. Knows nothing of the
// game: it opens the device in the device's own rate, sample format and channel
// count, and calls a fill function on the device's thread whenever it wants
// samples.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace vt::os {

enum class AudioSampleFormat : std::uint8_t {
  F32 = 0,  // 32-bit float, native byte order
  S32 = 1,  // signed 32-bit integer, native byte order
  S16 = 2,  // signed 16-bit integer, native byte order
  U16 = 3,  // unsigned 16-bit integer, native byte order
  Other = 4,
};
inline constexpr std::size_t AUDIO_SAMPLE_FORMATS = 4;  // the usable ones, F32 .. U16

struct AudioDeviceConfig {
  AudioSampleFormat format = AudioSampleFormat::Other;
  std::string format_name;  // as SDL names it, e.g. "F32LSB" or "U8"
  int rate = 0;             // frames per second
  int channels = 0;
};

// Fills `bytes` bytes of interleaved samples in the device's format. Runs on the
// device's own thread.
using AudioFill = void (*)(void* user, std::uint8_t* buffer, std::size_t bytes);

struct AudioDeviceState;
struct AudioDeviceClose {
  void operator()(AudioDeviceState* d) const;
};

// An open device; closing (dropping the handle) stops its thread. An empty handle
// stands for no device.
struct AudioDevice {
  std::unique_ptr<AudioDeviceState, AudioDeviceClose> state;
};

// Opens the default output device, paused (it plays silence until started). The
// device keeps its preferred rate, format and channel count.
std::expected<AudioDevice, std::string> open_audio_device();

AudioDeviceConfig audio_device_config(const AudioDevice& device);

// Hands the device its fill function and starts it. `user` must outlive the device.
std::expected<void, std::string> start_audio_device(AudioDevice& device, AudioFill fill, void* user);

// A text for a failure the device ran into since the last call (for example the
// device was unplugged), once per failure; none while it plays normally.
std::optional<std::string> take_audio_device_error(AudioDevice& device);

}  // namespace vt::os
