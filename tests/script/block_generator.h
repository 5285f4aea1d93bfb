/*
 * Builds random script records from a seed for tests that write and read them back. All choices
 * draw on one random engine, so the order of calls decides the outcome. Statements hold values and
 * further statement lists, and a depth passed down and lowered at each level brings the nesting to
 * an end.
 */
#pragma once
// A seeded generator of random script records: nested block lists using every statement,
// every value block, every place and every trigger kind, with awkward texts and numbers.
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "script/blocks.h"

namespace vt::testing {

class BlockGenerator {
 public:
  explicit BlockGenerator(std::uint32_t seed) : rng_(seed) {}

  std::string text() {
    // These pieces try the text escapes: an empty string, quotes, a backslash, control characters,
    // and characters of several bytes in UTF-8.
    static const char* const kPieces[] = {"", "den", "Knight", "a\"b", "back\\slash", "\n\t\x01", "é€😀", "{x}", " "};
    return kPieces[pick(std::size(kPieces))];
  }
  std::int32_t side() {
    // The two ends of the 32-bit range are included to catch a reader or writer that narrows the
    // number.
    static constexpr std::int32_t kSides[] = {-1, 0, 1, 4, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()};
    return kSides[pick(std::size(kSides))];
  }
  double number() {
    static constexpr double kNumbers[] = {0.0, -0.0, 1.0, 0.1, -2.5, 1e308, 5e-324, 123456789.125, 1e-7};
    // One draw in three is a random number, the others come from the list. The standard leaves the
    // distribution's method open, so one seed can give different numbers with another standard
    // library.
    return pick(3) == 0 ? std::uniform_real_distribution<double>(-1e6, 1e6)(rng_) : kNumbers[pick(std::size(kNumbers))];
  }
  bool flag() { return pick(2) == 1; }

  Val val(int depth) {
    Val v;
    // At depth 0 only kinds 0 to 7 are drawn, the ones fill_val builds without inner values. This
    // ends the recursion, so a kind with inner values must keep a number of 8 or more.
    const std::size_t kind = depth <= 0 ? pick(8) : pick(VAL_KIND_COUNT);
    fill_val(v.v, kind, depth);
    return v;
  }

  Place place() {
    const auto kind = static_cast<PlaceKind>(pick(3));
    // Only a zone place gets a text. The written form of the other places has no zone, so a text
    // there would be lost on the way back.
    return {kind, kind == PlaceKind::Zone ? text() : std::string()};
  }

  BlockList list(int depth, std::size_t max_len = 4) {
    // The length runs from 0 to max_len inclusive, so empty lists turn up too.
    BlockList out(pick(max_len + 1));
    for (Block& b : out) b = block(depth);
    return out;
  }

  Block block(int depth) {
    Block b;
    // The same cut as for values: kinds 0 to 8 hold no statement lists, and the first that does is
    // `If` at 9. A new kind with a body must come after them.
    const std::size_t kind = depth <= 0 ? pick(9) : pick(BLOCK_KIND_COUNT);
    fill_block(b, kind, depth);
    return b;
  }

  TriggerKind trigger_kind() {
    TriggerKind k;
    // The last kind falls to the default branch, as in the other two switches. A kind added to the
    // count also lands there until it has a case of its own.
    switch (pick(TRIGGER_KIND_COUNT)) {
      case 0: k.t = trig::ZoneEnter{text(), side(), text()}; break;
      case 1: k.t = trig::ZoneLeave{text(), side(), text()}; break;
      case 2: k.t = trig::LineCross{text(), side(), text()}; break;
      case 3: k.t = trig::ZoneClaimed{text()}; break;
      case 4: k.t = trig::ZoneDug{text()}; break;
      case 5: k.t = trig::ZoneCount{text(), side(), text(), text(), number()}; break;
      case 6: k.t = trig::Timer{number(), flag()}; break;
      case 7: k.t = trig::UnitDies{side(), text(), text()}; break;
      case 8: k.t = trig::TowerFalls{side()}; break;
      case 9: k.t = trig::Value{text(), text(), text(), number()}; break;
      case 10: k.t = trig::RoomBuilt{text()}; break;
      case 11: k.t = trig::SpellCast{text()}; break;
      case 12: k.t = trig::Slap{}; break;
      default: k.t = trig::Research{}; break;
    }
    return k;
  }

  MissionScripts scripts(int depth) {
    MissionScripts s{list(depth), list(depth), list(depth), list(depth), {}};
    // Between 0 and 3 triggers, each with its own statement list of the given depth.
    s.triggers.resize(pick(4));
    for (TriggerDoc& t : s.triggers) t = {text(), trigger_kind(), flag(), flag(), list(depth)};
    return s;
  }

  // Gives 0 to n - 1; n must not be 0, since the remainder would then be undefined.
  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

 private:
  template <class V>
  void fill_val(V& v, std::size_t kind, int depth) {
    auto sub = [&] { return val(depth - 1); };
    switch (kind) {
      case 0: v = val::Num{number()}; break;
      case 1: v = val::Bool{flag()}; break;
      case 2: v = val::Var{text()}; break;
      case 3: v = val::Gold{}; break;
      case 4: v = val::Mana{}; break;
      case 5: v = val::Time{}; break;
      case 6: v = val::Creatures{side(), text()}; break;
      case 7: v = val::InZone{text(), side(), text()}; break;
      case 8: v = val::Random{sub(), sub()}; break;
      case 9: v = val::Math{text(), sub(), sub()}; break;
      case 10: v = val::Cmp{text(), sub(), sub()}; break;
      case 11: v = val::And{sub(), sub()}; break;
      case 12: v = val::Or{sub(), sub()}; break;
      case 13: v = val::Not{sub()}; break;
      case 14: v = val::EventKind{text()}; break;
      default: v = val::WeatherIs{text()}; break;
    }
  }

  void fill_block(Block& b, std::size_t kind, int depth) {
    // Values start at depth 2 however deep the statement lies, so even a statement at depth 0 can
    // hold a value nested three levels deep: 2, 1, 0.
    auto v = [&] { return val(2); };
    // Inner lists hold at most three statements and sit one level lower, which keeps the size of a
    // record in bounds.
    auto sub = [&] { return list(depth - 1, 3); };
    switch (kind) {
      case 0: b.b = blk::Message{text()}; break;
      case 1: b.b = blk::Objective{text()}; break;
      case 2: b.b = blk::Hint{text()}; break;
      case 3: b.b = blk::Spawn{side(), text(), v(), v(), place(), text()}; break;
      case 4: b.b = blk::Wave{v()}; break;
      case 5: b.b = blk::Gold{v()}; break;
      case 6: b.b = blk::Mana{v()}; break;
      case 7: b.b = blk::SetVar{text(), v()}; break;
      case 8: b.b = blk::AddVar{text(), v()}; break;
      case 9: b.b = blk::If{v(), sub(), sub()}; break;
      case 10: b.b = blk::Repeat{v(), sub()}; break;
      case 11: b.b = blk::Until{v(), sub()}; break;
      case 12: b.b = blk::DoUntil{v(), sub()}; break;
      case 13: b.b = blk::Wait{v()}; break;
      case 14: b.b = blk::Win{}; break;
      case 15: b.b = blk::Lose{}; break;
      case 16: b.b = blk::Reveal{text()}; break;
      case 17: b.b = blk::Camera{text()}; break;
      case 18: b.b = blk::Terrain{text(), text()}; break;
      case 19: b.b = blk::Kill{text(), side()}; break;
      case 20: b.b = blk::Trigger{text(), flag()}; break;
      case 21: b.b = blk::Weather{text(), v()}; break;
      default: b.b = blk::TalentXp{v()}; break;
    }
  }

  std::mt19937 rng_;
};

}  // namespace vt::testing
