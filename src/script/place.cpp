/*
 * Reads, writes and prints a Place through one table of names: the reader turns a tag into an
 * index that becomes the PlaceKind, and the writers index the table by the kind.
 */
#include "script/place.h"

namespace vt {

namespace {
const json::AdjacentEnum PLACE_ENUM{"p", "zone", "adjacently tagged enum Place", PLACE_NAMES};
// PLACE_NAMES must stay in the order of PlaceKind, since the enum's value is the index here and in
// read_place.
std::string_view name_of(PlaceKind k) { return PLACE_NAMES[static_cast<std::size_t>(k)]; }
}  // namespace

bool read_place(json::Reader& r, Place& out) {
  out = Place{};
  std::size_t index = 0;
  const bool ok = json::read_adjacent(r, PLACE_ENUM, index, [&](json::Reader& rd, std::size_t kind, bool present) {
    if (kind == static_cast<std::size_t>(PlaceKind::Zone))
      return present ? rd.read_string(out.zone) : rd.fail_here("missing field `zone`");
    return !present || rd.read_null("unit");
  });
  // The kind is set only on success; after a failure out may hold a zone name beside the default
  // Core.
  if (ok) out.kind = static_cast<PlaceKind>(index);
  return ok;
}

void write_json(json::Writer& w, const Place& p) {
  w.begin_object();
  w.field("p", name_of(p.kind));
  if (p.kind == PlaceKind::Zone) w.field("zone", p.zone);
  w.end_object();
}

json::Value place_to_value(const Place& p) {
  json::Value::Object o;
  o["p"] = json::Value(std::string(name_of(p.kind)));
  if (p.kind == PlaceKind::Zone) o["zone"] = json::Value(p.zone);
  return o;
}

std::string place_text(const Place& p) {
  if (p.kind != PlaceKind::Zone) return std::string(name_of(p.kind));
  std::string out = "Zone(";
  json::append_escaped(out, p.zone);
  out += ')';
  return out;
}

}  // namespace vt
