#pragma once
// What the campaign builders of code (demo, tutorial, co-op league) share: short
// constructors for script blocks, values and triggers so that a builder reads like
// the script it writes, the story-text rule and
// the two ends of a fixed map (the mission's world built from its record, and the
// world stored back into the record as its Fixed map).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_doc.h"
#include "game/world.h"
#include "map/map.h"
#include "savegame/thread_values.h"
#include "script/blocks/mission_scripts.h"

namespace vt::build {

// ---- values
Val num(double n);
Val var(std::string name);
Val time_now();
Val creatures(std::int32_t side, std::string kind = {});
Val in_zone(std::string zone, std::int32_t side, std::string kind = {});
Val random(Val a, Val b);
Val cmp(std::string op, Val a, Val b);
Val both(Val a, Val b);
Val either(Val a, Val b);
Val math(std::string op, Val a, Val b);

// ---- statements (texts are looked up with `tr` by the caller)
Block message(std::string text);
Block objective(std::string text);
Block hint(std::string text);
Block spawn_in_zone(std::int32_t side, std::string kind, double count, double level, std::string zone,
                    std::string name = {});
Block spawn_at_event(std::int32_t side, std::string kind, double count, double level);
Block wave(double count);
Block gold(Val amount);
Block mana(double amount);
Block set_var(std::string name, double value);
Block add_var(std::string name, double value);
Block if_then(Val cond, BlockList then);
Block repeat(double times, BlockList body);
Block until(Val cond, BlockList body);
Block do_until(Val cond, BlockList body);
Block wait(double secs);
Block win();
Block lose();
Block reveal(std::string zone);
Block camera(std::string zone);
Block terrain(std::string zone, std::string kind);
Block trigger_on(std::string name);
Block weather(std::string kind, double secs);

TriggerDoc trigger(std::string name, TriggerKind kind, bool once, BlockList script, bool enabled = true);
TriggerKind timer(double secs, bool every);

// ---- texts
// `tr` of the key with every two-character "\n" turned into a line break.
std::string story(std::string_view key);

// ---- zones
ZoneDoc rect_zone(std::string name, ZoneTile from, ZoneTile to);
ZoneDoc circle_zone(std::string name, ZoneTile at, float radius);
ZoneDoc line_zone(std::string name, ZoneTile from, ZoneTile to);
ZoneDoc tiles_zone(std::string name, std::vector<ZoneTile> tiles);

// ---- worlds
// A builder shapes its world under a KeptThreadValues (savegame/thread_values.h), so
// that building it leaves the thread's map size, side and language as they were.

// The world a builder shapes into mission `index`'s fixed map: the mission as a
// document mission would start, with the seed value `r`, not as a match. Sets MAP_SIZE.
Game template_world(const MissionDoc& mission, std::uint64_t index, std::uint32_t r);

// Stores the world as the mission's Fixed map (an empty text when writing fails).
void store_fixed_map(MissionDoc& mission, const Game& world);

// The common head of a built document: format, version 2, the author and the current
// language, with the name's text.
CampaignDoc built_campaign(std::string_view name_key);

}  // namespace vt::build
