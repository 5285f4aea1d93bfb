// The real output through SDL: the "dummy" driver plays into nothing but pulls
// samples like a device does; a driver name that does not exist stands for a
// machine without sound.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "audio/output.h"
#include "audio/state.h"

namespace vt {
namespace {

// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
  const char* name;
  std::optional<std::string> old;
  ScopedEnv(const char* n, const char* value) : name(n) {
    if (const char* o = getenv(n)) old = o;
    setenv(n, value, 1);
  }
  ~ScopedEnv() {
    if (old) setenv(name, old->c_str(), 1);
    else unsetenv(name);
  }
};

std::size_t queued(AudioOut& out) {
  std::lock_guard<std::mutex> guard(out.queue->lock);
  return out.queue->samples.size();
}

TEST(AudioDevice, SamplesFlowThroughTheDummyDriver) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioState state;
  std::optional<AudioOut> out;
  ::testing::internal::CaptureStderr();
  start_audio(state, out);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(out);
  ASSERT_TRUE(state.mixer);
  const os::AudioDeviceConfig cfg = os::audio_device_config(out->stream);
  EXPECT_NE(cfg.format, os::AudioSampleFormat::Other);
  EXPECT_GT(cfg.channels, 0);
  EXPECT_FLOAT_EQ(out->rate, static_cast<float>(cfg.rate));
  EXPECT_FLOAT_EQ(state.mixer->rate, out->rate);  // the mixer renders at the device's rate

  play_sfx(state, 2, 1.0f, 0.0f);
  top_up_audio(state, *out);
  const std::size_t full = queued(*out);
  EXPECT_GT(full, 0u);
  // The device's thread takes samples from the queue on its own.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (queued(*out) >= full && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_LT(queued(*out), full);
  out.reset();  // closes the device
}

TEST(AudioDevice, NoDeviceLeavesTheGameSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_sound_driver");
  AudioState state;
  std::optional<AudioOut> out;
  ::testing::internal::CaptureStderr();
  start_audio(state, out);
  play_music(state, 2, 1.0f);
  play_sfx(state, 1, 1.0f, 0.0f);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(out);
  EXPECT_FALSE(state.mixer);
  EXPECT_EQ(state.requested, 2u);  // recorded, for nothing will ever play it
  EXPECT_EQ(err.rfind("Vellorinthas: no sound (", 0), 0u) << err;
  EXPECT_EQ(err.substr(err.size() - 2), ")\n");
  EXPECT_EQ(err.find('\n'), err.size() - 1);  // exactly one line
}

}  // namespace
}  // namespace vt
