// Screen labels through the draw log: bar sizes, which marks show when, and where
// units, towers and the gate put them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "../ui/ui_test_font.h"
#include "game/towers.h"
#include "render3d/screen_labels.h"
#include "render3d/tower_top.h"
#include "ui/draw_log.h"
#include "units_fixture.h"

namespace vt {
namespace {

using testing::add_unit;
using testing::cam_at;
using testing::view_of;

constexpr char32_t FULL = U'\u2588', EMPTY = U'\u2591', SUN = U'\u263C';

struct Labels {
  DrawLog log = record_only_log();
  std::vector<LoggedGlyph> of(char32_t code) const {
    std::vector<LoggedGlyph> out;
    for (const LoggedGlyph& g : log.glyphs)
      if (g.code == code) out.push_back(g);
    return out;
  }
  // The cells of the bars drawn (full and empty cells; partial ones ride on an empty one).
  std::size_t bar_cells() const { return of(FULL).size() + of(EMPTY).size(); }
};

class Render3dScreenLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = testing::game_on(testing::filled_map(16, 16, TileKind::Floor));
    game_.gate_hp = 3000.0f;
  }
  Labels draw(float s = 1.0f, Cam cam = cam_at(8.0f, 8.0f), double time = 0.0) {
    Labels out;
    ScopedDrawLog scope(out.log);
    const FrameView view = view_of(cam, time);
    draw_screen_labels(game_, UiFont{&font_, Texture{}}, view, LabelScreen{.s = s, .k = 1.0f, .w = 1280.0f, .h = 800.0f});
    return out;
  }
  Ent& unit(CreatureKind kind, float hp = 50.0f) {
    Ent& u = add_unit(game_, kind, 8.0f, 8.0f);
    u.max_hp = 100.0f;
    u.hp = hp;
    return u;
  }
  glm::vec2 anchor(glm::vec3 world, Cam cam = cam_at(8.0f, 8.0f)) const {
    return label_anchor(view_of(cam), LabelScreen{.s = 1.0f, .k = 1.0f, .w = 1280.0f, .h = 800.0f}, world);
  }
  BitmapFont font_ = testing::full_font();
  Game game_;
};

TEST(Render3dLabelBars, CellsFollowTheTileSize) {
  struct Case {
    float ppt, s;
    std::int32_t cells;
  };
  for (const Case& c : std::array<Case, 5>{{{40, 2, 3}, {300, 1, 8}, {60, 1, 6}, {0, 1, 3}, {NAN, 1, 3}}})
    EXPECT_EQ(label_bar_cells(c.ppt, c.s), c.cells) << c.ppt << " " << c.s;
  EXPECT_FLOAT_EQ(label_height(CreatureKind::Giant), 0.9f);
  EXPECT_FLOAT_EQ(label_height(CreatureKind::Kobold), 0.72f);
}

TEST_F(Render3dScreenLabels, HealthBarOverTheUnitInItsColour) {
  unit(CreatureKind::Kobold, 90.0f);
  const Labels labels = draw();
  // zoom 18 on 800 rows: 44.4 pixels per tile, trunc(26.7 / 6) = 4 cells.
  ASSERT_EQ(labels.bar_cells(), 4u);
  const glm::vec2 a = anchor({8.0f, 0.72f, 8.0f});
  const LoggedGlyph& first = labels.log.glyphs[0];
  EXPECT_FLOAT_EQ(first.rect.x, a.x - 12.0f);
  EXPECT_FLOAT_EQ(first.rect.y, a.y - 8.0f);
  EXPECT_FLOAT_EQ(first.colour.g, 0.863f);
  EXPECT_FLOAT_EQ(first.colour.r, 0.353f);
}

TEST_F(Render3dScreenLabels, BarsForTheWoundedAndHeroesButNeverCaptives) {
  struct Case {
    float hp;
    bool hero;
    std::uint8_t captive;
    bool bar;
    float red;  // of the bar
  };
  for (const Case& c : std::array<Case, 6>{{
           {100, false, 0, false, 0},
           {100, true, 0, true, 0.471f},
           {40, false, 0, true, 0.941f},
           {25, false, 0, true, 0.902f},
           {40, false, 1, false, 0},
           {40, true, 3, false, 0},
       }}) {
    game_.ents.clear();
    unit(CreatureKind::Kobold, c.hp).hero = c.hero;
    game_.ents[0].captive = c.captive;
    const Labels labels = draw();
    EXPECT_EQ(labels.bar_cells() > 0, c.bar) << c.hp << " " << c.hero << " " << int{c.captive};
    if (c.bar) {
      EXPECT_FLOAT_EQ(labels.log.glyphs[0].colour.r, c.red) << c.hp;
    }
  }
}

TEST_F(Render3dScreenLabels, PipAndBadgeOnlyCloseEnough) {
  Ent& vet = unit(CreatureKind::Ogre, 50.0f);
  vet.gear = 2;
  vet.level = 5;
  const Labels close = draw(2.0f, cam_at(8.0f, 8.0f, 0.785f, 0.6155f, 18.0f));  // 44 px a tile, over 40
  ASSERT_EQ(close.log.rects.size(), 2u + 1u + 5u);  // pip and its fill, the badge's backing and bar
  const glm::vec2 a = label_anchor(view_of(cam_at(8.0f, 8.0f)), LabelScreen{.s = 2.0f, .k = 1.0f, .w = 1280.0f, .h = 800.0f},
                                   {8.0f, 0.9f, 8.0f});
  // Three cells at scale 2 (36 pixels): the pip starts 4 s past the bar's right half.
  EXPECT_FLOAT_EQ(close.log.rects[0].rect.x, a.x + 18.0f + 8.0f);
  EXPECT_FLOAT_EQ(close.log.rects[1].colour.r, 0.431f);
  EXPECT_FLOAT_EQ(close.log.rects[2].rect.x, a.x - 18.0f - 48.0f - 4.0f);  // badge origin less one square
  const Labels far = draw(2.0f, cam_at(8.0f, 8.0f, 0.785f, 0.6155f, 24.0f));  // 33 px a tile
  EXPECT_TRUE(far.log.rects.empty());
  EXPECT_EQ(far.bar_cells(), 3u);
}

TEST_F(Render3dScreenLabels, MarksOfGuardsCarriersAndSleepers) {
  Ent& u = unit(CreatureKind::Bat, 100.0f);
  u.guard = true;
  u.carry = 20;
  const glm::vec2 flying = anchor({8.0f, 0.72f + 0.45f, 8.0f});
  Labels labels = draw();
  const auto suns = labels.of(SUN);
  ASSERT_EQ(suns.size(), 2u);
  EXPECT_FLOAT_EQ(suns[0].rect.x, flying.x - 3.0f);
  EXPECT_FLOAT_EQ(suns[0].rect.y, flying.y - 16.0f);
  const glm::vec2 gold = anchor({8.0f, 0.35f, 8.0f});
  EXPECT_FLOAT_EQ(suns[1].rect.x, gold.x + 12.0f);
  EXPECT_FLOAT_EQ(suns[1].rect.y, gold.y - 8.0f);
  EXPECT_TRUE(labels.of(U'z').empty());

  // Asleep on the spot, the labels sink to the unit's own height and a "z" rises.
  game_.ents[0].job.kind = JobKind::Sleep;
  game_.ents[0].anim = 0.25f;
  labels = draw(1.0f, cam_at(8.0f, 8.0f), 0.0);
  const glm::vec2 asleep = anchor({8.0f, 0.72f, 8.0f});
  EXPECT_FLOAT_EQ(labels.of(SUN)[0].rect.y, asleep.y - 16.0f);
  const auto z = labels.of(U'z');
  ASSERT_EQ(z.size(), 1u);
  EXPECT_FLOAT_EQ(z[0].rect.y, asleep.y - 16.0f - 3.0f);  // floor(14 x 0.25)
  EXPECT_FLOAT_EQ(z[0].rect.w, 12.0f);
  EXPECT_FLOAT_EQ(z[0].colour.a, 0.75f);
  game_.ents[0].moving = true;  // sleepwalking flyers keep their lift and show no "z"
  EXPECT_TRUE(draw().of(U'z').empty());
}

TEST_F(Render3dScreenLabels, TowerAndGateBarsBelowFullHealth) {
  Tower tower{.kind = TowerKind::Cannon, .tile = tile_index(4, 4), .level = 5};
  tower.hp = 1.4f * 450.0f;  // full for level 2, not for level 5 (1.9 times its base)
  game_.towers.push_back(tower);
  Labels labels = draw();
  ASSERT_EQ(labels.bar_cells(), 6u);
  const glm::vec2 a = anchor({4.5f, tower_top(TowerKind::Cannon, 5) + 0.9f, 4.5f});
  EXPECT_FLOAT_EQ(labels.log.glyphs[0].rect.x, a.x - 18.0f);
  EXPECT_FLOAT_EQ(labels.log.glyphs[0].rect.y, a.y);
  game_.towers[0].hp = tower_full_hp(TowerKind::Cannon, 5);
  EXPECT_EQ(draw().bar_cells(), 0u);

  game_.map.gate = {10, 2};
  game_.gate_hp = 1500.0f;
  labels = draw();
  ASSERT_EQ(labels.bar_cells(), 12u);
  EXPECT_FLOAT_EQ(labels.log.glyphs[0].rect.w, 12.0f);  // scale 2 s
  EXPECT_FLOAT_EQ(labels.log.glyphs[0].rect.x, anchor({11.5f, 2.4f, 3.5f}).x - 72.0f);
  game_.gate_hp = 0.0f;  // fallen: no bar
  EXPECT_EQ(draw().bar_cells(), 0u);
}

}  // namespace
}  // namespace vt
