#pragma once
// The table of bounds for the player's stores: the profile ("vt.profile"), the story
// campaign's progress ("vt.campaign30") and the co-op progress of document campaigns
// ("vt.coop_editor_progress"). Each row states the most a list, map or text of a stored
// record may hold, where that comes from and the longest entry the game writes for it,
// so that the largest text each store can hold is known and within what the store reads
// (json::MAX_DOCUMENT_BYTES).
//
// The readers (load_profile, progress_from_text, coop_progress_from_text) refuse a text
// past any row with a reason naming the row; the shell then keeps the player's text
// aside instead of writing over it (app/progress_store.h). Play keeps within the same
// rows: the totals and achievements are the game's own names, the hall keeps its newest
// entries, the story campaign has its missions, a document its own, and the co-op
// progress keeps no more campaigns than fit.
//
// A list or text added to a stored record without a row here fails the store-members
// test (tests/savegame/store_bounds_test.cpp), which walks every list, map and text the
// stores' writers give.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "campaign/builtin_campaign.h"  // BUILTIN_MISSION_COUNT
#include "campaign/campaign_doc.h"      // CAMPAIGN_MISSION_MAX, CAMPAIGN_NAME_CHARS_MAX
#include "campaign/carry.h"             // CARRIED_CREATURES
#include "game/sides.h"             // SIDE_WILD
#include "game/stats.h"             // STAT_NAMES
#include "json/reader.h"            // MAX_DOCUMENT_BYTES
#include "savegame/doc_bounds.h"    // DocBound, DocUnit, BoundFrom

namespace vt {

// The totals the profile tracker counts beside the match counters (STAT_NAMES): minutes
// played, and wins of free games, missions and co-op matches.
inline constexpr std::array<std::string_view, 4> PROFILE_OWN_TOTALS = {"minutes", "wins", "missions", "coop"};
inline constexpr std::size_t PROFILE_TOTALS_MAX = STAT_NAMES.size() + PROFILE_OWN_TOTALS.size();
// Whether the profile counts a total under this name.
bool is_profile_total(std::string_view name);
inline constexpr std::size_t PROFILE_TOTAL_NAME_BYTES_MAX = [] {
  std::size_t n = 0;
  for (std::string_view s : STAT_NAMES) n = std::max(n, s.size());
  for (std::string_view s : PROFILE_OWN_TOTALS) n = std::max(n, s.size());
  return n;
}();
// The achievements (menu/achievements.h holds its tables to these): 56 tiers of the
// series and 8 singles, the longest id "drawbridge.2".
inline constexpr std::size_t PROFILE_UNLOCKED_MAX = 64;
inline constexpr std::size_t PROFILE_ID_BYTES_MAX = 12;
// The hall keeps its newest entries.
inline constexpr std::size_t PROFILE_HALL_MAX = 200;

// The sides a co-op run keeps a carry for: the sides a world plays, 0 to 5.
inline constexpr std::size_t CARRY_SIDES_MAX = SIDE_WILD;

// The longest texts the writers give, commas included: a number, a carried creature
// (["BattleMage",4294967295,-1.17549435e-38]), a carry with all of its creatures, a
// total, an achievement with its time, a hall entry.
inline constexpr std::size_t STORE_NUMBER_BYTES = 25;
inline constexpr std::size_t CARRIED_CREATURE_BYTES = 48;
inline constexpr std::size_t CARRY_BYTES_MAX = 160 + CARRIED_CREATURES * CARRIED_CREATURE_BYTES;
inline constexpr std::size_t FALLEN_BYTES_MAX = 150;
// A key of a map: its text at its longest (a control character escaped, six bytes),
// quotes and colon.
inline constexpr std::size_t key_bytes(std::size_t units) { return units * TEXT_UNIT_BYTES + 3; }

// One document's co-op run at its longest: its name as the key, every mission done and
// left through a branch of the longest id, a seed, a next mission and a carry per side.
inline constexpr std::size_t CAMPAIGN_PROGRESS_BYTES_MAX =
    key_bytes(CAMPAIGN_NAME_CHARS_MAX) + 96 + CAMPAIGN_MISSION_MAX * (6 + key_bytes(CAMPAIGN_KEY_BYTES_MAX)) +
    2 * STORE_NUMBER_BYTES + CARRY_SIDES_MAX * (CARRY_BYTES_MAX + 8);
// The co-op progress keeps the runs of as many documents as fit the store at their
// longest; a document's first run past them is not kept.
inline constexpr std::size_t COOP_CAMPAIGNS_MAX = (json::MAX_DOCUMENT_BYTES - 2) / CAMPAIGN_PROGRESS_BYTES_MAX;

// The rows, store by store, in the order their writers give the keys. A list's rows name
// its key path from the store ("profile", "progress", "coop"); a map's keys are the row
// with "{}" after it, its values under "[]" ("coop[].done": each run's missions done).
inline constexpr DocBound STORE_BOUNDS[] = {
    // --- the profile ---
    {"profile.totals", PROFILE_TOTALS_MAX, DocUnit::Entries, BoundFrom::Record, false, key_bytes(PROFILE_TOTAL_NAME_BYTES_MAX) + STORE_NUMBER_BYTES},
    {"profile.totals{}", PROFILE_TOTAL_NAME_BYTES_MAX, DocUnit::Bytes, BoundFrom::Record, false, TEXT_UNIT_BYTES},
    {"profile.unlocked", PROFILE_UNLOCKED_MAX, DocUnit::Entries, BoundFrom::Record, false, key_bytes(PROFILE_ID_BYTES_MAX) + STORE_NUMBER_BYTES},
    {"profile.unlocked{}", PROFILE_ID_BYTES_MAX, DocUnit::Bytes, BoundFrom::Record, false, TEXT_UNIT_BYTES},
    {"profile.hall", PROFILE_HALL_MAX, DocUnit::Entries, BoundFrom::Play, false, FALLEN_BYTES_MAX},
    // --- the story campaign's progress: one entry per mission ---
    {"progress.done", BUILTIN_MISSION_COUNT, DocUnit::Entries, BoundFrom::Record, false, 6},
    {"progress.carry", BUILTIN_MISSION_COUNT, DocUnit::Entries, BoundFrom::Record, false, CARRY_BYTES_MAX + 1},
    {"progress.carry.creatures", CARRIED_CREATURES, DocUnit::Entries, BoundFrom::Play, false, CARRIED_CREATURE_BYTES},
    // --- the co-op progress: each document's run under its name ---
    {"coop", COOP_CAMPAIGNS_MAX, DocUnit::Entries, BoundFrom::Room, false, CAMPAIGN_PROGRESS_BYTES_MAX},
    {"coop{}", CAMPAIGN_NAME_CHARS_MAX, DocUnit::Chars, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"coop[].done", CAMPAIGN_MISSION_MAX, DocUnit::Entries, BoundFrom::Editor, false, 6},
    {"coop[].completed_choice", CAMPAIGN_MISSION_MAX, DocUnit::Entries, BoundFrom::Editor, false, key_bytes(CAMPAIGN_KEY_BYTES_MAX)},
    {"coop[].completed_choice[]", CAMPAIGN_KEY_BYTES_MAX, DocUnit::Bytes, BoundFrom::Record, false, TEXT_UNIT_BYTES},
    {"coop[].carry", CARRY_SIDES_MAX, DocUnit::Entries, BoundFrom::Record, false, CARRY_BYTES_MAX + 8},
    {"coop[].carry[].creatures", CARRIED_CREATURES, DocUnit::Entries, BoundFrom::Play, false, CARRIED_CREATURE_BYTES},
};

// The row of a store's list, map or text, by its key path; none when it has none.
const DocBound* store_bound(std::string_view list);

// The largest text each store can hold, from the rows: every list and map at its bound,
// every entry at its longest.
inline constexpr std::size_t PROFILE_BYTES_MAX =
    64 + PROFILE_TOTALS_MAX * (key_bytes(PROFILE_TOTAL_NAME_BYTES_MAX) + STORE_NUMBER_BYTES) +
    PROFILE_UNLOCKED_MAX * (key_bytes(PROFILE_ID_BYTES_MAX) + STORE_NUMBER_BYTES) + PROFILE_HALL_MAX * FALLEN_BYTES_MAX;
inline constexpr std::size_t PROGRESS_BYTES_MAX = 64 + BUILTIN_MISSION_COUNT * (6 + CARRY_BYTES_MAX + 1);
inline constexpr std::size_t COOP_PROGRESS_BYTES_MAX = 2 + COOP_CAMPAIGNS_MAX * CAMPAIGN_PROGRESS_BYTES_MAX;
static_assert(PROFILE_BYTES_MAX <= json::MAX_DOCUMENT_BYTES && PROGRESS_BYTES_MAX <= json::MAX_DOCUMENT_BYTES &&
              COOP_PROGRESS_BYTES_MAX <= json::MAX_DOCUMENT_BYTES);

// Counts a list, map or text against its row: the refusal naming it ("the profile holds
// profile.hall: 201, more than 200") past the row, none within it.
struct StoreHeld {
  std::string_view head;  // "the profile", "the campaign progress", "the co-op progress"
  std::string first;      // the first refusal
  void list(std::string_view row, std::size_t n);
  void text(std::string_view row, std::string_view s);
  // A refusal of the record's own ("profile.totals{}: \"x\" is no total the game counts").
  void refuse(std::string why);
};

}  // namespace vt
