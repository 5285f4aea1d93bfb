// Start-up to the first presented frame: the whole set-up of the game (window and
// context, painted textures, shaders, settings, audio, the first free game), then
// one pass of the frame loop, presented.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/frame_loop.h"
#include "platform/input.h"
#include "platform/window.h"
#include "storage/store.h"

namespace vt {
namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "vt_bench_startup";
  std::filesystem::create_directories(data);
  setenv("VELLORINTHAS_DATA", data.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  store_set("vt.lang", "en");
  for (auto _ : state) {
    AppState app;
    if (auto ready = set_up_app(app, AppOptions{.seed = 7}); !ready) {
      state.SkipWithError(ready.error().c_str());
      break;
    }
    poll_frame();
    app_frame(app, input());
    present_frame();
    state.PauseTiming();
    close_app(app);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vt
