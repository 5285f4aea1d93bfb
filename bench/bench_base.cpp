#include <benchmark/benchmark.h>

#include <string>

#include "base/utf8.h"

// Code-point counting sits under every text layout; keep it cheap.
static void BM_Utf8Length(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "Drachenhöhle €";
  for (auto _ : state) benchmark::DoNotOptimize(vt::utf8_length(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Utf8Length);
