// Every language's HUD texts stay inside their frames: the top bar, the tool bar,
// each tool panel and the tooltip of every tool, on the two smallest common
// screens. A translation too long for its box fails here, not on a player's screen.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "ui/hud_tools.h"

namespace vt {
namespace {

class UiHudTextFit : public testing::HudFixture {
 protected:
  ~UiHudTextFit() override { choose_language("en"); }

  // Draws one frame and fails on every text out of place, naming what was shown.
  void expect_fits(const HudScreen& screen, const std::string& what) {
    draw(screen);
    for (const TextFault& f : check_logged_text(log, screen.w, screen.h))
      ADD_FAILURE() << what << ": \"" << f.text << "\" " << f.why;
  }
};

TEST_F(UiHudTextFit, EveryLanguageOnSmallScreens) {
  game.rivals = {Rival{}, Rival{}};
  game.rivals[0].side = 2;
  game.rivals[1].side = 3;
  game.hand = {1, 2};
  for (std::string_view code : LANGUAGE_CODES) {
    ASSERT_TRUE(choose_language(code));
    for (auto [w, h] : {std::pair{1280.0f, 800.0f}, std::pair{1024.0f, 600.0f}}) {
      const std::string where = std::string(code) + " " + std::to_string(static_cast<int>(w));
      HudScreen screen{w, h, 1, NO_TOUCH, false};
      layout = HudLayout{};
      expect_fits(screen, where);
      for (std::size_t category = 0; category < CATEGORY_TOOLS.size(); ++category) {
        layout.panel_open = category >= 2;
        layout.open_category = category;
        screen.pointer = NO_TOUCH;
        draw(screen);
        // Hover every button of the bar and of the open panel in turn.
        const std::vector<HudButton> buttons = layout.buttons;
        for (const HudButton& b : buttons) {
          if (b.kind != HudButtonKind::Tool && !(b.kind == HudButtonKind::Category && b.id_arg < 2)) continue;
          screen.pointer = {b.rect.x + b.rect.w / 2.0f, b.rect.y + b.rect.h / 2.0f};
          expect_fits(screen, where + (b.kind == HudButtonKind::Tool ? " tool " : " category ") + std::to_string(b.id_arg));
        }
      }
    }
  }
}

TEST_F(UiHudTextFit, EveryLanguageWithThePanelsOpen) {
  game.mission = MissionState{};
  for (std::uint8_t k = 0; k <= static_cast<std::uint8_t>(GoalKind::Freed); ++k)
    game.mission->goals.push_back({static_cast<GoalKind>(k), 5000});
  for (int i = 0; i < 3; ++i) testing::place_unit(game, CreatureKind::Ogre, false, 30.5f, 30.5f, 0, 12);
  game.talents.xp = 2000.0f;
  game.hall.assign(3, Fallen{.kind = CreatureKind::Ogre, .name = 77, .level = 9, .kills = 4, .bane = 1, .time = 4000.0f});
  for (std::string_view code : LANGUAGE_CODES) {
    ASSERT_TRUE(choose_language(code));
    for (auto [w, h] : {std::pair{1280.0f, 800.0f}, std::pair{1024.0f, 600.0f}}) {
      const std::string where = std::string(code) + " " + std::to_string(static_cast<int>(w));
      const HudScreen screen{w, h, 1, NO_TOUCH, false};
      for (int panel = 0; panel < 3; ++panel) {
        layout = HudLayout{};
        layout.feed = {{"goal.loot", {"5000"}, 9.0}, {"hall.kills", {"12"}, 9.5}};
        layout.chat_open = panel == 0;
        layout.chat_input = tr("ov.hint");
        layout.master_open = panel == 1;
        layout.overview_open = panel == 2;
        expect_fits(screen, where + " panel " + std::to_string(panel));
        layout.fallen_tab = true;
        if (panel == 2) expect_fits(screen, where + " fallen");
      }
    }
  }
}

}  // namespace
}  // namespace vt
