/*
 * Gives trigger kinds their JSON form from one table: a fields_of overload for each alternative
 * lists its keys and members, and the reader, the text writer and the value tree all go through
 * it. The tag picks the alternative by its position in TRIGGER_KIND_TAGS, so that array and the
 * variant must keep the same order. A new kind needs a tag, an alternative and a fields_of
 * overload.
 */
#include "script/blocks/trigger_kind.h"

#include "script/blocks/variant_json.h"

namespace vt {

namespace {

using script_json::opt;
using script_json::req;

// The closing false refuses a number as the tag; VAL_ENUM in val.cpp leaves it out and takes
// numbers too.
const json::InternalEnum TRIGGER_ENUM{"t", "internally tagged enum TriggerKind", TRIGGER_KIND_TAGS, false};

// The zone-and-unit kinds share their three fields.
template <class T>
constexpr auto unit_zone_fields() {
  return std::tuple{req("zone", &T::zone), req("side", &T::side), req("kind", &T::kind)};
}

constexpr auto fields_of(const trig::ZoneEnter&) { return unit_zone_fields<trig::ZoneEnter>(); }
constexpr auto fields_of(const trig::ZoneLeave&) { return unit_zone_fields<trig::ZoneLeave>(); }
constexpr auto fields_of(const trig::LineCross&) { return unit_zone_fields<trig::LineCross>(); }
constexpr auto fields_of(const trig::ZoneClaimed&) { return std::tuple{req("zone", &trig::ZoneClaimed::zone)}; }
constexpr auto fields_of(const trig::ZoneDug&) { return std::tuple{req("zone", &trig::ZoneDug::zone)}; }
// The shared fields come first, so the array form is ["ZoneCount", zone, side, kind, op, n].
constexpr auto fields_of(const trig::ZoneCount&) {
  return std::tuple_cat(unit_zone_fields<trig::ZoneCount>(),
                        std::tuple{req("op", &trig::ZoneCount::op), req("n", &trig::ZoneCount::n)});
}
constexpr auto fields_of(const trig::Timer&) {
  return std::tuple{req("secs", &trig::Timer::secs), req("every", &trig::Timer::every)};
}
constexpr auto fields_of(const trig::UnitDies&) {
  return std::tuple{req("side", &trig::UnitDies::side), req("kind", &trig::UnitDies::kind),
                    opt("name", &trig::UnitDies::name)};
}
constexpr auto fields_of(const trig::TowerFalls&) { return std::tuple{req("side", &trig::TowerFalls::side)}; }
constexpr auto fields_of(const trig::Value&) {
  return std::tuple{req("what", &trig::Value::what), opt("var", &trig::Value::var), req("op", &trig::Value::op),
                    req("n", &trig::Value::n)};
}
constexpr auto fields_of(const trig::RoomBuilt&) { return std::tuple{req("room", &trig::RoomBuilt::room)}; }
constexpr auto fields_of(const trig::SpellCast&) { return std::tuple{req("spell", &trig::SpellCast::spell)}; }
// With no fields, just the tag is written: {"t":"Slap"}.
constexpr auto fields_of(const trig::Slap&) { return std::tuple{}; }
constexpr auto fields_of(const trig::Research&) { return std::tuple{}; }

// An overload set cannot be passed as an argument; this lambda can, and picks the overload once
// the alternative's type is known.
constexpr auto TRIGGER_FIELDS = [](const auto& alt) { return fields_of(alt); };

}  // namespace

// A bad tag leaves `out` as it was, but a bad field leaves it switched to the new alternative, so
// use `out` only after true.
bool read_trigger_kind(json::Reader& r, TriggerKind& out) {
  static const auto descriptions = script_json::variant_descriptions("TriggerKind", TRIGGER_KIND_TAGS);
  return script_json::read_tagged(r, TRIGGER_ENUM, descriptions, out.t, TRIGGER_FIELDS);
}

void write_json(json::Writer& w, const TriggerKind& k) { script_json::write_tagged(w, TRIGGER_ENUM, k.t, TRIGGER_FIELDS); }

json::Value script_value(const TriggerKind& k) { return script_json::tagged_value(TRIGGER_ENUM, k.t, TRIGGER_FIELDS); }

}  // namespace vt
