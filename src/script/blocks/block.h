#pragma once
// Statement blocks: the 23 statements of a mission script (`Block`) and the lists they
// form, with their JSON form and copy.
//
// Four statements (If, Repeat, Until, DoUntil) hold lists of blocks, so a script is a
// tree. A block owns all its fields; copying copies the whole tree and == compares it.
//
// JSON: {"b":"Name", fields in declaration order}; readers take the fields in any order
// (other keys skipped) and the array form ["Name", fields...]. Spawn's `name` and If's
// `els` may be left out. Reading checks JSON types only; the words, names and operand
// types are checked by validation. Nesting is bounded by the reader's depth limit.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.h"
#include "script/blocks/val.h"
#include "script/place.h"

namespace vt {

struct Block;
using BlockList = std::vector<Block>;

namespace blk {
struct Message {
  std::string text;  // "{name}" shows the variable's value
  bool operator==(const Message&) const = default;
};
struct Objective {
  std::string text;
  bool operator==(const Objective&) const = default;
};
struct Hint {
  std::string text;
  bool operator==(const Hint&) const = default;
};
struct Spawn {
  std::int32_t side = 0;
  std::string kind;  // unit-kind word
  Val count;
  Val level;
  Place place;
  std::string name;  // labels the units for UnitDies; may be empty
  bool operator==(const Spawn&) const = default;
};
struct Wave {
  Val count;
  bool operator==(const Wave&) const = default;
};
struct Gold {
  Val amount;
  bool operator==(const Gold&) const = default;
};
struct Mana {
  Val amount;
  bool operator==(const Mana&) const = default;
};
struct SetVar {
  std::string name;
  Val value;
  bool operator==(const SetVar&) const = default;
};
struct AddVar {
  std::string name;
  Val value;
  bool operator==(const AddVar&) const = default;
};
struct If {
  Val cond;
  BlockList then;
  BlockList els;
  bool operator==(const If&) const = default;
};
struct Repeat {
  Val times;
  BlockList body;
  bool operator==(const Repeat&) const = default;
};
struct Until {
  Val cond;
  BlockList body;
  bool operator==(const Until&) const = default;
};
struct DoUntil {
  Val cond;
  BlockList body;
  bool operator==(const DoUntil&) const = default;
};
struct Wait {
  Val secs;
  bool operator==(const Wait&) const = default;
};
struct Win {
  bool operator==(const Win&) const = default;
};
struct Lose {
  bool operator==(const Lose&) const = default;
};
struct Reveal {
  std::string zone;
  bool operator==(const Reveal&) const = default;
};
struct Camera {
  std::string zone;
  bool operator==(const Camera&) const = default;
};
struct Terrain {
  std::string zone;
  std::string kind;  // terrain word
  bool operator==(const Terrain&) const = default;
};
struct Kill {
  std::string zone;
  std::int32_t side = 0;
  bool operator==(const Kill&) const = default;
};
struct Trigger {
  std::string name;
  bool on = true;
  bool operator==(const Trigger&) const = default;
};
struct Weather {
  std::string kind;  // weather word
  Val secs;
  bool operator==(const Weather&) const = default;
};
struct TalentXp {
  Val amount;
  bool operator==(const TalentXp&) const = default;
};
}  // namespace blk

// The alternatives in the order of their numbers (0 Message .. 22 TalentXp).
struct Block {
  std::variant<blk::Message, blk::Objective, blk::Hint, blk::Spawn, blk::Wave, blk::Gold, blk::Mana, blk::SetVar,
               blk::AddVar, blk::If, blk::Repeat, blk::Until, blk::DoUntil, blk::Wait, blk::Win, blk::Lose,
               blk::Reveal, blk::Camera, blk::Terrain, blk::Kill, blk::Trigger, blk::Weather, blk::TalentXp>
      b;
  bool operator==(const Block&) const = default;
};

inline constexpr std::string_view BLOCK_NAMES[] = {
    "Message", "Objective", "Hint", "Spawn", "Wave", "Gold", "Mana", "SetVar", "AddVar", "If", "Repeat", "Until",
    "DoUntil", "Wait", "Win", "Lose", "Reveal", "Camera", "Terrain", "Kill", "Trigger", "Weather", "TalentXp",
};
inline constexpr std::size_t BLOCK_KIND_COUNT = std::size(BLOCK_NAMES);

// A whole text holding one list (only white space may follow). The input mode says
// whether the strings still need their UTF-8 checked (bytes from a file) or not.
std::expected<BlockList, std::string> read_blocks(std::string_view text, json::Input input = json::Input::Text);
// The compact text of a list, appended to `out`.
void write_blocks(std::string& out, const BlockList& list);
// Member `key` with the list, into the object the writer is writing (either layout).
void write_blocks_pretty(json::Writer& w, std::string_view key, const BlockList& list);
// Sets `key` of the object value to the list's value tree.
void block_to_value(json::Value::Object& object, std::string_view key, const BlockList& list);
inline Block clone_block(const Block& b) { return b; }

bool read_json(json::Reader& r, Block& out);
void write_json(json::Writer& w, const Block& b);
json::Value script_value(const BlockList& list);

}  // namespace vt
