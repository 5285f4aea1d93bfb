/*
 * Copies the thread's map size, side and language into one value and later writes all three back.
 */
#include "savegame/thread_values.h"

#include "game/sides.h"
#include "game/world.h"
#include "i18n/i18n.h"

namespace vt {

ThreadValues thread_values() { return {map_size(), current_side(), current_language()}; }

ThreadValues thread_values_of(const Game& world) {
  // Size and side come from the world itself, so they hold even while the thread has another
  // world's.
  return {MapSize{world.map.w, world.map.h}, world.side, current_language()};
}

void restore_thread_values(const ThreadValues& values) {
  set_map_size(values.map_size.w, values.map_size.h);
  restore_current_side(values.side);
  choose_language(values.language);
}

}  // namespace vt
