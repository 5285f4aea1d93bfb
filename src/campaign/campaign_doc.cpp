/*
 * Converts campaign documents to and from JSON along three paths: read_json parses text into the
 * structs, write_json streams them out as text, and the *_value helpers build a json::Value tree
 * for mission_doc_to_value. The paths share member names but no field list, so a field added to a
 * mission has to be added to each. read_campaign puts the format and bounds checks behind the
 * parse, and write_campaign chooses between pretty and compact text.
 */
#include "campaign/campaign_doc.h"

#include <array>
#include <cmath>

#include "base/utf8.h"
#include "json/tagged.h"
#include "savegame/doc_bounds.h"  // DOC_BOUNDS
#include "savegame/save_doc.h"
#include "savegame/values_json.h"

namespace vt {

namespace {

// Reals of the document refuse null (read_json(float) takes it as NaN for the world
// record's timers; a document has no such member).
bool read_strict_f32(json::Reader& r, float& out) { return json::read_f32_saturating(r, out); }

// Each coordinate straight to its nearest f32 (beyond the range, the infinity the
// writer gives back as 1e39), never through a double cast that could overflow.
bool read_strict_point(json::Reader& r, ZonePoint& out) {
  return read_tuple_of(r, "a tuple of size 2", [&](json::Reader& rr) { return read_strict_f32(rr, out.first); },
                       [&](json::Reader& rr) { return read_strict_f32(rr, out.second); });
}

// The order must match MapDoc::Kind: writing uses the enum value as an index into this array, and
// reading casts the matched index back to the enum.
constexpr std::array<std::string_view, 2> kMapKinds{"Random", "Fixed"};
const json::InternalEnum kMapEnum{"kind", "internally tagged enum MapDoc", kMapKinds, false};

// Widening an f32 to double is exact, so finite values arrive unchanged. NaN and the infinities
// have no JSON number and become an empty Value.
json::Value f32_value(float v) { return std::isfinite(v) ? json::Value(static_cast<double>(v)) : json::Value(); }

// Also passed to optional_value as the converter for a mission's `next`.
json::Value text_value(const std::string& s) { return json::Value(s); }

// The same two-element shape that read_strict_point expects.
json::Value point_value(const ZonePoint& p) { return json::Value::Array{f32_value(p.first), f32_value(p.second)}; }

// An unset optional still yields a Value, so its key stays in the object and a set value such as
// priority 0 remains distinct from no value.
template <class T, class F>
json::Value optional_value(const std::optional<T>& v, F&& to_value) {
  return v ? to_value(*v) : json::Value();
}

// Every geometry member is put in whatever `shape` says; those the zone leaves unset become empty
// Values, so nothing here needs to know the shape names.
json::Value zone_value(const ZoneDoc& z) {
  json::Value::Object o;
  o["name"] = text_value(z.name);
  o["shape"] = text_value(z.shape);
  o["at"] = optional_value(z.at, point_value);
  o["radius"] = optional_value(z.radius, f32_value);
  o["tiles"] = optional_value(z.tiles, [](const std::vector<ZoneTile>& tiles) {
    json::Value::Array a;
    a.reserve(tiles.size());
    // Tile coordinates stay integers, unlike the points of `at`, `from` and `to`, which go through
    // f32_value.
    for (const ZoneTile& t : tiles)
      a.push_back(json::Value::Array{json::Value(std::int64_t{t.first}), json::Value(std::int64_t{t.second})});
    return json::Value(std::move(a));
  });
  o["from"] = optional_value(z.from, point_value);
  o["to"] = optional_value(z.to, point_value);
  o["width"] = optional_value(z.width, f32_value);
  return o;
}

json::Value branch_value(const BranchDoc& b) {
  json::Value::Object o;
  o["id"] = text_value(b.id);
  o["goal"] = text_value(b.goal);
  o["title"] = text_value(b.title);
  o["next"] = text_value(b.next);
  o["priority"] = optional_value(b.priority, [](std::uint32_t p) { return json::Value(std::uint64_t{p}); });
  return o;
}

json::Value map_value(const MapDoc& m) {
  json::Value::Object o;
  o["kind"] = json::Value(std::string(kMapKinds[static_cast<std::size_t>(m.kind)]));
  // Text left in `game` on a Random map is dropped here, in line with read_json, whose Random
  // variant lists no members.
  if (m.kind == MapDoc::Kind::Fixed) o["game"] = text_value(m.game);
  return o;
}

json::Value gen_value(const GenDoc& g) {
  json::Value::Object o;
  // The braces allow no narrowing, so a field changed to a signed type is diagnosed at compile
  // time instead of wrapping to a huge number.
  o["rivers"] = json::Value(std::uint64_t{g.rivers});
  o["lava"] = json::Value(std::uint64_t{g.lava});
  o["forts"] = json::Value(std::uint64_t{g.forts});
  o["rivals"] = json::Value(std::uint64_t{g.rivals});
  o["difficulty"] = json::Value(std::uint64_t{g.difficulty});
  o["surface"] = json::Value(g.surface);
  return o;
}

// The tree counterpart of write_json for MissionDoc. Member names must stay equal in both and in
// read_json, since no shared table ties them together.
json::Value mission_value(const MissionDoc& m) {
  json::Value::Object o;
  o["key"] = text_value(m.key);
  o["title"] = text_value(m.title);
  o["story"] = text_value(m.story);
  o["size"] = json::Value::Array{json::Value(m.size.first), json::Value(m.size.second)};
  o["seed"] = json::Value(std::uint64_t{m.seed});
  o["gold"] = f32_value(m.gold);
  o["portals"] = json::Value(m.portals);
  o["treasures"] = json::Value(m.treasures);
  json::Value::Array goals;
  for (const std::string& g : m.goals) goals.push_back(text_value(g));
  o["goals"] = json::Value(std::move(goals));
  o["waves"] = json::Value(m.waves);
  o["wave_limit"] = json::Value(std::uint64_t{m.wave_limit});
  o["first_wave"] = f32_value(m.first_wave);
  o["time_limit"] = f32_value(m.time_limit);
  o["next"] = optional_value(m.next, text_value);
  json::Value::Array branches;
  for (const BranchDoc& b : m.branches) branches.push_back(branch_value(b));
  o["branches"] = json::Value(std::move(branches));
  json::Value::Array zones;
  for (const ZoneDoc& z : m.zones) zones.push_back(zone_value(z));
  o["zones"] = json::Value(std::move(zones));
  o["script"] = optional_value(m.script, [](const ScriptDoc& s) {
    return json::Value(json::Value::Object{{"language", text_value(s.language)}, {"source", text_value(s.source)}});
  });
  o["map"] = map_value(m.map);
  o["gen"] = gen_value(m.gen);
  o["scripts"] = mission_scripts_to_value(m.scripts);
  o["pos"] = point_value(m.pos);
  return o;
}

// Both public writers end here. The same write_json runs for either form, so `pretty` affects the
// layout and not the values.
std::string write_document(const CampaignDoc& doc, bool pretty) {
  json::Writer w(pretty, 1024);
  write_json(w, doc);
  return w.take();
}

}  // namespace

// Used for a new document, not for reading: read_json starts from a plain CampaignDoc{}, so a file
// without a name does not get its name from here.
CampaignDoc default_campaign_doc() {
  CampaignDoc d;
  d.name = "Campaign";
  return d;
}

// The reset comes first because a defaulted member missing from the input keeps what `out` already
// holds; without it, a reused object would carry over old settings. The other record readers below
// start the same way.
bool read_json(json::Reader& r, GenDoc& out) {
  out = GenDoc{};
  return json::read_record(r, "GenDoc",
                           {
                               json::defaulted("rivers", out.rivers),
                               json::defaulted("lava", out.lava),
                               json::defaulted("forts", out.forts),
                               json::defaulted("rivals", out.rivals),
                               json::defaulted("difficulty", out.difficulty),
                               json::defaulted("surface", out.surface),
                           });
}

bool read_json(json::Reader& r, ScriptDoc& out) {
  out = ScriptDoc{};
  return json::read_record(r, "ScriptDoc",
                           {json::defaulted("language", out.language), json::defaulted("source", out.source)});
}

// Unlike the record readers, this one fills a local and moves it to `out` only on success, so a
// failed read leaves `out` as it was. The tag decides which members apply: "Random" is index 0 and
// needs nothing more, while "Fixed" is index 1 and fails without `game`.
bool read_json(json::Reader& r, MapDoc& out) {
  json::InternalTag tag;
  if (!json::begin_internal(r, kMapEnum, tag)) return false;
  MapDoc read;
  read.kind = static_cast<MapDoc::Kind>(tag.index);
  const bool ok = read.kind == MapDoc::Kind::Fixed
                      ? json::read_variant(r, kMapEnum, tag, "variant MapDoc::Fixed", {json::required("game", read.game)})
                      : json::read_variant(r, kMapEnum, tag, "variant MapDoc::Random", {});
  if (ok) out = std::move(read);
  return ok;
}

bool read_json(json::Reader& r, BranchDoc& out) {
  out = BranchDoc{};
  return json::read_record(r, "BranchDoc",
                           {
                               json::defaulted("id", out.id),
                               json::defaulted("goal", out.goal),
                               json::defaulted("title", out.title),
                               json::defaulted("next", out.next),
                               json::defaulted("priority", out.priority),
                           });
}

// The plain reals and `pos` name a strict reader explicitly. With the ordinary defaulted form, a
// null `gold` would be taken as NaN instead of being refused. Zones likewise go through read_zones
// rather than the overload for a plain list.
bool read_json(json::Reader& r, MissionDoc& out) {
  out = MissionDoc{};
  return json::read_record(r, "MissionDoc",
                           {
                               json::defaulted("key", out.key),
                               json::defaulted("title", out.title),
                               json::defaulted("story", out.story),
                               json::defaulted("size", out.size),
                               json::defaulted("seed", out.seed),
                               json::defaulted<read_strict_f32>("gold", out.gold),
                               json::defaulted("portals", out.portals),
                               json::defaulted("treasures", out.treasures),
                               json::defaulted("goals", out.goals),
                               json::defaulted("waves", out.waves),
                               json::defaulted("wave_limit", out.wave_limit),
                               json::defaulted<read_strict_f32>("first_wave", out.first_wave),
                               json::defaulted<read_strict_f32>("time_limit", out.time_limit),
                               json::defaulted("next", out.next),
                               json::defaulted("branches", out.branches),
                               json::defaulted<read_zones>("zones", out.zones),
                               json::defaulted("script", out.script),
                               json::defaulted("map", out.map),
                               json::defaulted("gen", out.gen),
                               json::defaulted("scripts", out.scripts),
                               json::defaulted<read_strict_point>("pos", out.pos),
                           });
}

namespace {

// The missions, stopping before the one past CAMPAIGN_MISSION_MAX and at the one that
// takes the document past CAMPAIGN_TRIGGER_MAX triggers or CAMPAIGN_ZONE_MAX zones.
bool read_missions(json::Reader& r, std::vector<MissionDoc>& out) {
  if (!r.begin_array("a sequence")) return false;
  out.clear();
  // Both totals run across the whole document, not per mission. If the trigger limit were 10,
  // missions with 6 and 5 triggers would fail at the second, although each fits alone.
  std::size_t triggers = 0, zones = 0;
  bool first = true;
  while (r.array_next(first)) {
    // Tested before the next element is parsed, so exactly CAMPAIGN_MISSION_MAX missions pass and
    // the one after them is refused unread.
    if (out.size() == CAMPAIGN_MISSION_MAX)
      return r.fail_here("more than " + std::to_string(CAMPAIGN_MISSION_MAX) + " missions in the campaign");
    // Parsed in place at the end of the list, so after a failure `out` can end in a half-read
    // mission and must not be used.
    if (!read_json(r, out.emplace_back())) return r.fail_close(']');
    // Counting needs the parsed mission, so the one that crosses a limit is read in full before it
    // is refused. Reaching a limit exactly is allowed.
    triggers += out.back().scripts.triggers.size();
    zones += out.back().zones.size();
    if (triggers > CAMPAIGN_TRIGGER_MAX)
      return r.fail_here("more than " + std::to_string(CAMPAIGN_TRIGGER_MAX) + " triggers in the campaign");
    if (zones > CAMPAIGN_ZONE_MAX)
      return r.fail_here("more than " + std::to_string(CAMPAIGN_ZONE_MAX) + " zones in the campaign");
  }
  // The loop also ends when the reader has failed, so leaving it does not by itself mean the array
  // was complete.
  return !r.failed();
}

}  // namespace

// Format and version are just stored at this level; the check on the format belongs to
// read_campaign. Missions go through read_missions so that the limits apply while the text is
// still being read.
bool read_json(json::Reader& r, CampaignDoc& out) {
  out = CampaignDoc{};
  return json::read_record(r, "CampaignDoc",
                           {
                               json::defaulted("format", out.format),
                               json::defaulted("version", out.version),
                               json::defaulted("name", out.name),
                               json::defaulted("author", out.author),
                               json::defaulted<read_missions>("missions", out.missions),
                               json::defaulted("language", out.language),
                           });
}

void write_json(json::Writer& w, const GenDoc& g) {
  w.begin_object();
  w.field("rivers", g.rivers);
  w.field("lava", g.lava);
  w.field("forts", g.forts);
  w.field("rivals", g.rivals);
  w.field("difficulty", g.difficulty);
  w.field("surface", g.surface);
  w.end_object();
}

void write_json(json::Writer& w, const ScriptDoc& s) {
  w.begin_object();
  w.field("language", s.language);
  w.field("source", s.source);
  w.end_object();
}

void write_json(json::Writer& w, const MapDoc& m) {
  w.begin_object();
  // The kind goes out ahead of `game`, whose presence depends on it.
  w.field("kind", kMapKinds[static_cast<std::size_t>(m.kind)]);
  if (m.kind == MapDoc::Kind::Fixed) w.field("game", m.game);
  w.end_object();
}

void write_json(json::Writer& w, const BranchDoc& b) {
  w.begin_object();
  w.field("id", b.id);
  w.field("goal", b.goal);
  w.field("title", b.title);
  w.field("next", b.next);
  w.field("priority", b.priority);
  w.end_object();
}

// The text counterpart of mission_value. Reals go straight to the writer instead of through
// f32_value, so the two forms can differ for infinities.
void write_json(json::Writer& w, const MissionDoc& m) {
  w.begin_object();
  w.field("key", m.key);
  w.field("title", m.title);
  w.field("story", m.story);
  w.field("size", m.size);
  w.field("seed", m.seed);
  w.field("gold", m.gold);
  w.field("portals", m.portals);
  w.field("treasures", m.treasures);
  w.field("goals", m.goals);
  w.field("waves", m.waves);
  w.field("wave_limit", m.wave_limit);
  w.field("first_wave", m.first_wave);
  w.field("time_limit", m.time_limit);
  w.field("next", m.next);
  w.field("branches", m.branches);
  // Gets no member name, unlike the calls around it, so writing the "zones" key is left to
  // write_zones.
  write_zones(w, m.zones);
  w.field("script", m.script);
  w.field("map", m.map);
  w.field("gen", m.gen);
  w.field("scripts", m.scripts);
  w.field("pos", m.pos);
  w.end_object();
}

void write_json(json::Writer& w, const CampaignDoc& d) {
  w.begin_object();
  w.field("format", d.format);
  w.field("version", d.version);
  w.field("name", d.name);
  w.field("author", d.author);
  w.field("missions", d.missions);
  w.field("language", d.language);
  w.end_object();
}

// Checks run from parse to format to bounds, and the first failure ends the read. Each error
// starts with "invalid campaign file: ", and of several bounds refusals only the first is
// reported.
std::expected<CampaignDoc, std::string> read_campaign(std::string_view text) {
  auto doc = json::read<CampaignDoc>(text, json::Input::Bytes);
  if (!doc) return std::unexpected("invalid campaign file: " + doc.error());
  // This turns away a saved game opened as a campaign. The comparison is with SAVE_FORMAT, so a
  // document with any other format text goes on to the bounds check.
  if (doc->format == SAVE_FORMAT)
    return std::unexpected("invalid campaign file: \"format\" is \"" + doc->format + "\", not \"" +
                           std::string(CAMPAIGN_FORMAT) + "\"");
  // Nothing past the table of bounds: the game could not write it, and every page, save
  // and run of the document would pay for it.
  if (const std::vector<std::string> past = doc_bounds_refusals(*doc); !past.empty())
    return std::unexpected("invalid campaign file: " + past.front());
  return doc;
}

std::expected<CampaignDoc, std::string> read_campaign_file(std::string_view bytes) {
  // The result of utf8_lossy lives until the end of this return expression, so the view being
  // parsed stays valid for the whole read.
  return read_campaign(utf8_lossy(bytes));
}

// The pretty text is built first and measured. At exactly MAX_DOCUMENT_BYTES it is kept; one byte
// more and the document is written a second time without indents.
std::string write_campaign(const CampaignDoc& doc) {
  std::string text = write_document(doc, true);
  // The indents of a very large document can carry it past what the reader takes;
  // the compact form holds the same values, so the file still opens.
  if (text.size() > json::MAX_DOCUMENT_BYTES) return write_document(doc, false);
  return text;
}
std::string write_campaign_compact(const CampaignDoc& doc) { return write_document(doc, false); }

// Keeps the order of the missions, one element each, and gives an empty array for an empty list.
// The tree is built directly from the structs, with no text written or parsed on the way.
json::Value::Array mission_doc_to_value(const std::vector<MissionDoc>& missions) {
  json::Value::Array out;
  out.reserve(missions.size());
  for (const MissionDoc& m : missions) out.push_back(mission_value(m));
  return out;
}

}  // namespace vt
