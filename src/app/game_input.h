#pragma once
// The game's own keys and what a press on the HUD leads to, while no menu page
// holds the input: Escape's chain, the chat bar, tool keys, the named actions and
// key N; and the frame loop's answer to each HUD click result.
#include <cstdint>

#include <glm/vec2.hpp>

#include "app/app_state.h"
#include "app/tool_clicks.h"
#include "ui/hud_click.h"

namespace vt {

struct Input;

// One frame's keyboard for the game. Enter opens the chat bar only over a running
// match that others share (a relayed world, or a shared match such as the league
// beside the computer partner); the Enter that sends a line does not reopen it.
void game_keys(AppState& app, const Input& in);

// Carries out a HUD click result: `at` is the pointer in window units (for a world
// click), `shift` slaps with the hand.
void act_on_hud_click(AppState& app, const HudClick& click, const PointerView& view, glm::vec2 at, bool shift);

// A right click that did not drag, at a ground point, while the match runs: it
// cancels a touch stroke waiting for its second tap; else the hand drops what it
// holds; else with a flag or an order selected it takes that mark away; else the
// hand drops there.
void right_click(AppState& app, glm::vec2 ground);

// Queues the local side's gift of gold to `side`: a negative amount (the All
// buttons' -1) gives all of the treasury.
void queue_gold_gift(Game& game, std::uint8_t side, std::int32_t amount);

}  // namespace vt
