/*
 * Turns a frame's key presses and the HUD's click results into changes of the app state or
 * commands queued for the game. Keys pass a fixed row of gates: Escape, the open chat bar, an open
 * menu page, the Enter that opens the chat; what gets past them reaches the tools and named
 * actions. Keys and clicks share the same helpers for refusing a tool, sending a chat line and
 * starting a new free game.
 */
#include "app/game_input.h"

#include <algorithm>
#include <limits>

#include "app/app_commands.h"
#include "app/chat_input.h"
#include "app/frame_loop.h"
#include "app/match_end.h"
#include "app/mission_start.h"
#include "base/utf8.h"
#include "game/commands.h"
#include "menu/keys.h"
#include "menu/menu_dispatch.h"
#include "online/lobby_client.h"
#include "platform/input.h"
#include "ui/hud_tools.h"

namespace vt {

namespace {

constexpr std::uint8_t SOUND_SELECT = 27, SOUND_REFUSE = 28;
constexpr std::size_t UI_SOUND_LIMIT = 64;

// Kind 0 makes hear_sound skip distance and pan, so these sounds are equally loud wherever the
// camera looks. With 64 events already waiting, the new one is dropped.
void ui_sound(Game& game, std::uint8_t id) {
  if (game.sounds.size() < UI_SOUND_LIMIT) game.sounds.push_back(SoundEvent{0, 0.0f, 0.0f, id});
}

// The chat line leaves through the lobby, which this build never connects; the
// bar closes either way.
void send_chat(AppState& app, const std::string& line) {
  lobby_send_chat(app.lobby, line, app.hud.chat_team);
  app.hud.chat_input.clear();
  app.hud.chat_open = false;
}

// A match that others share: one the relay drives, or one started as a shared
// match on this machine (the league beside the computer partner).
bool shared_match(const AppState& app) {
  return app.game.state == STATE_PLAYING && (app.game.lockstep != LOCKSTEP_LOCAL || app.online_match);
}

bool bound_pressed(const Input& in, const Settings& s, BindAction a) {
  const std::uint16_t code = key_binding(s.keys, a);
  // The range test has to come before the index: a code of KEY_CODE_COUNT or more counts as not
  // pressed.
  return code < KEY_CODE_COUNT && in.keys_pressed[code];
}

// One press acts on the first open layer alone. With a stroke waiting on a bare map, the first
// Escape drops the stroke and a second one opens the pause page; while the language picker is up,
// the key does nothing.
void escape(AppState& app) {
  if (app.hud.chat_open) {
    app.hud.chat_open = false;
    app.hud.chat_input.clear();
  } else if (app.lang_pick) {
  } else if (app.hud.hidden) {
    app.hud.hidden = false;
  } else if (app.menu.page) {
    menu_escape(app);
  } else if (app.input.press_tile) {
    app.input.press_tile.reset();
  } else {
    app.menu.page = page_of(PageKind::Pause);
  }
}

// Bindings are read from settings_view, which app_frame copies before the keys are handled, while
// edits go to settings and raise settings_changed for the commit later in the frame.
void named_actions(AppState& app, const Input& in) {
  const Settings& s = app.settings_view;
  using A = NamedAction;
  if (bound_pressed(in, s, BindAction::action(A::Help))) {
    app.hud.hidden = true;
    app.hud.help_opener = HelpOpener::Game;
  }
  if (bound_pressed(in, s, BindAction::action(A::Pause)) && app.game.state == STATE_PLAYING)
    app.game.paused = !app.game.paused;
  const auto change = [&](auto&& edit) {
    edit(app.settings);
    app.settings_changed = true;
  };
  if (bound_pressed(in, s, BindAction::action(A::Outlines))) change([](Settings& x) { x.outlines = !x.outlines; });
  if (bound_pressed(in, s, BindAction::action(A::Mute))) change([](Settings& x) { x.muted = !x.muted; });
  // The keypad keys work beside the bound ones. Steps stop at the ends of the range: 0.95 goes up
  // to 1, not to 1.05.
  if (bound_pressed(in, s, BindAction::action(A::VolumeUp)) || key_pressed(in, Key::KpAdd))
    change([](Settings& x) { x.volume = std::min(x.volume + 0.1f, 1.0f); });
  if (bound_pressed(in, s, BindAction::action(A::VolumeDown)) || key_pressed(in, Key::KpSubtract))
    change([](Settings& x) { x.volume = std::max(x.volume - 0.1f, 0.0f); });
}

// A tool that may not be chosen says why and leaves the Hand in the player's
// grip: the tool chosen before it would otherwise answer the next click on the
// map, which the player no longer meant.
void refuse_tool(AppState& app, std::uint64_t t) {
  // Queued as a message key without arguments; take_messages later moves it into the HUD's feed.
  app.game.messages.push_back({std::string(locked_tool_message(app.game, t)), {}});
  app.hud.selected_tool = TOOL_LIST[HAND_TOOL];
  app.hud.panel_open = false;
  // A stroke begun with the former tool must not be finished by the Hand.
  app.input.press_tile.reset();
  ui_sound(app.game, SOUND_REFUSE);
}

// The advanced seed is stored before the world is built, so the next new game continues the
// sequence: seed 1 leads to 1103527590, which becomes 1103527591 once bit 0 is set.
void new_free_game_in_place(AppState& app) {
  app.demo_seed = next_demo_seed(app.demo_seed);
  replace_world(app, new_free_game(app.settings, app.demo_seed));
}

}  // namespace

void game_keys(AppState& app, const Input& in) {
  // Handled ahead of the gates below, so a pause page opened here already keeps this frame's other
  // keys from the tools.
  if (key_pressed(in, Key::Escape)) escape(app);
  const bool enter = key_pressed(in, Key::Enter) || key_pressed(in, Key::KpEnter);
  if (app.hud.chat_open) {
    const ChatKeys keys{in.text, key_pressed(in, Key::Backspace), enter};
    if (const auto line = type_chat(app.hud.chat_input, keys)) send_chat(app, *line);
    return;  // the bar has the keys, also in the frame whose Enter sent its line
  }
  if (app.menu.page) return;
  if (enter && shared_match(app)) {
    app.hud.chat_open = true;
    app.hud.chat_input.clear();
    return;
  }
  // The loop does not stop at a hit: of two tool keys pressed in one frame the higher slot
  // decides, and if that tool is locked the Hand ends up selected.
  for (std::size_t t = 0; t < TOOL_COUNT; ++t) {
    if (!bound_pressed(in, app.settings_view, BindAction::tool_slot(t))) continue;
    if (!tool_available(app.game, t)) {
      refuse_tool(app, t);
      continue;
    }
    app.hud.selected_tool = TOOL_LIST[t];
    app.hud.panel_open = false;
  }
  named_actions(app, in);
  // Works only once the match is over, so pressing N cannot discard a running one.
  if (key_pressed(in, Key::N) && app.game.state != STATE_PLAYING) new_free_game_in_place(app);
}

void right_click(AppState& app, glm::vec2 ground) {
  const ToolTag tag = app.hud.selected_tool.tag;
  if (app.input.press_tile) app.input.press_tile.reset();
  else if (!app.game.hand.empty()) queue_command(app.game, act::Drop{ground.x, ground.y});
  else if (tag == ToolTag::Flag || tag == ToolTag::Order) queue_command(app.game, act::Unmark{ground.x, ground.y});
  else queue_command(app.game, act::Drop{ground.x, ground.y});
}

void queue_gold_gift(Game& game, std::uint8_t side, std::int32_t amount) {
  // Every negative amount maps to the one maximum, 4294967295. A plain cast would do so for -1
  // alone; -5 would become 4294967291.
  const std::uint32_t gold = amount < 0 ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(amount);
  queue_command(game, act::SendGold{side, gold});
}

// The click holds one alternative, so at most one branch runs. Retry, Leave and NewGame can
// replace the whole world, so references into the old game's contents must not be used after them.
void act_on_hud_click(AppState& app, const HudClick& click, const PointerView& view, glm::vec2 at, bool shift) {
  using namespace hud_click_result;
  if (std::holds_alternative<World>(click)) {
    click_tool_at_pointer(app.game, app.hud, app.input, view, at, shift, app.time);
  } else if (const auto* pick = std::get_if<SelectTool>(&click)) {
    app.hud.selected_tool = pick->tool;
    ui_sound(app.game, SOUND_SELECT);
  } else if (std::holds_alternative<ToolLocked>(click)) {
    // The refusal needs a slot for its message; slot 0 is used when the HUD recorded none.
    refuse_tool(app, app.hud.locked_tool.value_or(0));
  } else if (std::holds_alternative<Retry>(click)) {
    end_retry(app);
  } else if (std::holds_alternative<Leave>(click)) {
    end_leave(app);
  } else if (std::holds_alternative<Goals>(click)) {
    show_running_briefing(app);
  } else if (std::holds_alternative<OpenMenu>(click)) {
    app.menu.page = page_of(PageKind::Pause);
  } else if (const auto* jump = std::get_if<JumpTo>(&click)) {
    // Only the target jumps. Later in the frame app_frame clamps it to the map and eases the view
    // towards it.
    app.camera.tx = jump->x;
    app.camera.tz = jump->y;
    app.input.minimap_drag = true;
  } else if (std::holds_alternative<Hidden>(click)) {
    app.hud.hidden = false;
  } else if (const auto* text = std::get_if<Text>(&click)) {
    app.settings.language = text->text;
    app.lang_pick = false;
    app.hud.text_entry_mode = false;
    app.settings_changed = true;
  } else if (std::holds_alternative<NewGame>(click)) {
    new_free_game_in_place(app);
  } else if (const auto* channel = std::get_if<ChatChannel>(&click)) {
    app.hud.chat_team = channel->channel == 1;
  } else if (std::holds_alternative<ChatSend>(click)) {
    // The line is cut to CHAT_MAX_CHARS and passed as a string of its own, because send_chat
    // clears the input it was taken from.
    send_chat(app, std::string(utf8_prefix(app.hud.chat_input, CHAT_MAX_CHARS)));
  } else if (const auto* gold = std::get_if<SendGold>(&click)) {
    queue_gold_gift(app.game, gold->side, gold->amount);
  } else if (const auto* order = std::get_if<Order>(&click)) {
    queue_command(app.game, act::Talent{order->branch});
  }
}

}  // namespace vt
