// The walk behind the document rows of the table of bounds (bounds.h): it measures the
// longest of every list and text a document or a mission's scripts hold, row by row,
// and names each row past its bound. One walk a record, whatever its size: the rows are
// found by name once, and every statement and value is looked at once.
#include <array>
#include <concepts>
#include <unordered_map>

#include "base/utf8.h"
#include "savegame/doc_bounds.h"

namespace vt {

namespace {

// Doubles as the "no such row" answer of row_index, one past the last valid index.
constexpr std::size_t ROWS = std::size(DOC_BOUNDS);

// The index is built on the first call and kept. Its keys are views into the names of DOC_BOUNDS,
// so the table must outlive it. If two rows shared a name, emplace would keep the first and the
// second would never be measured.
std::size_t row_index(std::string_view list) {
  static const std::unordered_map<std::string_view, std::size_t> index = [] {
    std::unordered_map<std::string_view, std::size_t> out;
    for (std::size_t i = 0; i < ROWS; ++i) out.emplace(DOC_BOUNDS[i].list, i);
    return out;
  }();
  const auto it = index.find(list);
  return it == index.end() ? ROWS : it->second;
}

// The longest list or text seen under each row.
struct Longest {
  // Starts at zero, so a row whose list is absent from the record stays within its bound.
  std::array<std::size_t, ROWS> held{};

  // A name without a row is dropped silently, here and in text(): a misspelt key path in a walk
  // compiles and simply measures nothing.
  void list(std::string_view row, std::size_t n) {
    if (const std::size_t i = row_index(row); i < ROWS) held[i] = std::max(held[i], n);
  }
  void text(std::string_view row, std::string_view s) {
    const std::size_t i = row_index(row);
    if (i >= ROWS) return;
    // Characters are counted only where the bound is in characters, and only when the
    // bytes could be too many: a text of no more bytes than the bound is within it.
    std::size_t n = s.size();
    // With a bound of 40 characters, a text of 60 bytes made of 30 two-byte characters is held as
    // 30, while one of 35 bytes is held as 35 uncounted. Mixing the two units in one row is
    // harmless, since a byte count is kept only when it is within the bound.
    if (DOC_BOUNDS[i].unit == DocUnit::Chars && n > DOC_BOUNDS[i].max) n = utf8_length(s);
    held[i] = std::max(held[i], n);
  }
};

void walk_val(Longest& l, const Val& v);

// Measures the values among a statement's fields. The inner requires tests the exact type, so a
// field of the same name that is not a Val is skipped at compile time. A Val field under a name
// not listed here goes unmeasured until it gets its own line.
template <class S>
void walk_vals(Longest& l, const S& s) {
  if constexpr (requires { requires std::same_as<decltype(s.count), Val>; }) walk_val(l, s.count);
  if constexpr (requires { requires std::same_as<decltype(s.level), Val>; }) walk_val(l, s.level);
  if constexpr (requires { requires std::same_as<decltype(s.amount), Val>; }) walk_val(l, s.amount);
  if constexpr (requires { requires std::same_as<decltype(s.value), Val>; }) walk_val(l, s.value);
  if constexpr (requires { requires std::same_as<decltype(s.cond), Val>; }) walk_val(l, s.cond);
  if constexpr (requires { requires std::same_as<decltype(s.times), Val>; }) walk_val(l, s.times);
  if constexpr (requires { requires std::same_as<decltype(s.secs), Val>; }) walk_val(l, s.secs);
}

// Records the texts of one value, then descends into both operands, ending at values that have
// none. A value with an op and two named operands adds one text to values.op and two to
// values.name, where the longer one stays.
void walk_val(Longest& l, const Val& v) {
  std::visit(
      [&](const auto& x) {
        if constexpr (requires { requires std::same_as<decltype(x.name), std::string>; }) l.text("values.name", x.name);
        if constexpr (requires { requires std::same_as<decltype(x.kind), std::string>; }) l.text("values.kind", x.kind);
        if constexpr (requires { requires std::same_as<decltype(x.zone), std::string>; }) l.text("values.zone", x.zone);
        if constexpr (requires { requires std::same_as<decltype(x.op), std::string>; }) l.text("values.op", x.op);
        if constexpr (requires { requires std::same_as<decltype(x.a), Indirect<Val>>; }) walk_val(l, *x.a);
        if constexpr (requires { requires std::same_as<decltype(x.b), Indirect<Val>>; }) walk_val(l, *x.b);
      },
      v.v);
}

// Each list is measured by itself, nested ones included: an outer list of 5 statements, one of
// them with a body of 3, leaves 5 under "statements", not 8.
void walk_blocks(Longest& l, const BlockList& list) {
  l.list("statements", list.size());
  for (const Block& b : list)
    std::visit(
        [&](const auto& s) {
          // The type test lets a statement use one of these four names for something other than
          // text; such a field is passed over.
          if constexpr (requires { requires std::same_as<decltype(s.text), std::string>; })
            l.text("statements.text", s.text);
          if constexpr (requires { requires std::same_as<decltype(s.kind), std::string>; })
            l.text("statements.kind", s.kind);
          if constexpr (requires { requires std::same_as<decltype(s.name), std::string>; })
            l.text("statements.name", s.name);
          if constexpr (requires { requires std::same_as<decltype(s.zone), std::string>; })
            l.text("statements.zone", s.zone);
          if constexpr (requires { s.place.zone; }) l.text("statements.place.zone", s.place.zone);
          walk_vals(l, s);
          // Branches and loop bodies go through the same walk, so the texts and values inside them
          // count under the same rows at whatever depth they stand.
          if constexpr (requires { s.then; }) walk_blocks(l, s.then);
          if constexpr (requires { s.els; }) walk_blocks(l, s.els);
          if constexpr (requires { s.body; }) walk_blocks(l, s.body);
        },
        b.b);
}

// Unlike the statements' fields, these are tested for presence only: a trigger kind that gave one
// of these names to something that is no text would fail to compile rather than be skipped.
void walk_trigger_kind(Longest& l, const TriggerKind& k) {
  std::visit(
      [&](const auto& t) {
        if constexpr (requires { t.zone; }) l.text("scripts.triggers.kind.zone", t.zone);
        if constexpr (requires { t.kind; }) l.text("scripts.triggers.kind.kind", t.kind);
        if constexpr (requires { t.op; }) l.text("scripts.triggers.kind.op", t.op);
        if constexpr (requires { t.name; }) l.text("scripts.triggers.kind.name", t.name);
        if constexpr (requires { t.what; }) l.text("scripts.triggers.kind.what", t.what);
        if constexpr (requires { t.var; }) l.text("scripts.triggers.kind.var", t.var);
        if constexpr (requires { t.room; }) l.text("scripts.triggers.kind.room", t.room);
        if constexpr (requires { t.spell; }) l.text("scripts.triggers.kind.spell", t.spell);
      },
      k.t);
}

// The four mission scripts and every trigger's script share the "statements" and "values" rows, so
// a refusal tells that some list or text is too long, but not which script holds it.
void walk_scripts(Longest& l, const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) {
  l.list("zones", zones.size());
  for (const ZoneDoc& z : zones) {
    l.text("zones.name", z.name);
    l.text("zones.shape", z.shape);
    // A zone without a tile list adds nothing to this row.
    if (z.tiles) l.list("zones.tiles", z.tiles->size());
  }
  walk_blocks(l, scripts.start);
  walk_blocks(l, scripts.victory);
  walk_blocks(l, scripts.defeat);
  walk_blocks(l, scripts.tick);
  l.list("scripts.triggers", scripts.triggers.size());
  for (const TriggerDoc& t : scripts.triggers) {
    l.text("scripts.triggers.name", t.name);
    walk_trigger_kind(l, t.kind);
    walk_blocks(l, t.script);
  }
}

// Covers the mission's own fields only. Its zones and block scripts need walk_scripts as well;
// m.script, measured below, is a separate member from m.scripts.
void walk_mission(Longest& l, const MissionDoc& m) {
  l.text("missions.key", m.key);
  l.text("missions.title", m.title);
  l.text("missions.story", m.story);
  l.list("missions.goals", m.goals.size());
  for (const std::string& g : m.goals) l.text("missions.goals[]", g);
  if (m.next) l.text("missions.next", *m.next);
  l.list("missions.branches", m.branches.size());
  for (const BranchDoc& b : m.branches) {
    l.text("missions.branches.id", b.id);
    l.text("missions.branches.goal", b.goal);
    l.text("missions.branches.title", b.title);
    l.text("missions.branches.next", b.next);
  }
  if (m.script) {
    l.text("missions.script.language", m.script->language);
    l.text("missions.script.source", m.script->source);
  }
  l.text("missions.map.game", m.map.game);
}

// Which records a row's list lies in.
enum class Part : std::uint8_t { Campaign, Mission, Scripts };
// The dots in the prefixes matter. "missions.script.source" is a Mission row because it does not
// start with "scripts.", and plain "missions", the number of missions, falls through to Campaign.
// A new top-level script list needs its prefix here, or its row would be checked with the
// campaign, where walk_scripts never fills it.
Part part_of(std::string_view list) {
  if (list.starts_with("zones") || list.starts_with("scripts.") || list.starts_with("statements") ||
      list.starts_with("values."))
    return Part::Scripts;
  return list.starts_with("missions.") ? Part::Mission : Part::Campaign;
}

// Appends one reason for each row of this part that is past its bound, in table order; a list
// exactly at its bound passes. With `keys` false the rows marked as keys are left out.
void refusals(std::vector<std::string>& out, std::string_view head, const Longest& l, Part part, bool keys) {
  for (std::size_t i = 0; i < ROWS; ++i) {
    const DocBound& row = DOC_BOUNDS[i];
    if (l.held[i] <= row.max || (row.key && !keys) || part_of(row.list) != part) continue;
    out.push_back(doc_bound_refusal(head, row, l.held[i]));
  }
}

// Takes only the number of missions, without looking inside them.
Longest campaign_longest(const CampaignDoc& doc) {
  Longest own;
  own.text("format", doc.format);
  own.text("name", doc.name);
  own.text("author", doc.author);
  own.list("missions", doc.missions.size());
  own.text("language", doc.language);
  return own;
}

// The key may be any length here: its start names the mission.
std::string mission_head(const MissionDoc& m) {
  const std::string_view key = utf8_prefix(m.key, CAMPAIGN_KEY_BYTES_MAX);
  // The dots appear only when the key was cut.
  return "mission " + std::string(key) + (key.size() < m.key.size() ? "..." : "");
}

}  // namespace

const DocBound* doc_bound(std::string_view list) {
  const std::size_t i = row_index(list);
  return i < ROWS ? &DOC_BOUNDS[i] : nullptr;
}

// A row counted in entries gets no unit word: with a bound of 64, a list of 70 missions reads "the
// campaign holds missions: 70, more than 64".
std::string doc_bound_refusal(std::string_view head, const DocBound& row, std::size_t held) {
  const char* unit = row.unit == DocUnit::Bytes ? " bytes" : row.unit == DocUnit::Chars ? " characters" : "";
  return std::string(head) + " holds " + std::string(row.list) + ": " + std::to_string(held) + unit + ", more than " +
         std::to_string(row.max);
}

// Gives the campaign's own reasons first, then each mission's in document order, its fields before
// its scripts.
std::vector<std::string> doc_bounds_refusals(const CampaignDoc& doc) {
  std::vector<std::string> out;
  refusals(out, "the campaign", campaign_longest(doc), Part::Campaign, true);
  for (const MissionDoc& m : doc.missions) {
    // A fresh measure for each mission, so that a long text in one is not charged to those after
    // it.
    Longest l;
    walk_mission(l, m);
    walk_scripts(l, m.zones, m.scripts);
    const std::string head = mission_head(m);
    refusals(out, head, l, Part::Mission, true);
    refusals(out, head, l, Part::Scripts, true);
  }
  return out;
}

// Stops at the campaign's own rows, so an oversized mission gives no reason here.
std::vector<std::string> campaign_bounds_refusals(const CampaignDoc& doc) {
  std::vector<std::string> out;
  refusals(out, "the campaign", campaign_longest(doc), Part::Campaign, true);
  return out;
}

// Leaves out the key rows and does not look at the mission's zones or block scripts;
// scripts_bounds_refusals covers those.
std::vector<std::string> mission_bounds_refusals(std::string_view head, const MissionDoc& mission) {
  std::vector<std::string> out;
  Longest l;
  walk_mission(l, mission);
  refusals(out, head, l, Part::Mission, false);
  return out;
}

// Needs no mission around the zones and scripts, so the caller supplies the `head` that names
// their source in each reason.
std::vector<std::string> scripts_bounds_refusals(std::string_view head, const std::vector<ZoneDoc>& zones,
                                                 const MissionScripts& scripts) {
  std::vector<std::string> out;
  Longest l;
  walk_scripts(l, zones, scripts);
  refusals(out, head, l, Part::Scripts, true);
  return out;
}

}  // namespace vt
