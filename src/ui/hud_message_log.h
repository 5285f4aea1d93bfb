#pragma once
// The message log at the bottom left (moved clear of open panels): the newest game
// messages and chat lines, fading out after 14 s. With the chat open the panel grows by the channel
// buttons, the line being typed and the send button.
#include <cstdint>
#include <span>
#include <string>

#include "ui/hud_frame.h"

namespace vt {

inline constexpr double MESSAGE_SECONDS = 14.0;

// A message said again this soon after its last saying is not a new line: the line
// it has comes back to the newest place, fresh, and counts the times ("x5").
inline constexpr double REPEAT_SECONDS = 6.0;
// Appends a message to the feed, or refreshes the line of the same message (same key
// and arguments) said less than REPEAT_SECONDS before. True when it was a repeat.
bool add_to_feed(HudLayout& layout, FeedEntry entry);
// The text of a feed entry as the log shows it, its count after it when said more than once.
std::string feed_text(const FeedEntry& entry);

// The alpha of an entry of this age: 1 up to 11 s, down to 0.2 at 13.4 s, then 0.2.
float message_alpha(double age);
// Step 9 of the HUD: the panel, the chat rows and the trimming of both lists. The
// log is drawn after the open tool panel, creature overview or talents panel
// (`panels`, their rectangles): where it would lie under one, it stands above them,
// else beside them when that leaves it room, else over them.
void draw_message_log(const HudFrame& frame, HudLayout& layout, const HudAssets& assets, double now,
                      std::span<const ScreenRect> panels = {});
// Above 100 entries a list keeps its newest 50.
void trim_messages(HudLayout& layout);

// One step of the wheel or a finger over the open chat's log: -1 shows one line
// older, +1 one line newer (not past the newest). False when the pointer (UI
// pixels) is not over the open log.
bool scroll_chat_log(HudLayout& layout, std::int32_t step, float px, float py);

enum class ChatHit : std::uint8_t { None, All, Team, Send };
// What a click at (px, py) hits of the open chat's rectangles.
ChatHit chat_click(const HudLayout& layout, float px, float py);

}  // namespace vt
