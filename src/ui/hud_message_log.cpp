#include "ui/hud_message_log.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "base/num.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "ui/hud_minimap.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

constexpr Color LOG_FILL{0.06f, 0.04f, 0.05f, 1.0f};
constexpr std::size_t TRIM_ABOVE = 100, TRIM_TO = 50;

struct Entry {
  std::string text;
  double time = 0.0;
  Color colour;
};

Color faded(Color c, double age) {
  c.a = message_alpha(age);
  return c;
}

template <class T>
void trim(std::vector<T>& list) {
  if (list.size() > TRIM_ABOVE) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(TRIM_TO));
}

}  // namespace

float message_alpha(double age) { return static_cast<float>(std::clamp((age - 11.0) / -3.0 + 1.0, 0.2, 1.0)); }

bool add_to_feed(HudLayout& layout, FeedEntry entry) {
  std::vector<FeedEntry>& feed = layout.feed;
  const auto same = std::find_if(feed.rbegin(), feed.rend(), [&](const FeedEntry& e) {
    return e.key == entry.key && e.args == entry.args && entry.time - e.time < REPEAT_SECONDS;
  });
  if (same == feed.rend()) {
    feed.push_back(std::move(entry));
    return false;
  }
  // The refreshed line moves to the end, so the list stays in the order of time
  // that the trimming keeps the newest of.
  const auto at = std::prev(same.base());
  at->time = std::max(at->time, entry.time);
  at->said += 1;
  std::rotate(at, at + 1, feed.end());
  return true;
}

std::string feed_text(const FeedEntry& entry) {
  std::string text = tr_args(entry.key, entry.args);
  if (entry.said > 1) text = tr_args("log.repeated", {std::move(text), std::to_string(entry.said)});
  return text;
}

void trim_messages(HudLayout& layout) {
  trim(layout.feed);
  trim(layout.chat_lines);
}

namespace {

// The log's lines for a panel `lw` cells wide: every line of the entries, and how
// many of them the newest `keep` entries take (the panel shows those). An entry is
// wrapped once and kept (kept_lines.h): the log is drawn every frame, twice with a
// panel open, and a change of language makes other texts, wrapped afresh.
struct LogLines {
  std::vector<std::pair<std::string, Color>> lines;
  std::size_t shown = 0;
};
LogLines wrap_entries(const std::vector<Entry>& entries, std::int32_t lw, std::size_t keep) {
  LogLines out;
  const std::size_t first_kept = entries.size() > keep ? entries.size() - keep : 0;
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (const std::string& piece : kept_wrap(entries[i].text, static_cast<std::size_t>(std::max(lw - 4, 1)))) {
      out.lines.emplace_back(piece, entries[i].colour);
      if (i >= first_kept) ++out.shown;
    }
  return out;
}

bool overlaps_any(const ScreenRect& r, std::span<const ScreenRect> panels) {
  return std::ranges::any_of(panels, [&](const ScreenRect& p) {
    return r.x < p.x + p.w && p.x < r.x + r.w && r.y < p.y + p.h && p.y < r.y + r.h;
  });
}

// Narrower than this the log is not moved beside a panel.
constexpr std::int32_t NARROWEST_BESIDE = 24;

}  // namespace

void draw_message_log(const HudFrame& f, HudLayout& layout, const HudAssets& assets, double now,
                      std::span<const ScreenRect> panels) {
  // With the chat open and scrolled back, the log reaches past the fading lines
  // into everything still kept.
  const bool history = layout.chat_open && layout.log_scroll > 0;
  std::vector<Entry> entries;
  for (const FeedEntry& e : layout.feed)
    if (history || now - e.time < MESSAGE_SECONDS)
      entries.push_back({feed_text(e), e.time, faded(HUD_PALE, now - e.time)});
  for (const ChatLine& c : layout.chat_lines) {
    if (!history && !(now - c.time < MESSAGE_SECONDS)) continue;
    entries.push_back({c.name + ": " + c.text, c.time, faded(side_text_colour(c.side), now - c.time)});
  }
  std::ranges::stable_sort(entries, {}, &Entry::time);
  layout.log_rect.reset();
  if (!layout.chat_open) layout.log_scroll = 0;

  if (!entries.empty() || layout.chat_open) {
    const float s = f.s;
    const std::size_t keep = f.screen.touch ? 3 : 5;
    const std::int32_t extra = 2 + (layout.chat_open ? 2 : 0);  // border rows, chat rows
    const auto height = [&](const LogLines& l) { return f.cell_h * static_cast<float>(l.shown + extra); };
    std::int32_t lw =
        std::clamp(sat_cast<std::int32_t>((f.screen.w - minimap_frame_width(f)) / f.cell_w) - 2, 34, 70);
    LogLines wrapped = wrap_entries(entries, lw, keep);
    float bottom = f.bar_y;
    // A message must be readable while a panel is open: the log stands above the
    // panels it would lie under, else beside them, else (no room for either) it is
    // drawn over them.
    const auto rect_of = [&](std::int32_t cells, float low, const LogLines& l) {
      return ScreenRect{0.0f, low - height(l), f.cell_w * static_cast<float>(cells), height(l)};
    };
    if (const ScreenRect home = rect_of(lw, bottom, wrapped); overlaps_any(home, panels)) {
      float lifted = bottom, left_of = f.screen.w;
      for (const ScreenRect& p : panels)
        if (overlaps_any(home, std::span(&p, 1))) {
          lifted = std::min(lifted, p.y);
          left_of = std::min(left_of, p.x);
        }
      const std::int32_t beside = std::min(sat_cast<std::int32_t>(std::floor(left_of / f.cell_w)), lw);
      const ScreenRect above = rect_of(lw, lifted, wrapped);
      if (above.y >= layout.top_bar_h && !overlaps_any(above, panels)) {
        bottom = lifted;
      } else if (beside >= NARROWEST_BESIDE) {
        LogLines narrow = wrap_entries(entries, beside, keep);
        if (!overlaps_any(rect_of(beside, bottom, narrow), panels)) {
          lw = beside;
          wrapped = std::move(narrow);
        }
      }
    }
    std::vector<std::pair<std::string, Color>>& lines = wrapped.lines;
    const std::size_t shown = wrapped.shown;
    layout.log_scroll = std::min<std::uint64_t>(layout.log_scroll, lines.size() - shown);
    const auto end = static_cast<std::ptrdiff_t>(lines.size() - layout.log_scroll);
    lines.erase(lines.begin() + end, lines.end());
    lines.erase(lines.begin(), lines.begin() + (end - static_cast<std::ptrdiff_t>(shown)));
    const auto n = static_cast<std::int32_t>(lines.size());
    const std::int32_t lr = n + extra;
    const float ly = bottom - f.cell_h * static_cast<float>(lr);
    const float width = f.cell_w * static_cast<float>(lw);
    draw_frame(assets.font, 0.0f, ly, lw, lr, 2.0f * s, false, HUD_PANEL_BORDER, LOG_FILL);
    layout.panel_rects.push_back({0.0f, ly, width, f.cell_h * static_cast<float>(lr)});
    layout.log_rect = layout.panel_rects.back();
    for (std::size_t i = 0; i < lines.size(); ++i)
      draw_text(assets.font, lines[i].first, 24.0f * s, std::floor(ly + f.cell_h * static_cast<float>(i + 1)), 2.0f * s,
                lines[i].second);
    if (layout.chat_open) {
      const float cy = ly + f.cell_h * static_cast<float>(n + 1);
      const ScreenRect all{24.0f * s, cy, 120.0f * s, 16.0f * s}, team{168.0f * s, cy, 120.0f * s, 16.0f * s};
      const ScreenRect send{width - 96.0f * s, cy + 16.0f * s, 72.0f * s, 16.0f * s};
      layout.chat_all_rect = {all, 0};
      layout.chat_team_rect = {team, 1};
      layout.chat_send_rect = send;
      layout.panel_rects.insert(layout.panel_rects.end(), {all, team, send});
      const std::string mark_all = layout.chat_team ? " " : "o", mark_team = layout.chat_team ? "o" : " ";
      draw_text(assets.font, mark_all + " " + tr("chat.all"), 36.0f * s, cy + 4.0f * s, s,
                layout.chat_team ? HUD_DIM : HUD_TITLE);
      draw_text(assets.font, mark_team + " " + tr("chat.team"), 180.0f * s, cy + 4.0f * s, s,
                layout.chat_team ? HUD_TITLE : HUD_DIM);
      const auto room = static_cast<std::size_t>(std::max(std::floor((width - 144.0f * s) / (6.0f * s)), 8.0f));
      const std::string typed = "> " + layout.chat_input + "_";
      draw_text(assets.font, utf8_prefix(typed, room), 24.0f * s, cy + 20.0f * s, s, HUD_PALE);
      draw_text(assets.font, tr("chat.send"), width - 78.0f * s, cy + 20.0f * s, s, HUD_PALE);
    }
  }
  trim_messages(layout);
}

bool scroll_chat_log(HudLayout& layout, std::int32_t step, float px, float py) {
  if (step == 0 || !layout.chat_open || !layout.log_rect || !rect_contains(*layout.log_rect, px, py)) return false;
  if (step > 0) layout.log_scroll = layout.log_scroll > 0 ? layout.log_scroll - 1 : 0;
  else ++layout.log_scroll;  // the drawing stops it at the oldest line
  return true;
}

ChatHit chat_click(const HudLayout& layout, float px, float py) {
  if (!layout.chat_open) return ChatHit::None;
  if (layout.chat_all_rect && rect_contains(layout.chat_all_rect->first, px, py)) return ChatHit::All;
  if (layout.chat_team_rect && rect_contains(layout.chat_team_rect->first, px, py)) return ChatHit::Team;
  if (layout.chat_send_rect && rect_contains(*layout.chat_send_rect, px, py)) return ChatHit::Send;
  return ChatHit::None;
}

}  // namespace vt
