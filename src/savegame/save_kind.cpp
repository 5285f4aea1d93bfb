/*
 * Writes and reads the record that tells which kind of game a save belongs to. Both directions
 * share the key names and GAME_KIND_NAMES, so a change to one needs its match in the other.
 * Reading turns down a record whose kind needs a document but has none.
 */
#include "savegame/save_kind.h"

#include "savegame/values_json.h"

namespace vt {

namespace {

bool read_game_kind(json::Reader& r, GameKind& out) { return json::read_enum(r, out, GAME_KIND_NAMES); }

bool read_kind_doc(json::Reader& r, CampaignDoc& out) { return read_json(r, out); }

// A document kind needs its document: without it the loaded mission would be booked
// as the story mission of the same index.
bool read_kind_record(json::Reader& r, SaveKind& k) {
  k = SaveKind{};
  const bool ok = json::read_record(
      r, "SaveKind",
      {json::required<read_game_kind>("is", k.kind),
       json::defaulted<read_optional_with<read_kind_doc, CampaignDoc>>("doc", k.doc),
       json::defaulted<read_campaign_progress>("run", k.run),
       json::defaulted<read_optional_with<json::read_usize, std::uint64_t>>("mission", k.mission),
       json::defaulted<read_list_with<read_side_carry, std::pair<std::uint8_t, Carry>>>("carry", k.carry),
       json::defaulted("seed", k.seed), json::defaulted("has_next", k.has_next)});
  // Tested after the whole record, since in an object "doc" may come after "is". A null doc counts
  // as missing, and a record that already failed keeps its first error.
  if (ok && !k.doc && (k.kind == GameKind::Document || k.kind == GameKind::TestPlay))
    return r.fail_here("missing field `doc`");
  return ok;
}

}  // namespace

void write_save_kind(json::Writer& w, const SaveKind& k) {
  w.begin_object();
  // The enum value is the index, so the table must keep the enum's order: Document is 2.
  w.field("is", GAME_KIND_NAMES[static_cast<std::size_t>(k.kind)]);
  if (k.doc) {
    w.key("doc");
    write_json(w, *k.doc);
  }
  w.key("run");
  write_campaign_progress(w, k.run);
  w.field("mission", k.mission);
  w.key("carry");
  write_side_carries(w, k.carry);
  w.field("seed", k.seed);
  w.field("has_next", k.has_next);
  w.end_object();
}

bool read_save_kind(json::Reader& r, std::optional<SaveKind>& out) {
  return read_optional_with<read_kind_record, SaveKind>(r, out);
}

}  // namespace vt
