#pragma once
// JSON for the game's records: include this one header.
//
// Every persisted record (settings, profile, saves, campaign documents) gets a pair of
// free functions beside its struct, in namespace vt:
//
//   enum class Flame : std::uint8_t { Red, Blue };
//   inline constexpr std::string_view FLAME_NAMES[] = {"Red", "Blue"};
//
//   struct Beacon {
//     std::uint64_t tile = 0;              // required
//     float fuel = 0.0f;                   // required
//     Flame flame = Flame::Red;            // default Red
//     std::vector<std::uint32_t> seen_by;  // default empty
//     std::optional<std::string> label;    // absent from an object: none
//   };
//
//   inline bool read_json(json::Reader& r, Flame& f) { return json::read_enum(r, f, FLAME_NAMES); }
//   inline void write_json(json::Writer& w, Flame f) {
//     w.string_value(FLAME_NAMES[static_cast<std::size_t>(f)]);
//   }
//
//   // The record starts out with its defaults; a field left out keeps its value.
//   inline bool read_json(json::Reader& r, Beacon& b) {
//     return json::read_record(r, "Beacon", {
//         json::required<json::read_usize>("tile", b.tile),  // "usize" in messages
//         json::required("fuel", b.fuel),
//         json::defaulted("flame", b.flame),
//         json::defaulted("seen_by", b.seen_by),
//         json::required("label", b.label),
//     });
//   }
//
//   // Keys in declaration order, every key always written.
//   inline void write_json(json::Writer& w, const Beacon& b) {
//     w.begin_object();
//     w.field("tile", b.tile);
//     w.field("fuel", b.fuel);
//     w.field("flame", b.flame);
//     w.field("seen_by", b.seen_by);
//     w.field("label", b.label);
//     w.end_object();
//   }
//
// Then `json::write(beacon)` gives {"tile":7,"fuel":2.5,"flame":"Red","seen_by":[],
// "label":null} and `json::read<Beacon>(bytes)` gives the record or the error text, for
// example "missing field `fuel` at line 1 column 10" for {"tile":7} or, for [7],
// "invalid length 1, expected struct Beacon with 5 elements at line 1 column 3".
// Lists, optionals, fixed arrays, pairs and maps of such records work by themselves.
//
// Enumerations with payloads use begin_enum/unit_payload/newtype_payload/end_enum
// (read.h); the tagged script forms use tagged.h.
#include "json/read.h"
#include "json/reader.h"
#include "json/tagged.h"
#include "json/value.h"
#include "json/writer.h"
