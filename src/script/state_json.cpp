// The JSON form of the running script state (the world record's "script").
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "script/state.h"

namespace vt {

namespace {

// ---- unit kinds, by name -----------------------------------------------------------
const std::array<std::string_view, CREATURE_KIND_COUNT>& kind_names() {
  // Entry i is the name of kind i, so a name's position in the table is the enum value. The table
  // is built on the first call and kept for the program's life, so later reads only look names up.
  static const auto names = [] {
    std::array<std::string_view, CREATURE_KIND_COUNT> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = creature_kind_name(static_cast<CreatureKind>(i));
    return out;
  }();
  return names;
}
bool read_kind(json::Reader& r, CreatureKind& out) { return json::read_enum(r, out, kind_names()); }
bool read_optional_kind(json::Reader& r, std::optional<CreatureKind>& out) {
  // A kind is a quoted string, so a value starting with 'n' can only be null, which means no kind
  // is known.
  if (r.peek() == 'n') {
    out.reset();
    return r.read_null("");
  }
  // The optional needs a value before read_kind can write into it. If that read fails, the
  // optional still holds a default kind, so a caller must go by the returned result and not by
  // whether `out` is set.
  out.emplace();
  return read_kind(r, *out);
}
void write_kind(json::Writer& w, CreatureKind k) { w.string_value(creature_kind_name(k)); }

// ---- f64 with its non-finite values ------------------------------------------------
// "last" and "vars" hold NaN and infinities in normal play. JSON has no number for them,
// so NaN is null and an infinity a number beyond the f64 range, which reads back as it.
void write_f64_any(json::Writer& w, double v) {
  // The largest finite double is about 1.8e308, so 1e999 lies beyond it and cannot be mistaken for
  // a finite value. The sign is kept: minus infinity becomes -1e999, and read_f64_any turns both
  // back.
  if (std::isinf(v)) {
    w.raw_number(v > 0 ? "1e999" : "-1e999");
  } else {
    w.f64_value(v);  // NaN: null
  }
}

bool read_f64_any(json::Reader& r, double& out) {
  const int c = r.peek_value();
  if (c < 0) return false;
  if (c == 'n') {
    out = std::numeric_limits<double>::quiet_NaN();
    return r.read_null("f64");
  }
  json::Number n;
  if (!r.read_number(n, "f64", false)) return false;
  // Whole numbers arrive already parsed, so 5 becomes 5.0 here. Beyond 2^53 the cast may round,
  // since a double cannot hold every integer there. Only the Float kind goes on to have its text
  // parsed below.
  switch (n.kind) {
    case json::Number::Kind::Unsigned: out = static_cast<double>(n.u); return true;
    case json::Number::Kind::Signed: out = static_cast<double>(n.i); return true;
    case json::Number::Kind::Float: break;
  }
  const char* first = n.text.data();
  const char* last = first + n.text.size();
  // Text such as 0.5 is converted and returned here, provided all of it was used. For 1e999
  // from_chars reports out of range and leaves `out` unchanged, so control falls through to
  // strtod, which gives +infinity; 1e-999 gives a value at or near zero. strtod needs a terminated
  // string, which a view does not promise, hence the copy.
  if (auto res = std::from_chars(first, last, out); res.ec == std::errc{} && res.ptr == last) return true;
  // Out of range: strtod tells an overflow (an infinity) from an underflow (zero).
  out = std::strtod(std::string(n.text).c_str(), nullptr);
  return true;
}

// Reads each entry through read_f64_any so that null comes back as NaN and 1e999 as infinity. Each
// slot is appended before it is read, so a failed read leaves a partial list behind.
bool read_last(json::Reader& r, std::vector<double>& out) {
  if (!r.begin_array("a sequence")) return false;
  out.clear();
  bool first = true;
  while (r.array_next(first)) {
    if (!read_f64_any(r, out.emplace_back())) return r.fail_close(']');
  }
  return !r.failed();
}

// A repeated name replaces the earlier value.
bool read_vars(json::Reader& r, std::map<std::string, double, std::less<>>& out) {
  if (!r.begin_object("a map")) return false;
  out.clear();
  bool first = true;
  std::string_view key;
  while (r.object_next(first, key)) {
    // The key is copied into the map before the reader moves on to the value, so the view is not
    // needed afterwards. For {"a":1,"a":2} the second pass finds the same slot and leaves a at 2.
    double& slot = out[std::string(key)];
    if (!r.object_colon() || !read_f64_any(r, slot)) return r.fail_close('}');
  }
  return !r.failed();
}

// One flag per trigger, as a plain array of booleans.
bool read_flags(json::Reader& r, std::vector<bool>& out) {
  if (!r.begin_array("a sequence")) return false;
  out.clear();
  bool first = true;
  while (r.array_next(first)) {
    // std::vector<bool> packs its elements and cannot hand out a bool&, so each flag is read into
    // a local first.
    bool v = false;
    if (!r.read_bool(v)) return r.fail_close(']');
    out.push_back(v);
  }
  return !r.failed();
}
void write_flags(json::Writer& w, std::string_view key, const std::vector<bool>& flags) {
  w.key(key);
  w.begin_array();
  for (bool v : flags) w.bool_value(v);
  w.end_array();
}

// An enumeration whose one variant `with` carries a payload and the others nothing:
// "Name" or {"Name":null}, and {"With":payload}.
template <class Kind, class P>
bool read_one_payload(json::Reader& r, json::Names names, Kind with, Kind& kind, P& payload) {
  // The tag's index is the position of the name in `names`, so that table must stand in the order
  // of the enumeration. With SOURCE_NAMES, {"Trigger":3} gives index 4 and payload 3, while "Tick"
  // gives index 3 and leaves `payload` untouched. Callers therefore reset their record before
  // calling.
  json::EnumTag tag;
  if (!json::begin_enum(r, names, tag)) return false;
  kind = static_cast<Kind>(tag.index);
  const bool ok =
      kind == with ? json::newtype_payload(r, tag) && json::read_json(r, payload) : json::unit_payload(r, tag);
  return ok && json::end_enum(r, tag);
}
template <class Kind, class P>
void write_one_payload(json::Writer& w, json::Names names, Kind with, Kind kind, const P& payload) {
  // The value of `kind` indexes the table directly, so it must be one of the named variants. A
  // payload held by any other variant than `with` is not written and is lost on reading back.
  const std::string_view name = names[static_cast<std::size_t>(kind)];
  if (kind != with) return w.string_value(name);
  w.begin_object();
  w.field(name, payload);
  w.end_object();
}

}  // namespace

// ---- nested records ------------------------------------------------------------------

bool read_json(json::Reader& r, Seen& s) {
  return json::read_record(r, "Seen",
                           {
                               json::required("id", s.id),
                               json::required<read_kind>("kind", s.kind),
                               json::required("side", s.side),
                               json::required("x", s.x),
                               json::required("y", s.y),
                           });
}
// The kind is written by name and not by number, so a saved unit does not depend on the order of
// CreatureKind.
void write_json(json::Writer& w, const Seen& s) {
  w.begin_object();
  w.field("id", s.id);
  w.key("kind");
  write_kind(w, s.kind);
  w.field("side", s.side);
  w.field("x", s.x);
  w.field("y", s.y);
  w.end_object();
}

bool read_json(json::Reader& r, ScriptSource& s) {
  // Without this reset, reading "Tick" into a record that held trigger 3 would keep the 3, and the
  // result would compare unequal to a fresh Tick source.
  s = ScriptSource{};
  return read_one_payload(r, SOURCE_NAMES, SourceKind::Trigger, s.kind, s.trigger);
}
void write_json(json::Writer& w, const ScriptSource& s) {
  write_one_payload(w, SOURCE_NAMES, SourceKind::Trigger, s.kind, s.trigger);
}

bool read_json(json::Reader& r, ScriptEvent& e) {
  // Clears a spell name left from earlier use, since "Slap" carries no payload to overwrite it.
  e = ScriptEvent{};
  return read_one_payload(r, SCRIPT_EVENT_NAMES, ScriptEventKind::Spell, e.kind, e.spell);
}
// A game queues at most SCRIPT_EVENT_MAX events between two runs; a longer queue is
// refused while it is read, before millions of them are built.
bool read_events(json::Reader& r, std::vector<ScriptEvent>& out) {
  return json::read_json_upto(r, out, SCRIPT_EVENT_MAX, "more queued script events than a game keeps");
}
void write_json(json::Writer& w, const ScriptEvent& e) {
  write_one_payload(w, SCRIPT_EVENT_NAMES, ScriptEventKind::Spell, e.kind, e.spell);
}

// The member `tiles_done` may be missing because write_json leaves it out when it is 0; the other
// four are written every time and required here.
bool read_json(json::Reader& r, Frame& f) {
  return json::read_record(r, "Frame",
                           {
                               json::required("lp", f.lp),
                               json::required("idx", f.idx),
                               json::required("left", f.left),
                               json::required("loop_kind", f.loop_kind),
                               json::defaulted("tiles_done", f.tiles_done),
                           });
}
void write_json(json::Writer& w, const Frame& f) {
  w.begin_object();
  w.field("lp", f.lp);
  w.field("idx", f.idx);
  w.field("left", f.left);
  w.field("loop_kind", f.loop_kind);
  // Only a statement cut in parts writes it, so every other save reads as before.
  if (f.tiles_done != 0) w.field("tiles_done", f.tiles_done);
  w.end_object();
}

bool read_json(json::Reader& r, EventInfo& e) {
  return json::read_record(r, "EventInfo",
                           {
                               json::required<read_optional_kind>("kind", e.kind),
                               json::required("pos", e.pos),
                           });
}
void write_json(json::Writer& w, const EventInfo& e) {
  w.begin_object();
  w.key("kind");
  // An unknown kind is written as null and not left out, because the reader requires the member.
  if (e.kind) {
    write_kind(w, *e.kind);
  } else {
    w.null_value();
  }
  w.field("pos", e.pos);
  w.end_object();
}

bool read_json(json::Reader& r, Thread& t) {
  return json::read_record(r, "Thread",
                           {
                               json::required("src", t.src),
                               json::required("frames", t.frames),
                               json::required("wake", t.wake),
                               json::required("ev", t.ev),
                           });
}
void write_json(json::Writer& w, const Thread& t) {
  w.begin_object();
  w.field("src", t.src);
  w.field("frames", t.frames);
  w.field("wake", t.wake);
  w.field("ev", t.ev);
  w.end_object();
}

// ---- the state -----------------------------------------------------------------------

bool read_script_state(json::Reader& r, ScriptState& s) {
  // Clears what the record does not carry, such as `camera_to` and the cached objective tiles, so
  // nothing of an earlier mission stays in a reused state.
  s = ScriptState{};
  // The array form goes by position, so this order is part of the format: a member put in the
  // middle would shift all after it. The two defaulted members stand last, so an array of the 19
  // required values still reads.
  const bool read = json::read_record(r, "ScriptState",
                           {
                               json::required<read_mission_scripts>("scripts", s.scripts),
                               json::required<read_zones>("zones", s.zones),
                               json::required<read_vars>("vars", s.vars),
                               json::required<read_flags>("enabled", s.enabled),
                               json::required<read_flags>("done", s.done),
                               json::required("inside", s.inside),
                               json::required("sides", s.sides),
                               json::required<read_last>("last", s.last),
                               json::required("alive", s.alive),
                               json::required("towers", s.towers),
                               json::required("rooms", s.rooms),
                               json::required("known", s.known),
                               json::required<read_events>("events", s.events),
                               json::required("names", s.names),
                               json::required("log", s.log),
                               json::required("started", s.started),
                               json::required("next_second", s.next_second),
                               json::required("rng", s.rng),
                               json::required("error", s.error),
                               json::defaulted("threads", s.threads),
                               json::defaulted("measure_from", s.measure_from),
                           });
  // The name index is not in the save and is rebuilt from the scripts and zones just read. After a
  // failure the state is only partly filled and gets no index, so it must not be used.
  if (read) index_script_names(s);
  return read;
}

void write_json(json::Writer& w, const ScriptState& s) {
  w.begin_object();
  // These two calls get no key from here, unlike the members below; the reader requires their
  // output under "scripts" and "zones".
  write_mission_scripts(w, s.scripts);
  write_zones(w, s.zones);
  w.key("vars");
  w.begin_object();
  // The map is walked in sorted order, so equal variables give the same text whatever order they
  // were set in.
  for (const auto& [name, value] : s.vars) {
    w.key(name);
    write_f64_any(w, value);
  }
  w.end_object();
  write_flags(w, "enabled", s.enabled);
  write_flags(w, "done", s.done);
  w.field("inside", s.inside);
  w.field("sides", s.sides);
  w.key("last");
  w.begin_array();
  // A one-shot Timer's infinity has to survive the save, so these go through write_f64_any, the
  // counterpart of read_last.
  for (double v : s.last) write_f64_any(w, v);
  w.end_array();
  w.field("alive", s.alive);
  w.field("towers", s.towers);
  w.field("rooms", s.rooms);
  w.field("known", s.known);
  w.field("events", s.events);
  w.field("names", s.names);
  w.field("log", s.log);
  w.field("started", s.started);
  w.field("next_second", s.next_second);
  w.field("rng", s.rng);
  // Written even when there is no error, since the reader requires it.
  w.field("error", s.error);
  w.field("threads", s.threads);
  if (s.measure_from != 0) w.field("measure_from", s.measure_from);
  w.end_object();
}

void write_script_state(json::Writer& w, const std::optional<ScriptState>& state) { w.field("script", state); }

}  // namespace vt
