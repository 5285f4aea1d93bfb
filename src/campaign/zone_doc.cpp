/*
 * Reads and writes the zones of a mission as JSON, singly or as a list. The member names in
 * read_json and write_json must stay the same, or a written value would be skipped on reading and
 * replaced by its default.
 */
#include "campaign/zone_doc.h"

namespace vt {

bool read_json(json::Reader& r, ZoneDoc& out) {
  // Clears what an earlier read left in `out`, so a member missing from the input cannot keep an
  // old value.
  out = ZoneDoc{};
  return json::read_record(r, "ZoneDoc",
                           {
                               json::defaulted("name", out.name),
                               json::defaulted("shape", out.shape),
                               json::defaulted("at", out.at),
                               json::defaulted("radius", out.radius),
                               json::defaulted("tiles", out.tiles),
                               json::defaulted("from", out.from),
                               json::defaulted("to", out.to),
                               json::defaulted("width", out.width),
                           });
}

bool read_zones(json::Reader& r, std::vector<ZoneDoc>& out) {
  // A list of 32768 zones is read; one more makes it fail with this message.
  return json::read_json_upto(r, out, ZONE_MAX, "more than " + std::to_string(ZONE_MAX) + " zones");
}

void write_json(json::Writer& w, const ZoneDoc& z) {
  w.begin_object();
  w.field("name", z.name);
  w.field("shape", z.shape);
  w.field("at", z.at);
  w.field("radius", z.radius);
  w.field("tiles", z.tiles);
  w.field("from", z.from);
  w.field("to", z.to);
  w.field("width", z.width);
  w.end_object();
}

void write_zones(json::Writer& w, const std::vector<ZoneDoc>& zones) { w.field("zones", zones); }

}  // namespace vt
