#pragma once
// The per-thread values that reading or building a world sets as it goes: the map
// size every tile index is reckoned with, the side swapped into the world record, and
// the language. A world that is refused half-way must leave them as the running world
// had them: with a map size of another world, the running world's tile look-ups index
// past its tiles.
//
// Every reader, check and builder of a world that must leave them as they were uses
// KeptThreadValues: it takes them when made and puts them back when it goes out of scope,
// on every path out, unless `take` was called: the new world is then in use and its
// values stay.
#include <cstdint>
#include <string>
#include <utility>

#include "map/map.h"

namespace vt {

struct Game;

struct ThreadValues {
  MapSize map_size;
  std::uint8_t side = 0;
  std::string language;

  bool operator==(const ThreadValues&) const = default;
};

ThreadValues thread_values();
// The values that go with a world in use: its map size and its swapped-in side, and the
// language of the thread.
ThreadValues thread_values_of(const Game& world);
void restore_thread_values(const ThreadValues& values);

class KeptThreadValues {
 public:
  KeptThreadValues() : kept_(thread_values()) {}
  // Puts back these values instead: a world's that is in use while another was built.
  explicit KeptThreadValues(ThreadValues kept) : kept_(std::move(kept)) {}
  ~KeptThreadValues() {
    if (!taken_) restore_thread_values(kept_);
  }
  KeptThreadValues(const KeptThreadValues&) = delete;
  KeptThreadValues& operator=(const KeptThreadValues&) = delete;

  void take() { taken_ = true; }

 private:
  ThreadValues kept_;
  bool taken_ = false;
};

}  // namespace vt
