#pragma once
// The multiplayer lobby: relay status, the co-op choices and the AI-partner start,
// the match size, match code and chat fields, open rooms, the seats of the joined
// room and its chat. Drawn from the menu's lobby view; offline on this build.
#include <optional>
#include <string>
#include <vector>

#include "campaign/campaign_doc.h"
#include "menu/menu_widgets.h"

namespace vt {

// The title key ("camp.<id>.title") of built-in mission n, none past the list.
std::optional<std::string> builtin_mission_title_key(std::uint64_t n);

// The document the co-op choices use: the generated co-op campaign when chosen and
// present, else the menu's campaign.
const CampaignDoc* coop_document(const MenuState& menu);
// Co-op choices take the document's missions (chosen, and it has missions).
bool coop_document_mode(const MenuState& menu);
// The players a match size seats: 2 up to 80, 3 up to 96, else 4.
std::uint32_t match_players(std::uint64_t match_size);

// The button grid's entries in order (at most nine are drawn).
std::vector<ButtonEntry> lobby_buttons(const MenuState& menu);

void draw_lobby_page(MenuState& menu, const UiFont& font, const MenuScreen& screen);

}  // namespace vt
