#pragma once
// What a press on the HUD hit, from the layout the previous frame recorded. Buttons
// that only fold or unfold HUD state change the layout here and answer Consumed;
// everything else is for the frame loop to act on. Nothing is drawn or queued.
#include <cstdint>
#include <string>
#include <variant>

#include "economy/research.h"
#include "ui/hud_layout.h"

namespace vt {

struct Game;

namespace hud_click_result {
struct World {};
struct Retry {};
struct Leave {};
struct Goals {};
struct ToolLocked {};  // the tool id is in HudLayout::locked_tool
struct OpenMenu {};
struct SelectTool { Tool tool; };
struct JumpTo { float x = 0.0f, y = 0.0f; };  // map tiles
struct Hidden {};
struct NewGame {};
struct Text { std::string text; };
struct ChatChannel { std::uint8_t channel = 0; };
struct ChatSend {};
struct SendGold { std::uint8_t side = 0; std::int32_t amount = 0; };
struct Order { std::uint8_t branch = 0; };
struct Consumed {};
}  // namespace hud_click_result

// The answers in their fixed value order.
using HudClick = std::variant<hud_click_result::World, hud_click_result::Retry, hud_click_result::Leave,
                              hud_click_result::Goals, hud_click_result::ToolLocked, hud_click_result::OpenMenu,
                              hud_click_result::SelectTool, hud_click_result::JumpTo, hud_click_result::Hidden,
                              hud_click_result::NewGame, hud_click_result::Text, hud_click_result::ChatChannel,
                              hud_click_result::ChatSend, hud_click_result::SendGold, hud_click_result::Order,
                              hud_click_result::Consumed>;

// The press at (px, py) in UI pixels; `now` stamps a picked tool for the tool bar.
// The chat box, the language picker, the end screen and the help overlay each
// take every press while shown; then the buttons, then the panels drawn over the
// map (before the goals button and the minimap under them), then the world.
HudClick hud_click(float px, float py, HudLayout& layout, const Game& game, double now);

}  // namespace vt
