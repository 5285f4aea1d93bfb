/*
 * Builds the demo, tutorial and coop campaigns and checks the documents they give. The tests over
 * the builder table ask what holds for each campaign: it validates, builds the same twice,
 * survives writing and reading, and changes only its texts with the language. The tests after them
 * load the stored ground of single campaigns and compare its tiles with the zones and scripts that
 * rely on them. Language and map size are shared by the whole program, so the order of choosing,
 * building and setting back matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <variant>

#include "campaign/campaign_doc.h"
#include "campaign/campaign_validate.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "savegame/game_json.h"
#include "script/zones.h"

namespace vt {
namespace {

struct Builder {
  const char* name;
  CampaignDoc (*build)();
};
// The tests that loop over the campaigns cover just these rows, so a new builder needs a row here
// to be checked by them.
const Builder BUILDERS[] = {{"demo", demo_campaign}, {"tutorial", tutorial_campaign}, {"coop", coop_campaign}};

// Calls `visit` on every text of the document that comes from the language files.
void for_each_text(CampaignDoc& doc, const std::function<void(std::string&)>& visit) {
  // Held in a std::function because the lambda calls itself by name for nested lists, which a
  // plain auto lambda cannot do.
  std::function<void(BlockList&)> blocks = [&](BlockList& list) {
    for (Block& b : list) {
      std::visit(
          [&](auto& s) {
            using S = std::decay_t<decltype(s)>;
            // The test is made at compile time, since block types without a text member would not
            // compile here otherwise. A new block type that shows a text has to be added to this
            // list, or the language tests will not treat it as one.
            if constexpr (std::is_same_v<S, blk::Message> || std::is_same_v<S, blk::Objective> ||
                          std::is_same_v<S, blk::Hint>)
              visit(s.text);
            if constexpr (std::is_same_v<S, blk::If>) {
              blocks(s.then);
              blocks(s.els);
            } else if constexpr (requires { s.body; }) {
              blocks(s.body);
            }
          },
          b.b);
    }
  };
  visit(doc.name);
  for (MissionDoc& m : doc.missions) {
    visit(m.title);
    visit(m.story);
    for (BranchDoc& b : m.branches) visit(b.title);
    for (BlockList* list : {&m.scripts.start, &m.scripts.victory, &m.scripts.defeat, &m.scripts.tick}) blocks(*list);
    for (TriggerDoc& t : m.scripts.triggers) blocks(t.script);
  }
}

// Sets English on both sides of each test, because TearDown still runs when a failed ASSERT leaves
// a test while another language is chosen.
class CampaignTemplates : public ::testing::Test {
 protected:
  void SetUp() override { choose_language("en"); }
  void TearDown() override { choose_language("en"); }
};

TEST_F(CampaignTemplates, BuildValidatedRepeatableDocumentsAndGiveMapSizeBack) {
  for (const Builder& b : BUILDERS) {
    // A builder may need another map size for its own ground, so a size is set first and must be
    // found unchanged afterwards.
    set_map_size(100, 90);
    const CampaignDoc doc = b.build();
    EXPECT_EQ(map_size().w, 100u) << b.name;
    EXPECT_EQ(map_size().h, 90u) << b.name;
    EXPECT_EQ(validate_campaign(doc.missions), std::vector<std::string>{}) << b.name;
    // A second build has to give the same text, which rules out anything drawn from a clock or an
    // unseeded random source.
    EXPECT_EQ(write_campaign(doc), write_campaign(b.build())) << b.name;
    EXPECT_EQ(doc.language, "en");
    EXPECT_EQ(doc.author, "Vellorinthas");
    EXPECT_EQ(doc.version, 2u);
    const auto read = read_campaign(write_campaign(doc));
    ASSERT_TRUE(read) << b.name << ": " << read.error();
    EXPECT_EQ(*read, doc) << b.name;
  }
}

TEST_F(CampaignTemplates, AnotherLanguageChangesOnlyTheTexts) {
  for (const Builder& b : BUILDERS) {
    CampaignDoc english = b.build();
    // The language must be chosen before building, because the texts are put into the document at
    // that time.
    ASSERT_TRUE(choose_language("de"));
    CampaignDoc german = b.build();
    choose_language("en");
    EXPECT_EQ(german.language, "de");
    // Shows that the switch took effect; two English documents would pass the comparison at the
    // end as well.
    EXPECT_NE(german.missions[0].title, english.missions[0].title) << b.name;
    for (CampaignDoc* doc : {&english, &german}) {
      // Language and texts are the permitted differences. Once both are emptied, whatever is left,
      // such as keys, zones and script structure, must be equal, and a translated text that
      // for_each_text misses shows up here as a difference.
      doc->language.clear();
      for_each_text(*doc, [](std::string& text) { text.clear(); });
    }
    EXPECT_EQ(english, german) << b.name;
  }
}

TEST_F(CampaignTemplates, EveryLanguageHasEveryText) {
  for (const LanguageEntry& language : language_list()) {
    ASSERT_TRUE(choose_language(language.code));
    for (const Builder& b : BUILDERS) {
      CampaignDoc doc = b.build();
      for_each_text(doc, [&](std::string& text) {
        EXPECT_FALSE(text.empty()) << language.code << " " << b.name;
        // A text with a dot but no space, such as "cat.orders", is taken for a key that found no
        // translation. A single word ending in a full stop would be caught too, so translations
        // need to avoid that.
        const bool looks_like_key = text.find(' ') == std::string::npos && text.find('.') != std::string::npos;
        EXPECT_FALSE(looks_like_key) << language.code << " " << b.name << ": " << text;
      });
    }
  }
}

TEST_F(CampaignTemplates, DemoFirstMissionUsesEveryTriggerKindAndKeepsItsTunnel) {
  const CampaignDoc doc = demo_campaign();
  ASSERT_EQ(doc.missions.size(), 2u);
  const MissionDoc& m = doc.missions[0];
  // Collects the variant index of each trigger's kind, so repeated kinds count once and the size
  // reaches the total only if every kind occurs.
  std::set<std::size_t> kinds;
  for (const TriggerDoc& t : m.scripts.triggers) kinds.insert(t.kind.t.index());
  EXPECT_EQ(kinds.size(), TRIGGER_KIND_COUNT);
  EXPECT_EQ(m.map.kind, MapDoc::Kind::Fixed);
  EXPECT_EQ(doc.missions[1].map.kind, MapDoc::Kind::Random);
  EXPECT_EQ(m.branches.size(), 1u);

  const auto world = game_from_json(m.map.game);
  ASSERT_TRUE(world);
  for (std::uint64_t i : zone_tiles(*find_zone(m.zones, "tunnel"))) EXPECT_EQ(world->map.t[i].k, TileKind::Earth);
  for (std::uint64_t i : zone_tiles(*find_zone(m.zones, "den"))) {
    const TileKind k = world->map.t[i].k;
    const bool tunnel = std::ranges::count(zone_tiles(*find_zone(m.zones, "tunnel")), i) > 0;
    // Tiles shared with the tunnel were required to be Earth just above, so the den has to be
    // walkable only outside it.
    if (!tunnel) {
      EXPECT_TRUE(is_walkable_tile(world->map.t[i])) << tile_kind_name(k);
    }
  }
}

TEST_F(CampaignTemplates, TutorialTriggersStartInTheirTeachingOrder) {
  const CampaignDoc doc = tutorial_campaign();
  ASSERT_EQ(doc.missions.size(), 1u);
  const MissionDoc& m = doc.missions[0];
  EXPECT_TRUE(m.goals.empty());
  std::vector<std::string> names;
  for (const TriggerDoc& t : m.scripts.triggers) names.push_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"dug", "lair", "farm", "creatures", "slap", "knight"}));
  // Only "dug" starts enabled. The others cannot fire until something enables them, which keeps a
  // later lesson from coming early.
  for (std::size_t i = 0; i < m.scripts.triggers.size(); ++i) EXPECT_EQ(m.scripts.triggers[i].enabled, i == 0);

  const auto world = game_from_json(m.map.game);
  ASSERT_TRUE(world);
  EXPECT_TRUE(std::ranges::none_of(world->ents, [](const Ent& u) { return u.hero; }));
  for (std::uint64_t i : zone_tiles(*find_zone(m.zones, "tunnel"))) {
    EXPECT_EQ(world->map.t[i].k, TileKind::Earth);
    EXPECT_FLOAT_EQ(world->map.t[i].h, 3.0f);
  }
  for (std::uint64_t i : zone_tiles(*find_zone(m.zones, "knights")))
    EXPECT_EQ(world->map.t[i].k, TileKind::Floor);
  // The wall between the hall and the knights' room stands until the knights come
  // through it: its door is Earth in the stored map.
  ASSERT_NE(find_zone(m.zones, "door"), nullptr);
  for (std::uint64_t i : zone_tiles(*find_zone(m.zones, "door"))) EXPECT_EQ(world->map.t[i].k, TileKind::Earth);
  // Creatures come only through a held portal: the one portal stands in the hall the
  // tunnel opens, where the imps claim it, and no other Portal tile is left in the wild.
  ASSERT_EQ(world->map.portals.size(), 1u);
  const TilePos portal = world->map.portals[0];
  const ZoneDoc& hall = *find_zone(m.zones, "hall");
  std::size_t portal_tiles = 0;
  for (std::size_t i = 0; i < world->map.t.size(); ++i) {
    if (world->map.t[i].k != TileKind::Portal) continue;
    ++portal_tiles;
    const TileXY p = tile_xy(i);
    // The half added to each coordinate tests the middle of the tile: tile 10 is asked about at
    // 10.5, clear of the zone's edges.
    EXPECT_TRUE(zone_contains(hall, static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f));
    EXPECT_EQ(world->map.t[i].o, Side::None);
    // The stored portal position is its left column, so a portal at x 10 covers columns 10 to 12.
    EXPECT_TRUE(p.x >= static_cast<std::uint32_t>(portal.x) && p.x < static_cast<std::uint32_t>(portal.x) + 3);
  }
  // Nine tiles within three columns make up one portal of 3 x 3.
  EXPECT_EQ(portal_tiles, 9u);

  // Started as the menu starts it: the stored ground with the document's scripts.
  const Game started = start_doc_mission(m, 0, 1, false);
  ASSERT_TRUE(started.script);
  EXPECT_EQ(started.script->zones.size(), 4u);
  EXPECT_EQ(started.map.t, world->map.t);
}

TEST_F(CampaignTemplates, CoopLeagueChainsTwentyMissionsWithHeroRaidGround) {
  const CampaignDoc doc = coop_campaign();
  ASSERT_EQ(doc.missions.size(), 20u);
  std::size_t visited = 0;
  std::optional<std::string> key = "c01";
  while (key) {
    const auto m = std::ranges::find(doc.missions, *key, &MissionDoc::key);
    ASSERT_NE(m, doc.missions.end());
    // Numbers below ten get a leading zero: with 8 missions visited the next key is "c09", with 9
    // it is "c10".
    EXPECT_EQ(m->key, "c" + std::string(visited + 1 < 10 ? "0" : "") + std::to_string(visited + 1));
    ++visited;
    key = m->next;
  }
  EXPECT_EQ(visited, 20u);
  // Every mission of the league is one a match can play, the boss missions without goals among them.
  EXPECT_EQ(match_doc_missions(doc.missions).size(), 20u);

  std::size_t detours = 0;
  for (const MissionDoc& m : doc.missions) {
    detours += m.branches.size();
    // A mission without goals is won by its boss.
    if (m.goals.empty()) {
      EXPECT_TRUE(mission_scripts_can_win(m.scripts)) << m.key;
    }
    const auto world = game_from_json(m.map.game);
    ASSERT_TRUE(world) << m.key;
    ASSERT_EQ(m.zones.size(), 3u);
    for (const ZoneDoc& z : m.zones) {
      const std::vector<std::uint64_t> tiles = zone_tiles(z);
      EXPECT_EQ(tiles.size(), 25u) << m.key << " " << z.name;
      for (std::uint64_t i : tiles) {
        const Tile& t = world->map.t[i];
        // A core, portal, gate or tower may stand inside a zone; the tiles around it must still be
        // floor owned by the hero side.
        if (t.k == TileKind::Core || t.k == TileKind::Portal || t.k == TileKind::Gate || t.k == TileKind::Tower)
          continue;
        EXPECT_EQ(t.k, TileKind::Floor) << m.key << " " << z.name;
        EXPECT_EQ(t.o, Side::Hero) << m.key << " " << z.name;
      }
    }
  }
  // Two branches in all, with one read from index 3 and one from index 14 below, leave none for
  // the other missions.
  EXPECT_EQ(detours, 2u);
  EXPECT_EQ(doc.missions[3].branches[0].next, "c06");
  EXPECT_EQ(doc.missions[14].branches[0].next, "c17");
  EXPECT_TRUE(doc.missions[19].gen.surface);
}

TEST(CampaignTemplatesWin, WinIsFoundInNestedBlocksOnly) {
  MissionScripts s;
  EXPECT_FALSE(mission_scripts_can_win(s));
  // The Win lies two levels down, in a Repeat within the second list of the If. The search goes by
  // structure, so a constant condition cuts neither list off from it.
  s.victory = {Block{blk::If{Val{val::Bool{true}}, {}, {Block{blk::Repeat{Val{val::Num{1}}, {Block{blk::Win{}}}}}}}}};
  EXPECT_TRUE(mission_scripts_can_win(s));
  // Emptied so that the last check rests on the trigger alone, whose Lose block must not count as
  // a win.
  s.victory.clear();
  s.triggers.push_back(TriggerDoc{"t", TriggerKind{trig::Slap{}}, true, true, {Block{blk::Lose{}}}});
  EXPECT_FALSE(mission_scripts_can_win(s));
}

}  // namespace
}  // namespace vt
