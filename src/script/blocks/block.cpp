/*
 * Gives each statement of a script one table of its JSON keys and member pointers, and reads,
 * writes and builds value trees from those same tables. The shared helpers in script_json pick the
 * table by the variant's active alternative, so the three directions agree on keys and order.
 * Lists go through the Block overloads of read_json and write_json, or through script_value for a
 * tree.
 */
#include "script/blocks/block.h"

#include "script/blocks/variant_json.h"

namespace vt {

namespace {

using script_json::opt;
using script_json::req;

// Statement names only: a number in "b" is refused like any other non-text.
const json::InternalEnum BLOCK_ENUM{"b", "internally tagged enum Block", BLOCK_NAMES, false};

// The fields of each statement, in declaration order: the JSON keys and their order.
constexpr auto fields_of(const blk::Message&) { return std::tuple{req("text", &blk::Message::text)}; }
constexpr auto fields_of(const blk::Objective&) { return std::tuple{req("text", &blk::Objective::text)}; }
constexpr auto fields_of(const blk::Hint&) { return std::tuple{req("text", &blk::Hint::text)}; }
// Only `name` is optional: a spawn without it is read, while one without any of the other five
// keys is refused.
constexpr auto fields_of(const blk::Spawn&) {
  return std::tuple{req("side", &blk::Spawn::side),   req("kind", &blk::Spawn::kind),   req("count", &blk::Spawn::count),
                    req("level", &blk::Spawn::level), req("place", &blk::Spawn::place), opt("name", &blk::Spawn::name)};
}
constexpr auto fields_of(const blk::Wave&) { return std::tuple{req("count", &blk::Wave::count)}; }
constexpr auto fields_of(const blk::Gold&) { return std::tuple{req("amount", &blk::Gold::amount)}; }
constexpr auto fields_of(const blk::Mana&) { return std::tuple{req("amount", &blk::Mana::amount)}; }
constexpr auto fields_of(const blk::SetVar&) {
  return std::tuple{req("name", &blk::SetVar::name), req("value", &blk::SetVar::value)};
}
// Same keys as SetVar, so only the "b" name tells the two statements apart.
constexpr auto fields_of(const blk::AddVar&) {
  return std::tuple{req("name", &blk::AddVar::name), req("value", &blk::AddVar::value)};
}
// `then` and `els` are block lists themselves, so reading one leads back to read_json for Block,
// one level deeper in the input.
constexpr auto fields_of(const blk::If&) {
  return std::tuple{req("cond", &blk::If::cond), req("then", &blk::If::then), opt("els", &blk::If::els)};
}
constexpr auto fields_of(const blk::Repeat&) {
  return std::tuple{req("times", &blk::Repeat::times), req("body", &blk::Repeat::body)};
}
constexpr auto fields_of(const blk::Until&) {
  return std::tuple{req("cond", &blk::Until::cond), req("body", &blk::Until::body)};
}
constexpr auto fields_of(const blk::DoUntil&) {
  return std::tuple{req("cond", &blk::DoUntil::cond), req("body", &blk::DoUntil::body)};
}
constexpr auto fields_of(const blk::Wait&) { return std::tuple{req("secs", &blk::Wait::secs)}; }
// An empty tuple: the statement is its name alone, {"b":"Win"}.
constexpr auto fields_of(const blk::Win&) { return std::tuple{}; }
constexpr auto fields_of(const blk::Lose&) { return std::tuple{}; }
constexpr auto fields_of(const blk::Reveal&) { return std::tuple{req("zone", &blk::Reveal::zone)}; }
constexpr auto fields_of(const blk::Camera&) { return std::tuple{req("zone", &blk::Camera::zone)}; }
// In the array form the order of these entries decides the meaning: ["Terrain","north","water"]
// sets zone "north" and kind "water". Both are strings, so swapping the entries would still read
// without an error and exchange the two.
constexpr auto fields_of(const blk::Terrain&) {
  return std::tuple{req("zone", &blk::Terrain::zone), req("kind", &blk::Terrain::kind)};
}
constexpr auto fields_of(const blk::Kill&) { return std::tuple{req("zone", &blk::Kill::zone), req("side", &blk::Kill::side)}; }
constexpr auto fields_of(const blk::Trigger&) {
  return std::tuple{req("name", &blk::Trigger::name), req("on", &blk::Trigger::on)};
}
constexpr auto fields_of(const blk::Weather&) {
  return std::tuple{req("kind", &blk::Weather::kind), req("secs", &blk::Weather::secs)};
}
constexpr auto fields_of(const blk::TalentXp&) { return std::tuple{req("amount", &blk::TalentXp::amount)}; }

// An overloaded function name cannot be passed as one argument; this lambda can, and it chooses
// the overload by the alternative's type.
constexpr auto BLOCK_FIELDS = [](const auto& alt) { return fields_of(alt); };

}  // namespace

bool read_json(json::Reader& r, Block& out) {
  // Built once, on the first read, and shared by later ones.
  static const auto descriptions = script_json::variant_descriptions("Block", BLOCK_NAMES);
  return script_json::read_tagged(r, BLOCK_ENUM, descriptions, out.b, BLOCK_FIELDS);
}

void write_json(json::Writer& w, const Block& b) { script_json::write_tagged(w, BLOCK_ENUM, b.b, BLOCK_FIELDS); }

std::expected<BlockList, std::string> read_blocks(std::string_view text, json::Input input) {
  return json::read<BlockList>(text, input);
}

// The list is written to a writer of its own and then added, so text already in `out` stays in
// front.
void write_blocks(std::string& out, const BlockList& list) {
  json::Writer w;
  json::write_json(w, list);
  out += w.text();
}

// The layout is that of the writer passed in; nothing here chooses between compact and indented.
void write_blocks_pretty(json::Writer& w, std::string_view key, const BlockList& list) { w.field(key, list); }

json::Value script_value(const BlockList& list) {
  json::Value::Array out;
  out.reserve(list.size());
  for (const Block& b : list) out.push_back(script_json::tagged_value(BLOCK_ENUM, b.b, BLOCK_FIELDS));
  return out;
}

void block_to_value(json::Value::Object& object, std::string_view key, const BlockList& list) {
  // A value already held under `key` is replaced.
  object[std::string(key)] = script_value(list);
}

}  // namespace vt
