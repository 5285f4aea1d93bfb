/*
 * Turns match commands into JSON trees and the trees into text. commands_message wraps each queued
 * command with its sequence number and side, command_to_json picks the command's name from the
 * variant's index, and Payload, visited on the same variant, supplies the fields. The small
 * json_num overloads bring each number to a 64-bit or floating JSON type first. json_text is the
 * last step and also serves the other senders, which build their own trees.
 */
#include "online/command_json.h"

#include <cmath>
#include <string_view>
#include <type_traits>

namespace vt {

namespace {

using json::Value;
using Obj = json::Value::Object;

// Indexed by the enum's number, as are the trap and spell names: tower kind 0 is written "Arrow"
// and 3 "Rune". Reordering a table changes what is sent.
constexpr std::string_view TOWER_NAMES[] = {"Arrow", "Cannon", "Magic", "Rune"};
constexpr std::string_view TRAP_NAMES[] = {"Spikes", "Poison", "Fire",     "Roller",   "Alarm",
                                           "Mine",   "Frost",  "WoodDoor", "IronDoor", "MagicDoor"};
constexpr std::string_view SPELL_NAMES[] = {"Eye",       "CaveIn", "Haste", "Stoneskin", "GoldRain",
                                            "Invisible", "Plague", "Quake", "Freeze"};
// Must follow the order of the alternatives in Action, because command_to_json looks the name up
// by variant index. The assertion below checks the count only, so two swapped names would still
// compile.
constexpr std::string_view ACTION_NAMES[] = {
    "Dig",   "Room",  "Sell",   "Bridge", "Steel",  "Siege",        "Wall",  "Drawbridge",
    "Tower", "Trap",  "Cast",   "Lightning", "Heal", "Summon",     "Flag",  "Pickup",
    "Drop",  "Slap",  "Attack", "Guard",  "CancelOrders", "Unmark", "SendGold", "Talent",
};
static_assert(std::size(ACTION_NAMES) == std::variant_size_v<Action>);

// A value past the end of the table is written as its number instead of reading out of bounds:
// with the four tower names, 3 gives "Rune" and 4 gives the number 4.
template <std::size_t N>
Value name_of(const std::string_view (&names)[N], std::uint8_t v) {
  return v < N ? Value(std::string(names[v])) : Value(static_cast<std::uint64_t>(v));
}

Value json_num(float f) {
  // JSON has no notation for NaN or infinities, so they must not reach the writer as numbers.
  if (!std::isfinite(f)) return nullptr;
  // The widening is exact and does not round back to the short decimal: 0.1f becomes
  // 0.10000000149011612, not 0.1.
  return static_cast<double>(f);
}
// Signed values go to the signed 64-bit type and unsigned ones to the unsigned type, so negative
// coordinates and large ids both keep their value.
Value json_num(std::int32_t i) { return static_cast<std::int64_t>(i); }
Value json_num(std::uint32_t u) { return static_cast<std::uint64_t>(u); }
Value json_num(std::uint8_t u) { return static_cast<std::uint64_t>(u); }

Value xy(float x, float y) { return Obj{{"x", json_num(x)}, {"y", json_num(y)}}; }
Value xy(std::int32_t x, std::int32_t y) { return Obj{{"x", json_num(x)}, {"y", json_num(y)}}; }

// The payload of one variant; null stands for "no payload" (the bare name).
struct Payload {
  Value operator()(const act::Dig& c) const { return rect_to_json(c.r); }
  Value operator()(const act::Room& c) const { return Obj{{"r", rect_to_json(c.r)}, {"room", json_num(c.room)}}; }
  Value operator()(const act::Sell& c) const { return rect_to_json(c.r); }
  Value operator()(const act::Bridge& c) const { return rect_to_json(c.r); }
  Value operator()(const act::Steel& c) const { return rect_to_json(c.r); }
  Value operator()(const act::Siege& c) const { return Obj{{"which", json_num(c.which)}, {"x", json_num(c.x)}, {"y", json_num(c.y)}}; }
  Value operator()(const act::Wall& c) const { return rect_to_json(c.r); }
  Value operator()(const act::Drawbridge& c) const { return rect_to_json(c.r); }
  Value operator()(const act::Tower& c) const {
    return Obj{{"kind", name_of(TOWER_NAMES, static_cast<std::uint8_t>(c.kind))}, {"x", json_num(c.x)}, {"y", json_num(c.y)}};
  }
  Value operator()(const act::Trap& c) const {
    return Obj{{"kind", name_of(TRAP_NAMES, static_cast<std::uint8_t>(c.kind))}, {"x", json_num(c.x)}, {"y", json_num(c.y)}};
  }
  Value operator()(const act::Cast& c) const {
    return Obj{{"spell", name_of(SPELL_NAMES, static_cast<std::uint8_t>(c.spell))}, {"x", json_num(c.x)}, {"y", json_num(c.y)}};
  }
  Value operator()(const act::Lightning& c) const { return xy(c.x, c.y); }
  Value operator()(const act::Heal& c) const { return xy(c.x, c.y); }
  Value operator()(const act::Summon& c) const { return xy(c.x, c.y); }
  Value operator()(const act::Flag& c) const { return xy(c.x, c.y); }
  Value operator()(const act::Pickup& c) const { return Obj{{"ent", json_num(c.ent)}}; }
  Value operator()(const act::Drop& c) const { return xy(c.x, c.y); }
  Value operator()(const act::Slap& c) const { return Obj{{"ent", json_num(c.ent)}}; }
  Value operator()(const act::Attack& c) const {
    // The key "ent" stays in the object even without a target, with null as its value.
    return Obj{{"ent", c.ent ? json_num(*c.ent) : Value(nullptr)}, {"x", json_num(c.x)}, {"y", json_num(c.y)}};
  }
  Value operator()(const act::Guard& c) const { return xy(c.x, c.y); }
  // Needed so that the visitor covers every alternative; command_to_json returns the bare name
  // before it would visit this one.
  Value operator()(const act::CancelOrders&) const { return nullptr; }
  Value operator()(const act::Unmark& c) const { return xy(c.x, c.y); }
  Value operator()(const act::SendGold& c) const { return Obj{{"amount", json_num(c.amount)}, {"to", json_num(c.to)}}; }
  Value operator()(const act::Talent& c) const { return Obj{{"branch", json_num(c.branch)}}; }
};

}  // namespace

Value rect_to_json(const Rect& r) {
  return Obj{{"x0", json_num(r.x0)}, {"x1", json_num(r.x1)}, {"y0", json_num(r.y0)}, {"y1", json_num(r.y1)}};
}

// A Dig becomes {"Dig":{"x0":..,"x1":..,"y0":..,"y1":..}}, while CancelOrders becomes just the
// string "CancelOrders".
Value command_to_json(const Action& action) {
  const std::string name(ACTION_NAMES[action.index()]);
  if (std::holds_alternative<act::CancelOrders>(action)) return name;
  return Obj{{name, std::visit(Payload{}, action)}};
}

// The commands are read, not consumed, so the caller still owns its queue. An empty queue would
// give a message with an empty "cmds" array.
std::string commands_message(const std::vector<Command>& queued) {
  Value::Array cmds;
  cmds.reserve(queued.size());
  for (const Command& c : queued)
    cmds.push_back(Obj{{"act", command_to_json(c.act)}, {"seq", json_num(c.seq)}, {"side", json_num(c.side)}});
  return json_text(Obj{{"cmds", std::move(cmds)}, {"t", "cmds"}});
}

std::string json_text(const json::Value& v) {
  json::Writer w;
  write_json(w, v);
  return w.take();
}

}  // namespace vt
