/*
 * These are the rules by which the menu state moves: comparing pages and actions, going back,
 * scrolling and opening pages. Everything works on one MenuState that callers own, and commands
 * for the main routine are only classified here, not made. Page and action carry general-purpose
 * fields, so the comparisons first look at the kind or id and then read just the fields that count
 * for it. The functions that open a page also reset the fields, focus, scroll position or armed
 * confirmation that would otherwise leak in from the page before.
 */
#include "menu/menu_state.h"

#include <algorithm>
#include <utility>

#include "menu/bestiary/bestiary_nav.h"

namespace vt {

namespace {

enum class ArgUse : std::uint8_t { None, A, B, Both };

// Tells which arguments take part in menu_action_eq. A new id that carries an argument must be
// listed here, or the default makes two different entries of a list compare equal.
ArgUse args_used(std::uint32_t id) {
  using namespace menu_action;
  switch (id) {
    case SettingsTab: case CaptureKey: case SaveEntry: case DeleteSave: case MissionSelect: case OpenBriefing:
    case FocusField: case UserEntry: case JoinMatch: case TakeSide: case SetSideAi: case SetSideTeam:
    case BestiaryTab: case BestiaryEntry:
      return ArgUse::B;
    case MapWidth: case MatchSize: case MapHeight: case Difficulty: case ScrollList: case SendGold:
    case BestiaryStep: case BestiaryRank:
      return ArgUse::A;
    case OptionStep:
      return ArgUse::Both;
    default:
      return ArgUse::None;
  }
}

}  // namespace

// Fields left out of a kind's case may differ freely: menu_back, for instance, writes index 5 into
// every page it builds through back_to, and a Lobby page still equals one with index 0.
bool menu_page_eq(const std::optional<Page>& a, const std::optional<Page>& b) {
  if (!a || !b) return !a && !b;
  if (a->kind != b->kind) return false;
  switch (a->kind) {
    case PageKind::Settings: case PageKind::KeyCapture: case PageKind::Briefing:
      return a->opener == b->opener && a->index == b->index;
    case PageKind::Saves:
      return a->mode == b->mode && a->opener == b->opener;
    case PageKind::Lobby: case PageKind::Achievements:
      return a->opener == b->opener;
    case PageKind::Bestiary:
      return a->opener == b->opener && a->level == b->level && a->index == b->index && a->entry == b->entry;
    default:
      return true;
  }
}

bool menu_action_eq(const MenuAction& x, const MenuAction& y) {
  if (x.id != y.id) return false;
  switch (args_used(x.id)) {
    case ArgUse::None: return true;
    case ArgUse::A: return x.a == y.a;
    case ArgUse::B: return x.b == y.b;
    case ArgUse::Both: return x.a == y.a && x.b == y.b;
  }
  return true;
}

// Relies on the numbering of AppCommandKind: 52 is RunSendGold, which sits among the Net members
// without being one. 0 is NoNetCommand and counts, while NoCommand (1) does not. Inserting a
// member shifts this range.
bool is_net_command(AppCommandKind kind) {
  const auto n = std::to_underlying(kind);
  return n == 0 || (n >= 34 && n <= 59 && n != 52);
}

MenuState new_menu_state() { return MenuState{}; }

// Two openers are at work: the one stored in the current page decides where to go, while the
// argument is written into the page arrived at. KeyCapture is the exception, handing its own
// opener on to Settings.
std::optional<Page> menu_back(MenuState& menu, std::uint8_t opener) {
  menu.language_open = false;
  const auto back_to = [&](PageKind kind) -> std::optional<Page> {
    return Page{.kind = kind, .opener = opener, .index = 5};
  };
  const auto main_or_pause = [&](const Page& p) { return back_to(p.opener == 1 ? PageKind::Main : PageKind::Pause); };
  // Built apart from menu.page, because p refers into that page until the switch is done.
  std::optional<Page> next;
  if (!menu.page) {
    next = back_to(PageKind::Pause);
  } else {
    const Page& p = *menu.page;
    switch (p.kind) {
      case PageKind::Main: case PageKind::NewGame: case PageKind::CampaignMap: case PageKind::CampaignManager:
      case PageKind::Account:
        next = back_to(PageKind::Main);
        break;
      case PageKind::Pause: case PageKind::TextPage:
        // No page means the game itself is showing again.
        next = std::nullopt;
        break;
      case PageKind::Settings: case PageKind::Lobby: case PageKind::Bestiary: case PageKind::Achievements:
      case PageKind::Saves:
        next = main_or_pause(p);
        break;
      case PageKind::KeyCapture:
        next = Page{.kind = PageKind::Settings, .opener = p.opener, .index = 5};
        break;
      case PageKind::Briefing:
        next = back_to(p.opener == 0 ? PageKind::CampaignMap : PageKind::Pause);
        break;
      case PageKind::Login:
        // Back does not leave the login page.
        next = p;
        break;
    }
  }
  menu.page = next;
  return next;
}

// Only the sign of step counts for the lists, which move by one row. An open language list takes
// the wheel before the page does.
void menu_scroll(MenuState& menu, std::int32_t step, std::size_t languages) {
  const auto moved = [&](std::uint64_t v) {
    // The positions are unsigned, so 0 must be caught before subtracting. No upper end is applied
    // here.
    return step < 0 ? (v > 0 ? v - 1 : 0) : v + static_cast<std::uint64_t>(step > 0 ? 1 : 0);
  };
  if (menu.language_open) {
    // Uses the row count that draw_language_list stored when it last drew: 12 languages in 8 rows
    // scroll to 4 at most.
    const std::uint64_t max_scroll = languages > menu.language_rows ? languages - menu.language_rows : 0;
    menu.language_scroll = std::min(moved(menu.language_scroll), max_scroll);
    return;
  }
  if (!menu.page) return;
  switch (menu.page->kind) {
    case PageKind::Saves: case PageKind::CampaignMap: case PageKind::CampaignManager: case PageKind::Briefing:
    case PageKind::TextPage: case PageKind::Account: case PageKind::Lobby: case PageKind::Achievements:
      menu.list_scroll = moved(menu.list_scroll);
      break;
    case PageKind::Settings:
      // Of the settings tabs only number 5 scrolls.
      if (menu.page->index == 5) menu.list_scroll = moved(menu.list_scroll);
      break;
    case PageKind::Bestiary: {
      // The wheel steps through the entries but does not wrap at either end.
      const auto n = static_cast<std::int64_t>(bestiary_entries(menu.page->index).size());
      // The cap keeps a huge entry number within the signed arithmetic, where stepping up from
      // entry 0 gives -1 and is refused.
      const std::int64_t next = static_cast<std::int64_t>(std::min<std::uint64_t>(menu.page->entry, 1u << 20)) + step;
      if (step != 0 && next >= 0 && next < n) bestiary_nav(menu, MenuAction{menu_action::BestiaryStep, step > 0 ? 1 : -1});
      break;
    }
    default:
      break;
  }
}

// At s = 1, a remainder of 10 and a drag of 60 make 70: two steps of 32 come off, 6 stays for the
// next frame, and the result is -2. The scale must be above zero, or the loops would not end.
std::int32_t drag_scroll_steps(MenuDrag& drag, float dy, float s) {
  const float step = 32.0f * s;
  drag.rest += dy;
  std::int32_t steps = 0;
  while (drag.rest >= step) {
    drag.rest -= step;
    --steps;
  }
  while (drag.rest <= -step) {
    drag.rest += step;
    ++steps;
  }
  return steps;
}

void open_login_page(MenuState& menu) {
  menu.page = page_of(PageKind::Login);
  // All four fields are shared with the account and lobby pages, so text typed there, passwords
  // included, does not show up here.
  for (std::string& f : menu.text_fields) f.clear();
  menu.focus = 0;
}

void open_lobby_page(MenuState& menu, std::uint8_t opener) {
  menu.page = Page{.kind = PageKind::Lobby, .opener = opener};
  // Only the chat line is emptied; field 0, the match code that Enter joins with, keeps its text.
  menu.text_fields[1].clear();
  menu.focus = 0;
  menu.page_message.reset();
  menu.pending_confirm.reset();
  menu.list_scroll = 0;
}

void open_saves_page(MenuState& menu, std::uint8_t mode, std::uint8_t opener, std::string proposed_name) {
  menu.page = Page{.kind = PageKind::Saves, .opener = opener, .mode = mode};
  menu.save_name = std::move(proposed_name);
  // An action armed earlier must not run on the first click made here.
  menu.pending_confirm.reset();
  menu.list_scroll = 0;
}

std::uint8_t current_opener(const MenuState& menu) {
  if (!menu.page) return 0;
  switch (menu.page->kind) {
    case PageKind::Settings: case PageKind::KeyCapture: return menu.page->opener;
    case PageKind::Main: return 1;
    default: return 0;
  }
}

// For the pages that can be reached from both sides, opener 0 means they were not opened from the
// main page. Briefing counts the other way round: there 1 is the running mission.
bool hud_behind_page(const Page& page) {
  switch (page.kind) {
    case PageKind::Settings: case PageKind::KeyCapture: case PageKind::Lobby: case PageKind::Bestiary:
    case PageKind::Achievements:
      return page.opener == 0;
    case PageKind::Briefing:
      return page.opener == 1;
    case PageKind::Pause: case PageKind::NewGame: case PageKind::Saves: case PageKind::TextPage:
      return true;
    default:
      return false;
  }
}

}  // namespace vt
