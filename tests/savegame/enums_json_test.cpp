/*
 * Checks how the enumerations of a save are written and read: values go out as text and come back
 * in both input modes, fixed examples pin the text itself, and tables of documents pin the
 * reader's errors. A variant without a number is written as a plain string, one with a number as
 * an object with a single key, and an absent side as `null`. The long name lists for creatures and
 * jobs are built from the name functions, so those expected errors follow the enumerations when a
 * variant is added.
 */
#include <gtest/gtest.h>

#include <string>

#include "savegame/enums_json.h"
#include "savegame_fixture.h"

namespace vt {
namespace {

using testing::read_error;
using testing::written;
constexpr json::Input kModes[] = {json::Input::Bytes, json::Input::Text};

// "one of `A`, `B`, ..." over every name of an enumeration.
template <class E>
std::string one_of(int count, std::string_view (*name)(E)) {
  // Relies on the enumeration's values running from 0 to `count` - 1 without gaps. The names come
  // out in that order, which is the order the reader's message has to use.
  std::string out = "one of ";
  for (int i = 0; i < count; ++i) out += (i > 0 ? ", `" : "`") + std::string(name(static_cast<E>(i))) + "`";
  return out;
}

// `Read` is named by the caller while the types of the value and the writer are deduced. A failed
// ASSERT leaves just this helper, so the calling test goes on with its next variant.
template <auto Read, class T, class W>
void expect_round_trip(const T& value, W write) {
  const std::string text = written(value, write);
  for (json::Input mode : kModes) {
    T back{};
    ASSERT_EQ(read_error<Read>(text, back, mode), "") << text;
    EXPECT_EQ(back, value) << text;
  }
}

TEST(SavegameEnums, EveryVariantRoundTrips) {
  for (int i = 0; i < CREATURE_KIND_COUNT; ++i)
    expect_round_trip<read_creature_kind>(static_cast<CreatureKind>(i), write_creature_kind);
  for (int i = 0; i < JOB_KIND_COUNT; ++i) {
    const auto kind = static_cast<JobKind>(i);
    // The largest argument depends on the kind: a tile index is read as a 64-bit usize, other
    // numbers as u32 with 4294967295 at most. Kinds without an argument are given the same three
    // numbers, and the jobs must still compare equal although their text holds no number.
    const std::uint64_t big = job_arg_kind(kind) == JobArg::Tile ? ~std::uint64_t{0} : 4294967295u;
    for (std::uint64_t arg : {std::uint64_t{0}, std::uint64_t{17}, big})
      expect_round_trip<read_job_kind>(Job::of(kind, arg), write_job_kind);
  }
  for (std::size_t i = 0; i < GOAL_KIND_NAMES.size(); ++i) {
    const auto kind = static_cast<GoalKind>(i);
    // A goal without a number is built with 0, because its text can't carry one and the goal read
    // back has to compare equal.
    expect_round_trip<read_goal>(Goal{kind, goal_has_number(kind) ? 4294967295u : 0u}, write_goal);
  }
  for (std::size_t i = 0; i < TOWER_KIND_NAMES.size(); ++i)
    expect_round_trip<read_tower_kind>(static_cast<TowerKind>(i), write_tower_kind);
  for (std::size_t i = 0; i < TRAP_KIND_NAMES.size(); ++i)
    expect_round_trip<read_trap_kind>(static_cast<TrapKind>(i), write_trap_kind);
  // The empty optional is tried apart from the loop, which covers the sides themselves,
  // `Side::None` included.
  expect_round_trip<read_optional_side>(std::optional<Side>{}, write_optional_side);
  for (std::size_t i = 0; i < SIDE_COUNT; ++i)
    expect_round_trip<read_optional_side>(std::optional<Side>{static_cast<Side>(i)}, write_optional_side);
}

TEST(SavegameEnums, WrittenForms) {
  // The round trips would still pass if writer and reader agreed on a wrong spelling, so these
  // lines fix the literal text.
  EXPECT_EQ(written(Job::of(JobKind::Carry, 5), write_job_kind), R"({"Carry":5})");
  EXPECT_EQ(written(Job::of(JobKind::Dig, 2080), write_job_kind), R"({"Dig":2080})");
  EXPECT_EQ(written(Job::none(), write_job_kind), R"("None")");
  EXPECT_EQ(written(Goal{GoalKind::Freed, 3}, write_goal), R"({"Freed":3})");
  EXPECT_EQ(written(Goal{GoalKind::KillAll, 0}, write_goal), R"("KillAll")");
  EXPECT_EQ(written(std::optional<Side>{Side::Rival1}, write_optional_side), R"("Rival1")");
  EXPECT_EQ(written(std::optional<Side>{}, write_optional_side), "null");
  EXPECT_EQ(written(TowerKind::Cannon, write_tower_kind), R"("Cannon")");
  EXPECT_EQ(written(TrapKind::MagicDoor, write_trap_kind), R"("MagicDoor")");
  EXPECT_EQ(written(CreatureKind::BattleMage, write_creature_kind), R"("BattleMage")");
}

TEST(SavegameEnums, NameMatchers) {
  EXPECT_EQ(tower_kind_from_name("Rune"), TowerKind::Rune);
  EXPECT_EQ(trap_kind_from_name("Roller"), TrapKind::Roller);
  EXPECT_EQ(goal_kind_from_name("Springs"), GoalKind::Springs);
  // Wrong case, a valid name with one letter more, the empty string, and a name that belongs to a
  // job rather than to one of these three enumerations.
  for (std::string_view bad : {"rune", "Runes", "", "Attack"}) {
    EXPECT_FALSE(tower_kind_from_name(bad)) << bad;
    EXPECT_FALSE(trap_kind_from_name(bad)) << bad;
    EXPECT_FALSE(goal_kind_from_name(bad)) << bad;
  }
}

// What each reading step gives; "" where the value reads.
TEST(SavegameEnums, ReadingErrors) {
  const std::string kinds = one_of(CREATURE_KIND_COUNT, creature_kind_name);
  const std::string jobs = one_of(JOB_KIND_COUNT, job_kind_name);
  const std::pair<std::string_view, std::string> creature_cases[] = {
      {R"("Worker")", ""},
      {R"("W\u006frker")", ""},
      {R"({"Worker":null})", ""},
      {R"( { "Worker" : null } )", ""},
      {R"("worker")", "unknown variant `worker`, expected " + kinds},
      {R"({"Worker":0})", "invalid type: integer `0`, expected unit"},
      {R"({"Worker":nul})", "expected ident"},
      {R"({"Worker":nul)", "EOF while parsing a value"},
      {R"({"Worker" null})", "expected `:`"},
      {R"({"Worker":null,"Kobold":null})", "expected value"},
      {R"({"Worker":null])", "expected value"},
      {R"({"Worker":null)", "EOF while parsing an object"},
      {R"({)", "EOF while parsing an object"},
      {R"({})", "expected value"},
      {R"({5:null})", "key must be a string"},
      {R"({"Dig":5})", "unknown variant `Dig`, expected " + kinds},
      {"3", "expected value"},
      {"true", "expected value"},
      {"[ ]", "expected value"},
      {"null", "expected value"},
      {"", "EOF while parsing a value"},
  };
  for (const auto& [doc, error] : creature_cases)
    EXPECT_EQ(read_error<read_creature_kind>(doc), error) << doc;

  // `Dig` takes a usize and `Attack` a u32, so the same kind of bad number names a different type;
  // 4294967296 is one over the u32 maximum. A variant that needs a number is refused as a bare
  // string, and `null` does not stand in for the number. `None` and `Deliver` take no number and
  // accept `null`.
  const std::pair<std::string_view, std::string> job_cases[] = {
      {R"("None")", ""},
      {R"({"None":null})", ""},
      {R"({"Deliver":null})", ""},
      {R"("Dig")", "invalid type: unit variant, expected newtype variant"},
      {R"({"Dig":null})", "invalid type: null, expected usize"},
      {R"({"Dig":-3})", "invalid value: integer `-3`, expected usize"},
      {R"({"Attack":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"Attack":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"Attack":1.5})", "invalid type: floating point `1.5`, expected u32"},
      {R"({"Attack":17,"Dig":1})", "expected value"},
      {R"("AttackTowers")", "unknown variant `AttackTowers`, expected " + jobs},
      {R"("attack")", "unknown variant `attack`, expected " + jobs},
  };
  for (const auto& [doc, error] : job_cases) EXPECT_EQ(read_error<read_job_kind>(doc), error) << doc;

  // `Loot` and `Survive` carry a number, `Heart` does not, and each is refused in the other's
  // form.
  const std::pair<std::string_view, std::string> goal_cases[] = {
      {R"({"Loot":2000})", ""},
      {R"({"Heart":null})", ""},
      {R"("Loot")", "invalid type: unit variant, expected newtype variant"},
      {R"({"Survive":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"Heart":1})", "invalid type: integer `1`, expected unit"},
  };
  for (const auto& [doc, error] : goal_cases) EXPECT_EQ(read_error<read_goal>(doc), error) << doc;

  const std::string sides = "one of `None`, `Player`, `Hero`, `Rival1`, `Rival2`, `Rival3`";
  // `null` is tried before the name, so text that starts like it but breaks off gets the errors of
  // a literal. A side's number is not accepted in place of its name.
  const std::pair<std::string_view, std::string> side_cases[] = {
      {"null", ""},
      {R"("Rival3")", ""},
      {"nul,", "expected ident"},
      {"nul", "EOF while parsing a value"},
      {"", "EOF while parsing a value"},
      {R"("Rival4")", "unknown variant `Rival4`, expected " + sides},
      {"1", "expected value"},
  };
  for (const auto& [doc, error] : side_cases)
    EXPECT_EQ(read_error<read_optional_side>(doc), error) << doc;

  EXPECT_EQ(read_error<read_tower_kind>(R"("Spikes")"),
            "unknown variant `Spikes`, expected one of `Arrow`, `Cannon`, `Magic`, `Rune`");
  // These two ask just for a failure, whatever its message, since names are matched with their
  // case.
  EXPECT_NE(read_error<read_tower_kind>(R"("arrow")"), "");
  EXPECT_NE(read_error<read_trap_kind>(R"("roller")"), "");
}

TEST(SavegameEnums, NoneIsASideNotAnAbsentOne) {
  for (std::string_view doc : {R"("None")", R"({"None":null})"}) {
    // Starts empty on each pass, so the comparison below fails if the reader leaves the optional
    // without a value.
    std::optional<Side> side;
    ASSERT_EQ(read_error<read_optional_side>(doc, side), "") << doc;
    EXPECT_EQ(side, Side::None) << doc;
  }
  TrapKind trap{};
  ASSERT_EQ(read_error<read_trap_kind>(R"("Roller")", trap), "");
  // `trap` started at value 0, so 3 shows that the result was stored. It also pins the numeric
  // place of `Roller`, which the name in the text would not reveal.
  EXPECT_EQ(static_cast<int>(trap), 3);
}

// Byte input checks the name's UTF-8 before matching it; text input is trusted.
TEST(SavegameEnums, ByteInputChecksUtf8) {
  // The literal is split because a hex escape takes in every hex digit that follows, and the `e`
  // of `er` would become part of it. The byte 0xff can't occur in valid UTF-8.
  const std::string doc = "\"Work\xff" "er\"";
  EXPECT_EQ(read_error<read_creature_kind>(doc, json::Input::Bytes), "invalid unicode code point");
  EXPECT_TRUE(read_error<read_creature_kind>(doc, json::Input::Text).starts_with("unknown variant"));
}

}  // namespace
}  // namespace vt
