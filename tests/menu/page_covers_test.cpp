// What each menu page leaves of the game behind it: whether the HUD is drawn under
// it, and whether it stops the profile's tracker (the menus' music plays). Pages
// opened from the running game keep the HUD; those of the title do not.
#include <gtest/gtest.h>

#include "menu/menu_state.h"
#include "menu/profile_tracker.h"

namespace vt {
namespace page_covers_test {  // named: its table stays inside it in a batch

struct PageCase {
  PageKind kind;
  bool hud_opener0, hud_opener1;      // the HUD is drawn behind the page
  bool stops_opener0, stops_opener1;  // the tracker stops under the page
};

constexpr PageCase PAGES[] = {
    {PageKind::Main, false, false, true, true},
    {PageKind::Pause, true, true, false, false},
    {PageKind::Settings, true, false, false, true},
    {PageKind::NewGame, true, true, true, true},
    {PageKind::KeyCapture, true, false, false, true},
    {PageKind::Saves, true, true, false, false},
    {PageKind::CampaignMap, false, false, true, true},
    {PageKind::CampaignManager, false, false, true, true},
    {PageKind::Briefing, false, true, true, false},
    {PageKind::TextPage, true, true, false, false},
    {PageKind::Login, false, false, true, true},
    {PageKind::Account, false, false, true, true},
    {PageKind::Lobby, true, false, false, true},
    {PageKind::Bestiary, true, false, false, true},
    {PageKind::Achievements, true, false, false, true},
};

TEST(MenuStateHudBehindPage, ByKindAndOpener) {
  for (const PageCase& c : PAGES) {
    const auto kind = static_cast<int>(c.kind);
    EXPECT_EQ(hud_behind_page(Page{.kind = c.kind, .opener = 0}), c.hud_opener0) << kind;
    EXPECT_EQ(hud_behind_page(Page{.kind = c.kind, .opener = 1}), c.hud_opener1) << kind;
  }
  // An opener value no page uses keeps the HUD away.
  EXPECT_FALSE(hud_behind_page(Page{.kind = PageKind::Settings, .opener = 2}));
  EXPECT_FALSE(hud_behind_page(Page{.kind = PageKind::Briefing, .opener = 2}));
}

TEST(ProfileTrackerPageStops, ByKindAndOpener) {
  EXPECT_FALSE(page_stops_tracker(std::nullopt)) << "playing";
  for (const PageCase& c : PAGES) {
    const auto kind = static_cast<int>(c.kind);
    EXPECT_EQ(page_stops_tracker(Page{.kind = c.kind, .opener = 0}), c.stops_opener0) << kind;
    EXPECT_EQ(page_stops_tracker(Page{.kind = c.kind, .opener = 1}), c.stops_opener1) << kind;
  }
}

}  // namespace page_covers_test
}  // namespace vt
