#pragma once
// Campaign progress records and their JSON: what a finished mission hands to the next
// (`Carry`), the built-in campaign's progress (`Progress`) and the progress of one
// document campaign played in co-op (`CampaignProgress`). Where they are stored is
// the shell's business (app/progress_store.h).
//
// Every member is always written, in the order of the structs; readers take an object
// (members in any order, unknown ones skipped) or an array of the values in order.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/records.h"
#include "game/units.h"
#include "json/json.h"

namespace vt {

struct CarriedCreature {
  CreatureKind kind = CreatureKind::Worker;
  std::uint32_t level = 1;
  float xp = 0.0f;
};

struct Carry {
  std::vector<CarriedCreature> creatures;  // written [kind name, level, xp]
  float gold = 0.0f;
  std::uint32_t rune_free = 0;   // default 0
  std::uint32_t rune_final = 0;  // default 0
  Talents talents;               // default xp 0, levels 0
};

struct Progress {
  std::vector<bool> done;                  // per built-in mission: finished
  std::vector<std::optional<Carry>> carry;  // per mission: its carry, null where none
};

struct CampaignProgress {
  std::vector<bool> done;
  std::vector<std::optional<std::string>> completed_choice;  // the branch chosen per mission
  std::uint32_t run_seed = 0;                                // default 0
  std::optional<std::uint64_t> next;                         // default none
  std::vector<std::pair<std::uint8_t, Carry>> carry;         // per side; default empty
};

// Campaign name to its progress, in byte order of the names.
using CoopProgressMap = std::map<std::string, CampaignProgress>;

void write_carry(json::Writer& w, const Carry& carry);
bool read_carry(json::Reader& r, Carry& out);
// One (side, carry) pair, written [side, {carry}].
void write_side_carry(json::Writer& w, const std::pair<std::uint8_t, Carry>& side_carry);
bool read_side_carry(json::Reader& r, std::pair<std::uint8_t, Carry>& out);
// The per-side list, written [[side, {carry}], ...].
void write_side_carries(json::Writer& w, const std::vector<std::pair<std::uint8_t, Carry>>& carries);
// One document run, as the co-op progress keeps it under the document's name.
void write_campaign_progress(json::Writer& w, const CampaignProgress& p);
bool read_campaign_progress(json::Reader& r, CampaignProgress& out);

// Why a record is past its rows in the table of bounds (savegame/store_bounds.h), naming
// the first row; empty when it is within them.
std::string progress_refusal(const Progress& progress);
std::string coop_progress_refusal(const CoopProgressMap& map);
// The same rows for a document's run and the carries of its sides wherever else they are
// kept (a save's kind), headed `head`.
std::string campaign_run_refusal(std::string_view head, const CampaignProgress& run,
                                 const std::vector<std::pair<std::uint8_t, Carry>>& carries);

// The stored texts. A reader refuses a text that does not read, or holds a list, map or
// text past its row in the table of bounds (savegame/store_bounds.h), with the reason.
std::string progress_text(const Progress& progress);
std::expected<Progress, std::string> progress_from_text(std::string_view text);
std::string coop_progress_text(const CoopProgressMap& map);
// A name that occurs twice keeps its last record.
std::expected<CoopProgressMap, std::string> coop_progress_from_text(std::string_view text);

// [[side, {carry}], ...], the form of CampaignProgress's "carry".
json::Value carry_to_value(const std::vector<std::pair<std::uint8_t, Carry>>& carries);

}  // namespace vt
