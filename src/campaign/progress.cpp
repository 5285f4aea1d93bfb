/*
 * Turns campaign progress records into JSON text and back, and checks what was read against the
 * table of bounds. Writing starts at a text function, which passes one json::Writer down through
 * the nested record writers. Reading runs the other way through from_text: parse the record, make
 * sure the text ends there, then ask the matching refusal function. The refusal functions feed
 * sizes and texts into a StoreHeld and hand back its first complaint, empty when there is none.
 * Writers and readers must agree on member names and order.
 */
#include "campaign/progress.h"

#include "savegame/enums_json.h"
#include "savegame/store_bounds.h"
#include "savegame/records_json.h"
#include "savegame/values_json.h"

namespace vt {

namespace {

// The values have no names, so their position is the format: kind, level, xp, exactly as
// write_carry puts them out. Change both together.
bool read_creature(json::Reader& r, CarriedCreature& c) {
  return read_tuple_of(r, "a tuple of size 3", [&](json::Reader& rr) { return read_creature_kind(rr, c.kind); },
                       [&](json::Reader& rr) { return json::read_json(rr, c.level); },
                       [&](json::Reader& rr) { return json::read_json(rr, c.xp); });
}

// Takes the null that progress_text writes for a mission without a carry as well as a full carry
// record.
bool read_optional_carry(json::Reader& r, std::optional<Carry>& out) {
  return read_optional_with<read_carry, Carry>(r, out);
}

bool read_progress(json::Reader& r, Progress& p) {
  p = Progress{};
  return json::read_record(r, "Progress", {json::required<read_bool_list>("done", p.done),
                                           json::required<read_list_with<read_optional_carry, std::optional<Carry>>>(
                                               "carry", p.carry)});
}

// The record of a stored text, or why it is refused: it does not read, or a list, map or
// text of it is past its row in the table of bounds (`refusal`).
template <class T, auto Fn, auto refusal>
std::expected<T, std::string> from_text(std::string_view text) {
  // The order matters: finish() runs once the record has been read, so text left over after it is
  // refused too, and the bounds are checked last because they need the filled record.
  json::Reader r(text, json::Input::Bytes);
  T out{};
  if (!Fn(r, out) || !r.finish()) return std::unexpected(r.error_text());
  if (std::string why = refusal(out); !why.empty()) return std::unexpected(std::move(why));
  return out;
}

// The row name is a parameter because the same Carry is counted under one row in Progress and
// under another in a co-op run.
void held_carry(StoreHeld& held, std::string_view creatures, const Carry& c) {
  held.list(creatures, c.creatures.size());
}

bool read_coop_map(json::Reader& r, CoopProgressMap& out) {
  if (!r.begin_object("a map")) return false;
  out.clear();
  bool first = true;
  std::string_view key;
  while (r.object_next(first, key)) {
    // A repeated name finds its existing slot, and read_campaign_progress resets that slot first,
    // so the last record replaces the earlier one instead of merging with it.
    CampaignProgress& slot = out[std::string(key)];
    if (!r.object_colon() || !read_campaign_progress(r, slot)) return r.fail_close('}');
  }
  // The loop also ends when object_next fails, so the reader's state decides between a finished
  // map and a broken one.
  return !r.failed();
}

}  // namespace

bool read_side_carry(json::Reader& r, std::pair<std::uint8_t, Carry>& out) {
  return read_tuple_of(r, "a tuple of size 2", [&](json::Reader& rr) { return json::read_json(rr, out.first); },
                       [&](json::Reader& rr) { return read_carry(rr, out.second); });
}

void write_side_carry(json::Writer& w, const std::pair<std::uint8_t, Carry>& sc) {
  w.begin_array();
  w.uint_value(sc.first);
  write_carry(w, sc.second);
  w.end_array();
}

void write_side_carries(json::Writer& w, const std::vector<std::pair<std::uint8_t, Carry>>& carries) {
  w.begin_array();
  for (const auto& sc : carries) write_side_carry(w, sc);
  w.end_array();
}

bool read_campaign_progress(json::Reader& r, CampaignProgress& p) {
  // The reset clears leftovers of an earlier read, so a member missing from the text ends at its
  // default.
  p = CampaignProgress{};
  // List order is part of the format, since a record may also come as a plain array of values;
  // keep it equal to write_campaign_progress.
  return json::read_record(
      r, "CampaignProgress",
      {json::required<read_bool_list>("done", p.done), json::required("completed_choice", p.completed_choice),
       json::defaulted("run_seed", p.run_seed),
       json::defaulted<read_optional_with<json::read_usize, std::uint64_t>>("next", p.next),
       json::defaulted<read_list_with<read_side_carry, std::pair<std::uint8_t, Carry>>>("carry", p.carry)});
}

void write_campaign_progress(json::Writer& w, const CampaignProgress& p) {
  w.begin_object();
  w.field("done", p.done);
  w.field("completed_choice", p.completed_choice);
  w.field("run_seed", p.run_seed);
  w.field("next", p.next);
  w.key("carry");
  write_side_carries(w, p.carry);
  w.end_object();
}

void write_carry(json::Writer& w, const Carry& c) {
  w.begin_object();
  w.key("creatures");
  w.begin_array();
  for (const CarriedCreature& cc : c.creatures) {
    w.begin_array();
    write_creature_kind(w, cc.kind);
    w.uint_value(cc.level);
    w.f32_value(cc.xp);
    w.end_array();
  }
  w.end_array();
  w.field("gold", c.gold);
  w.field("rune_free", c.rune_free);
  w.field("rune_final", c.rune_final);
  // No key is written here, unlike for the creatures, so write_talents has to supply its own.
  write_talents(w, c.talents);
  w.end_object();
}

bool read_carry(json::Reader& r, Carry& c) {
  c = Carry{};
  // Creatures and gold must be present; {"creatures":[],"gold":50} reads as 50 gold with both rune
  // counts 0 and default talents.
  return json::read_record(r, "Carry",
                           {json::required<read_list_with<read_creature, CarriedCreature>>("creatures", c.creatures),
                            json::required("gold", c.gold), json::defaulted("rune_free", c.rune_free),
                            json::defaulted("rune_final", c.rune_final),
                            json::defaulted<read_talents>("talents", c.talents)});
}

std::string progress_refusal(const Progress& p) {
  StoreHeld held{"the campaign progress", {}};
  held.list("progress.done", p.done.size());
  held.list("progress.carry", p.carry.size());
  // Missions without a carry count towards the list size above but have no creatures to check:
  // three entries with one null give a size of 3 and two creature checks.
  for (const auto& c : p.carry)
    if (c) held_carry(held, "progress.carry.creatures", *c);
  return held.first;
}

namespace {

void held_side_carries(StoreHeld& held, const std::vector<std::pair<std::uint8_t, Carry>>& carries) {
  held.list("coop[].carry", carries.size());
  for (const auto& [side, c] : carries) held_carry(held, "coop[].carry[].creatures", c);
}

void held_campaign_progress(StoreHeld& held, const CampaignProgress& p) {
  held.list("coop[].done", p.done.size());
  held.list("coop[].completed_choice", p.completed_choice.size());
  for (const auto& choice : p.completed_choice)
    if (choice) held.text("coop[].completed_choice[]", *choice);
  held_side_carries(held, p.carry);
}

}  // namespace

// The run's own carries and the separate ones are checked against the same rows one list at a
// time, not added up: two lists of 2 are checked as 2 and 2, not 4. The run goes first, so its
// complaint is the one reported if both are over.
std::string campaign_run_refusal(std::string_view head, const CampaignProgress& run,
                                 const std::vector<std::pair<std::uint8_t, Carry>>& carries) {
  StoreHeld held{head, {}};
  held_campaign_progress(held, run);
  held_side_carries(held, carries);
  return held.first;
}

std::string coop_progress_refusal(const CoopProgressMap& map) {
  StoreHeld held{"the co-op progress", {}};
  held.list("coop", map.size());
  for (const auto& [name, p] : map) {
    held.text("coop{}", name);
    held_campaign_progress(held, p);
  }
  return held.first;
}

std::string progress_text(const Progress& p) {
  json::Writer w;
  w.begin_object();
  w.field("done", p.done);
  w.key("carry");
  w.begin_array();
  for (const auto& c : p.carry) {
    if (c) {
      write_carry(w, *c);
    } else {
      // The null keeps later carries at their mission's position: a carry for mission 1 alone is
      // written [null, {...}], and without the null it would read back as mission 0's.
      w.null_value();
    }
  }
  w.end_array();
  w.end_object();
  return w.take();
}

std::expected<Progress, std::string> progress_from_text(std::string_view text) {
  return from_text<Progress, read_progress, progress_refusal>(text);
}

std::string coop_progress_text(const CoopProgressMap& map) {
  json::Writer w;
  w.begin_object();
  for (const auto& [name, p] : map) {
    w.key(name);
    write_campaign_progress(w, p);
  }
  w.end_object();
  return w.take();
}

std::expected<CoopProgressMap, std::string> coop_progress_from_text(std::string_view text) {
  return from_text<CoopProgressMap, read_coop_map, coop_progress_refusal>(text);
}

// Builds the value by writing the list as text and parsing it again, so its form follows
// write_side_carries without a second description of it. A failed parse gives an empty array, the
// same result as an empty list.
json::Value carry_to_value(const std::vector<std::pair<std::uint8_t, Carry>>& carries) {
  json::Writer w;
  write_side_carries(w, carries);
  auto v = json::read<json::Value>(w.text(), json::Input::Text);
  return v ? std::move(*v) : json::Value(json::Value::Array{});
}

}  // namespace vt
