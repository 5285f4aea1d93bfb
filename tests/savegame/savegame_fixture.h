#pragma once
// Shared pieces of the save-format tests: reading one value with a reader function,
// random units that reach every field, and the small world documents of the fixtures.
#include <cmath>
#include <expected>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "json/json.h"
#include "json/value.h"
#include "savegame/ents_json.h"
#include "savegame/map_json.h"
#include "savegame/validate.h"

namespace vt::testing {

// Reads `doc` as one value with `Fn`; the error message (without its position) or "".
template <auto Fn, class T>
std::string read_error(std::string_view doc, T& out, json::Input input = json::Input::Bytes) {
  json::Reader r(doc, input);
  if (Fn(r, out) && r.finish()) return "";
  return r.error_message();
}
template <class F>
struct read_target;
template <class T>
struct read_target<bool (*)(json::Reader&, T&)> {
  using type = T;
};
template <auto Fn>
std::string read_error(std::string_view doc, json::Input input = json::Input::Bytes) {
  typename read_target<decltype(Fn)>::type out{};
  return read_error<Fn>(doc, out, input);
}

template <class T, class F>
std::string written(const T& value, F write) {
  json::Writer w;
  write(w, value);
  return w.take();
}

// The values of these keys in a written record's object, in the keys' order. A key
// the record lacks (or a text that is no object) fails the calling test, which goes
// on with null in its place: a key left out by a writer is named, and the tests after
// it still run.
template <class Keys>
std::vector<json::Value> written_values(std::string_view record, const Keys& keys) {
  const auto v = json::read<json::Value>(record);
  std::vector<json::Value> out;
  if (!v || !v->as_object()) {
    ADD_FAILURE() << "the written record is no object: " << record.substr(0, 80);
    out.resize(std::size(keys));
    return out;
  }
  for (const auto& key : keys) {
    const json::Value* value = v->find(key);
    if (!value) ADD_FAILURE() << "the written record has no key `" << key << "`";
    out.push_back(value ? *value : json::Value{});
  }
  return out;
}

// A float from every corner: ordinary, tiny, huge, signed zero, NaN and infinities.
inline float random_float(std::mt19937& rng) {
  switch (rng() % 10) {
    case 0: return 0.0f;
    case 1: return -0.0f;
    case 2: return std::numeric_limits<float>::quiet_NaN();
    case 3: return (rng() & 1) ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    case 4: return std::numeric_limits<float>::denorm_min() * static_cast<float>(rng() % 1000);
    case 5: return std::ldexp(static_cast<float>(rng() % 16777216), static_cast<int>(rng() % 230) - 126);
    default: return static_cast<float>(static_cast<std::int32_t>(rng() % 200000) - 100000) / 64.0f;
  }
}

// The n-th random unit: kinds and jobs cycle through every variant.
inline Ent random_unit(std::mt19937& rng, std::size_t n) {
  auto f = [&] { return random_float(rng); };
  auto chance = [&] { return (rng() & 1) != 0; };
  Ent e;
  e.id = static_cast<std::uint32_t>(rng());
  e.kind = static_cast<CreatureKind>(n % CREATURE_KIND_COUNT);
  const auto job = static_cast<JobKind>(n % JOB_KIND_COUNT);
  const std::uint64_t arg = job_arg_kind(job) == JobArg::Unit ? rng() : (std::uint64_t{rng()} << 32 | rng());
  e.job = Job::of(job, arg);
  e.hero = chance();
  e.x = f(), e.y = f(), e.hp = f(), e.max_hp = f(), e.xp = f();
  e.level = static_cast<std::uint32_t>(rng());
  for (std::size_t i = rng() % 6; i > 0; --i) e.path.push_back(std::uint64_t{rng()} << (rng() % 33));
  e.timer = f(), e.cd = f(), e.think = f(), e.repath = f();
  e.carry = static_cast<std::int32_t>(rng());
  e.carry_res = static_cast<std::uint8_t>(rng());
  e.hunger = f(), e.energy = f(), e.happy = f();
  if (chance()) e.bed = std::uint64_t{rng()} << (rng() % 33);
  e.alive = chance(), e.held = chance();
  e.anim = f(), e.flash = f(), e.face = f(), e.dir = f();
  e.moving = chance(), e.working = chance();
  e.slow = f();
  e.captive = static_cast<std::uint8_t>(rng());
  e.carrier = static_cast<std::uint32_t>(rng());
  e.torture_t = f(), e.skill_cd = f();
  if (chance()) e.waypoint = TilePos{static_cast<std::int32_t>(rng()), static_cast<std::int32_t>(rng())};
  e.boost = f(), e.stun = f(), e.haste = f(), e.shield = f(), e.invis = f(), e.plague = f();
  e.name = static_cast<std::uint32_t>(rng());
  e.kills = static_cast<std::uint32_t>(rng());
  e.bane = static_cast<std::uint8_t>(rng());
  e.ab_cd = f(), e.mood_t = f();
  e.guard = chance();
  if (chance()) e.home = std::pair{f(), f()};
  for (std::size_t i = rng() % 4; i > 0; --i)
    e.patrol.push_back({static_cast<std::int32_t>(rng()), static_cast<std::int32_t>(rng())});
  e.patrol_k = std::uint64_t{rng()} << 32 | rng();
  e.settled = chance();
  e.pay_due = f(), e.pay_t = f();
  e.side = static_cast<std::uint8_t>(rng());
  if (chance()) e.target = static_cast<std::uint8_t>(rng());
  e.chained = chance();
  e.boss = static_cast<std::uint8_t>(rng());
  e.gear = static_cast<std::uint8_t>(rng());
  e.spawn_pos = {f(), f()};
  return e;
}

// A document {"map": ..., "ents": [...]} (the first keys of a stored world), read and
// then checked the way a loader does.
struct MapAndUnits {
  Map map;
  std::vector<Ent> ents;
};

inline bool read_map_and_units(json::Reader& r, MapAndUnits& out) {
  return json::read_record(r, "World", {json::required<read_map>("map", out.map),
                                         json::required<read_ents>("ents", out.ents)});
}

inline std::expected<MapAndUnits, std::string> load_map_and_units(std::string_view doc) {
  json::Reader r(doc, json::Input::Bytes);
  MapAndUnits world;
  if (!read_map_and_units(r, world) || !r.finish()) return std::unexpected(r.error_text());
  if (auto ok = validate_map(world.map); !ok) return std::unexpected(ok.error());
  if (auto ok = validate_units(world.map, world.ents); !ok) return std::unexpected(ok.error());
  return world;
}

inline std::string map_and_units_text(const Map& map, const std::vector<Ent>& ents) {
  json::Writer w;
  w.begin_object();
  w.key("map");
  write_map(w, map);
  w.key("ents");
  write_ents(w, ents);
  w.end_object();
  return w.take();
}

inline std::string fixture_text(const std::string& name) {
  std::ifstream in(std::string(VT_SOURCE_DIR) + "/tests/fixtures/saves/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vt::testing
