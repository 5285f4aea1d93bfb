/*
 * Draws the multiplayer lobby and decides which buttons it offers. The page is laid out from top
 * to bottom with a running y, each section moving it on by the height it used, so the order of the
 * sections is also their place on screen. The button list is built separately from the same
 * LobbyView and then laid into a grid. Drawing also writes to MenuState: it records click
 * rectangles, moves an unsuitable co-op mission to a playable one and clamps the room list's
 * scroll.
 */
#include "menu/lobby_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "base/num.h"
#include "campaign/builtin_campaign.h"
#include "base/text.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "menu/account_pages.h"
#include "campaign/doc_mission.h"
#include "online/lobby_client.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

namespace ma = menu_action;

// Indexed by a chat line's colour, which is capped at 4 where the lines are drawn; that cap must
// change with the number of entries.
constexpr Color CHAT_COLOURS[] = {
    {1.0f, 0.85f, 0.45f, 1.0f}, {0.85f, 0.55f, 0.25f, 1.0f}, {0.35f, 0.95f, 0.4f, 1.0f},
    {0.4f, 0.6f, 1.0f, 1.0f},   {0.85f, 0.75f, 0.3f, 1.0f},
};

ButtonEntry lobby_entry(std::uint32_t id, std::string label) { return {MenuAction{id}, std::move(label)}; }

// A blank or all-space name becomes "?", so that a line never shows an empty gap.
std::string name_or_mark(std::string_view name) {
  const std::string_view t = trim(name);
  return t.empty() ? std::string("?") : std::string(t);
}

// Sides 0, 2, 3 and 4 have translated names; every other side, 1 included, is shown as its number.
std::string side_name(std::uint8_t side) {
  if (side == 0 || (side >= 2 && side <= 4)) return tr("net.side" + std::to_string(side));
  return std::to_string(side);
}

// Teams 0, 1 and 2 give A, B and C; anything higher gives D.
char team_letter(std::uint8_t team) { return team < 3 ? static_cast<char>('A' + team) : 'D'; }

std::string status_line(const LobbyView& v) {
  const std::string code = v.room_code.value_or("");
  switch (v.lobby_mode) {
    case 1: return tr("net.status_lobby");
    case 2: return tr_args("net.status_lobby_room", {code});
    case 3: return tr_args("net.status_playing", {code});
    case 4: return tr_args("net.status_closed", {v.relay_status.value_or("?")});
    default: return tr("net.status_offline");
  }
}

// The co-op mission line; in document mode it keeps `coop_doc_mission` on a suitable mission.
std::string coop_text(MenuState& menu) {
  if (coop_document_mode(menu)) {
    const CampaignDoc& doc = *coop_document(menu);
    const std::vector<std::uint64_t> suits = match_doc_missions(doc.missions);
    // The document can change under the stored choice, so a mission that no longer suits is
    // replaced by the first that does, or by 0 when none does.
    if (std::ranges::find(suits, menu.coop_doc_mission) == suits.end())
      menu.coop_doc_mission = suits.empty() ? 0 : suits.front();
    // With no suitable mission the choice is 0, which may still be a valid index, so the list of
    // suitable ones is tested as well.
    if (menu.coop_doc_mission < doc.missions.size() && !suits.empty()) {
      const MissionDoc& m = doc.missions[menu.coop_doc_mission];
      // A mission with a blank title goes by its key.
      const std::string title = trim(m.title).empty() ? m.key : m.title;
      return tr_args("net.coop_editor_mission",
                     {name_or_mark(doc.name), std::to_string(menu.coop_doc_mission + 1), title});
    }
    return tr("net.coop_editor_none");
  }
  // The story's first missions are too small for two masters: the page keeps to one
  // that a co-op match can start, as it does with a document's missions.
  if (!is_match_mission(menu.coop_mission)) menu.coop_mission = cycle_match_mission(menu.coop_mission, 0);
  if (const auto key = builtin_mission_title_key(menu.coop_mission))
    return tr_args("net.coop_mission", {std::to_string(menu.coop_mission + 1), "@" + *key});
  return {};
}

// What Continue starts, named as the mission line names one: it need not be the
// mission chosen with the arrows.
std::optional<std::string> resume_text(const MenuState& menu) {
  if (!menu.coop_resume || !coop_document_mode(menu)) return std::nullopt;
  const CampaignDoc& doc = *coop_document(menu);
  // The remembered index may lie past the end of the document now in use; then there is no line at
  // all.
  if (*menu.coop_resume >= doc.missions.size()) return std::nullopt;
  const MissionDoc& m = doc.missions[*menu.coop_resume];
  const std::string title = trim(m.title).empty() ? m.key : m.title;
  return tr_args("net.coop_resume_about", {std::to_string(*menu.coop_resume + 1), title});
}

}  // namespace

// Gives the translation key, not the title itself: a mission with id "x" gives "camp.x.title". The
// mission list is built anew on each call, and a number past its end gives nothing.
std::optional<std::string> builtin_mission_title_key(std::uint64_t n) {
  const std::vector<MissionSpec> missions = builtin_missions();
  if (n >= missions.size()) return std::nullopt;
  return "camp." + missions[n].id + ".title";
}

// Points into `menu`, so the result must not outlive it or a replacement of the document. A
// generated document wins when one is present; otherwise it is the menu's own campaign, so the
// result is never null.
const CampaignDoc* coop_document(const MenuState& menu) {
  if (menu.coop_generated && menu.coop_doc) return &*menu.coop_doc;
  return &menu.campaign;
}

// A document without missions counts as not in use, and the page then falls back to the built-in
// missions.
bool coop_document_mode(const MenuState& menu) {
  const CampaignDoc* doc = coop_document(menu);
  return menu.coop_use_doc && doc && !doc->missions.empty();
}

// Each bound belongs to the smaller group: 80 gives 2 players, 81 to 96 give 3, and 97 upwards
// gives 4.
std::uint32_t match_players(std::uint64_t match_size) { return match_size <= 80 ? 2 : match_size <= 96 ? 3 : 4; }

// The order here is the order in the grid of three a row, so an entry added early shifts all those
// after it. Outside a room the first row is create, join and co-op create, which puts the two
// arrows with the start between them on the second row.
std::vector<ButtonEntry> lobby_buttons(const MenuState& menu) {
  const LobbyView& v = menu.lobby_view;
  // Seats alone count as being in a room, even before a room code is known.
  const bool in_room = v.room_code || !v.seats.empty();
  std::vector<ButtonEntry> e;
  if (v.match_started) {
    e.push_back(lobby_entry(ma::ChatSend, tr("net.send")));
    if (v.is_host) {
      if (v.match_paused || v.side_missing) e.push_back(lobby_entry(ma::ResumeMatch, tr("net.resume")));
      e.push_back(lobby_entry(ma::AbortMatch, tr("net.abort")));
    }
  } else {
    e.push_back(lobby_entry(ma::CreateMatch, tr("net.create")));
    e.push_back(lobby_entry(ma::JoinByCode, tr("net.join")));
    if (!in_room) {
      const bool doc_mode = coop_document_mode(menu);
      const CampaignDoc* doc = coop_document(menu);
      // When the document has no mission fit for a match, the four co-op buttons go but the source
      // button below stays, so the player can still switch campaigns. The document is read only in
      // document mode, where it is known to exist.
      if (!(doc_mode && match_doc_missions(doc->missions).empty())) {
        // The mission's arrows and the start beside the AI partner share a row of the
        // grid, so they read as one chooser.
        e.push_back(lobby_entry(ma::CoopCreate, tr("net.coop_create")));
        e.push_back(lobby_entry(ma::CoopMissionPrev, tr("net.coop_prev")));
        e.push_back(lobby_entry(ma::CoopStart, tr("net.coop_solo")));
        e.push_back(lobby_entry(ma::CoopMissionNext, tr("net.coop_next")));
      }
      if (menu.coop_resume && doc_mode)
        e.push_back(lobby_entry(ma::CoopSolo, tr_args("net.coop_resume", {std::to_string(*menu.coop_resume + 1)})));
      // The mission line names the campaign in use; the button names the one a click
      // leads to, so the league is found by its name.
      const char* next = !doc_mode                                                      ? "net.coop_league"
                         : menu.coop_generated && !menu.campaign.missions.empty() ? "net.coop_editor"
                                                                                   : "net.coop_builtin";
      // Outside document mode the label names the league. From a generated document it names the
      // editor's campaign, but only if that has missions; in the remaining cases it names the
      // built-in one.
      e.push_back(lobby_entry(ma::CoopSource, tr(next)));
    } else {
      e.push_back(lobby_entry(ma::ToggleReady, tr(v.my_ready ? "net.unready" : "net.ready")));
      if (v.is_host) e.push_back(lobby_entry(ma::StartMatch, tr("net.start")));
    }
  }
  // Leaving is offered both while waiting and during a match, and Back always closes the list.
  if (in_room) e.push_back(lobby_entry(ma::LeaveMatch, tr("net.leave")));
  e.push_back(lobby_entry(ma::Back, tr("menu.back")));
  return e;
}

void draw_lobby_page(MenuState& menu, const UiFont& font, const MenuScreen& screen) {
  const float s = screen.s, cw = 12.0f * s, ch = 16.0f * s;
  const LobbyView& v = menu.lobby_view;
  // The frame is at most 72 by 38 cells and is centred on whole cells. A 1280 by 720 screen with s
  // = 1 has 12 by 16 cells: the frame gets 72 columns and 38 rows, left is 204, top is 48, and the
  // content is 792 wide.
  const std::int32_t cols = std::min(sat_cast<std::int32_t>(std::floor(screen.w / cw)) - 2, 72);
  const std::int32_t rows = std::min(sat_cast<std::int32_t>(std::floor(screen.h / ch)) - 2, 38);
  const float left = std::max(0.0f, cw * std::floor((screen.w - cw * static_cast<float>(cols)) / 2.0f / cw));
  const float top = std::max(0.0f, ch * std::floor((screen.h - ch * static_cast<float>(rows)) / 2.0f / ch));
  draw_titled_frame(font, left, top, cols, rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL, tr("net.title"), MENU_GOLD);
  const float x0 = left + 36.0f * s;
  const float content_w = static_cast<float>(cols - 6) * cw;
  // Draws a button and records its click area from the same numbers, so what is seen and what
  // reacts cannot drift apart.
  const auto button = [&](float bx, float by, float bw, std::string_view label, MenuAction action) {
    text_button(font, s, {bx, by, bw, 32.0f * s}, label, pointer_in(screen, bx, by, bw, 32.0f * s), MENU_BRONZE);
    menu.click_rects.push_back(ClickRect{bx, by, bw, 32.0f * s, action});
  };

  // Status, info line, message. A message that says what the status line says is
  // not said twice (opening the page offline gives both "no relay connection").
  const std::string status = status_line(v);
  draw_text(font, status, x0, top + 1.6f * ch, 2.0f * s, MENU_BRIGHT);
  std::string info = v.display_name + " \u00B7 " + std::to_string(v.room_number) + " \u00B7 ";
  // Both can hold at once; the pause is the one named.
  if (v.match_paused) info += tr("net.paused");
  else if (v.side_missing) info += tr("net.missing");
  draw_text(font, info, x0, top + 48.0f * s, s, MENU_DIM);
  float y = top + 4.5f * ch;
  // A small glyph is half a cell wide, so 72 columns give 132 characters. The lower bound keeps a
  // very narrow screen from turning a negative count into a huge unsigned one.
  const auto wrap = static_cast<std::size_t>(std::max(1, 2 * (cols - 6)));  // small glyphs across the content
  const std::optional<std::string> message =
      menu.page_message && *menu.page_message != status ? menu.page_message : std::nullopt;
  if (message || v.relay_status) {
    // A message that says what to do instead runs longer than the page is wide: it
    // takes a second line, which the message's room holds.
    const std::vector<std::string>& lines = kept_wrap(message ? *message : *v.relay_status, wrap);
    // Lines past the second are dropped, because y moves on by a fixed 1.6 rows whatever the
    // length.
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i)
      draw_text(font, lines[i], x0, y + 1.35f * 8.0f * s * static_cast<float>(i), s,
                message ? MENU_MESSAGE_RED : MENU_DIM);
    y += 1.6f * ch;
  }

  // The co-op mission and the match size.
  if (!v.match_started && !v.room_code && v.seats.empty()) {
    // Wrapped once and kept (kept_lines.h); the lines are copied before the next wrap.
    const std::vector<std::string>& mission = kept_wrap(coop_text(menu), wrap);
    // Two lines at most for the mission, so that at least one of the three is left for the resume
    // line.
    std::vector<std::string> lines(mission.begin(), mission.begin() + std::min<std::ptrdiff_t>(std::ssize(mission), 2));
    // Marks where the mission's lines end, so the resume lines after them can be drawn in another
    // colour.
    const std::size_t mission_lines = lines.size();
    if (const std::optional<std::string> resume = resume_text(menu))
      for (const std::string& line : kept_wrap(*resume, wrap))
        if (lines.size() < 3) lines.push_back(line);
    for (std::size_t i = 0; i < lines.size(); ++i)
      draw_text(font, lines[i], x0, y + 1.35f * 8.0f * s * static_cast<float>(i), s,
                i < mission_lines ? MENU_BRIGHT : MENU_PALE);
    // Three lines at a pitch of 10.8 end 29.6 down with s = 1, which needs the 35.2 of 2.2 rows;
    // two end at 18.8 and fit in 25.6.
    y += lines.size() > 2 ? 2.2f * ch : 1.6f * ch;
  }
  // The map size is that of a match created on the relay: with no relay to create one
  // on it applies to nothing (a co-op mission brings its own map).
  if (!v.match_started && !v.room_code && v.seats.empty() && v.connected) {
    button(x0, y, 48.0f * s, "<", MenuAction{ma::MatchSize, -1});
    const std::string size = std::to_string(menu.match_size);
    // The size is passed twice, for width and height, followed by the player count: 96 gives 96,
    // 96 and 3.
    const std::string size_text = tr_args("net.map_size", {size, size, std::to_string(match_players(menu.match_size))});
    draw_text(font, size_text, x0 + 60.0f * s, y + 8.0f * s, 2.0f * s, MENU_PALE);
    // A longer translation pushes the ">" on rather than hiding the player count.
    const float after_text = x0 + 72.0f * s + 12.0f * s * static_cast<float>(utf8_length(size_text));
    // A text of 20 characters ends the reserve at 312, so the button stays at 360; one of 30 moves
    // it to 432.
    button(std::max(x0 + 360.0f * s, after_text), y, 48.0f * s, ">", MenuAction{ma::MatchSize, 1});
    y += 2.4f * ch;
  }

  draw_text_field(menu, font, screen, x0, y, content_w, tr("net.join_hint"), 0, false);
  draw_text_field(menu, font, screen, x0, y + 2.4f * ch, content_w, tr("net.chat"), 1, false);

  // The button grid: three a row, nine at most.
  y += 4.8f * ch;
  const std::vector<ButtonEntry> entries = lobby_buttons(menu);
  // The fullest list, outside a room with a mission to resume, is exactly nine entries. A tenth
  // would go undrawn, and as Back is last it would be the one lost.
  const std::size_t drawn = std::min<std::size_t>(entries.size(), 9);
  // Three buttons and two gaps of 12 fill the content: 792 gives 256 each. Below 168 they stop
  // shrinking.
  const float bw = std::max((content_w - 24.0f * s) / 3.0f, 168.0f * s);
  for (std::size_t i = 0; i < drawn; ++i)
    button(x0 + static_cast<float>(i % 3) * (12.0f * s + bw), y + static_cast<float>(i / 3) * 2.4f * ch, bw,
           entries[i].label, entries[i].action);
  // Rounds up to whole rows: 7 buttons take 3 rows, 6 take 2.
  y += static_cast<float>((drawn + 2) / 3) * 2.4f * ch;

  // Open rooms: four rows, fewer when the seats and the chat below would leave the
  // frame of a small screen.
  const bool seats_shown = v.room_code || !v.seats.empty();
  // Height kept free for the seats below: the heading plus 32 for each of up to four seats. It
  // must match what the seat section really uses, or the room list is cut at the wrong place.
  const float seats_h = seats_shown ? 1.4f * ch + 32.0f * s * static_cast<float>(std::min<std::size_t>(v.seats.size(), 4)) : 0.0f;
  const float chat_h = v.chat_lines.empty() ? 0.0f : 8.0f * s + 1.2f * 8.0f * s * static_cast<float>(std::min<std::size_t>(v.chat_lines.size(), 3));
  // The top edge of the frame's last row, which holds its border.
  const float bottom = top + ch * static_cast<float>(rows - 1);
  const std::uint64_t rooms = v.room_list.size();
  if (rooms == 0) {
    if (!v.match_started) {
      draw_text(font, tr("net.no_rooms"), x0, y, s, MENU_DIM);
      y += 32.0f * s;
    }
  } else {
    draw_text(font, tr("net.rooms"), x0, y, 2.0f * s, MENU_BRIGHT);
    y += 1.4f * ch;
    const float room_h = 2.2f * ch;
    const auto fit = sat_cast<std::int64_t>(std::floor((bottom - y - seats_h - chat_h) / room_h));
    // The fit can be zero or negative on a small screen; one room is still listed then. With 120
    // free and 35.2 a room, three are shown.
    const auto shown = static_cast<std::uint64_t>(std::clamp<std::int64_t>(fit, 1, 4));
    menu.list_rows = shown;
    // Stops the scroll at the last full view: 10 rooms with 4 shown allow 6 at most. The
    // comparison comes first because the unsigned difference would wrap when all rooms fit.
    menu.list_scroll = std::min(menu.list_scroll, rooms > shown ? rooms - shown : 0);
    // Shown only when the list is longer than its view, for example "1-4/10". y has already moved
    // past the heading, so it is taken back by the same 1.4 rows.
    if (rooms > shown)
      draw_text(font,
                std::to_string(menu.list_scroll + 1) + "-" + std::to_string(menu.list_scroll + shown) + "/" +
                    std::to_string(rooms),
                x0 + 300.0f * s, y - 1.4f * ch, s, MENU_DIM);
    // Characters that fit to the right of the room's button: 792 wide leaves 492, or 82 glyphs of
    // 6. The minimum of 4 also keeps a negative width out of the unsigned cast.
    const auto cut = static_cast<std::size_t>(
        std::max<std::int64_t>(4, sat_cast<std::int64_t>(std::floor((content_w - 300.0f * s) / (6.0f * s)))));
    for (std::uint64_t i = menu.list_scroll; i < std::min(rooms, menu.list_scroll + shown); ++i) {
      const RoomEntry& room = v.room_list[i];
      std::string label = room.code + " " + std::to_string(room.players);
      // The marks after the player count are "*" for a locked room and "p" for one already
      // playing.
      if (room.locked) label += " *";
      if (room.playing) label += " p";
      // Carries the index in the whole list, not the row on screen, so the click stays right when
      // the list is scrolled.
      button(x0, y, 288.0f * s, label, MenuAction{ma::JoinMatch, 0, i});
      std::string about;
      // A document's name goes before a built-in mission, and a room with neither is a versus
      // match. A mission number beyond the built-in list falls back to the general co-op label.
      if (room.doc_name) {
        about = name_or_mark(*room.doc_name);
        if (room.doc_title && !trim(*room.doc_title).empty()) about += ": " + *room.doc_title;
      } else if (room.mission) {
        const auto key = builtin_mission_title_key(*room.mission);
        about = tr(key ? *key : "net.coop_create");
      } else {
        about = tr("net.versus");
      }
      draw_text(font, utf8_prefix(about, cut), x0 + 300.0f * s, y + 12.0f * s, s,
                room.doc_name ? MENU_BRIGHT : MENU_DIM);
      y += 2.2f * ch;
    }
  }

  // Seats of the joined room.
  if (seats_shown) {
    draw_text(font, tr("net.seats"), x0, y, 2.0f * s, MENU_BRIGHT);
    y += 1.4f * ch;
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(v.seats.size(), 4); ++i) {
      const SeatEntry& seat = v.seats[i];
      // my_side means something only while the player is seated, so both are tested.
      const bool own = v.seated && seat.side == v.my_side;
      std::string line = seat.holder_name;
      if (own) line += " (" + tr("net.you") + ")";
      line += "  " + side_name(seat.side) + "  ";
      // A filled dot is a player who is there, an empty one a seat nobody holds at the moment; an
      // AI seat shows its label instead and always counts as ready.
      line += seat.present ? "\u25CF" : seat.ai ? tr("net.ai") : "\u25CB";
      line += "  ";
      line += seat.ready || seat.ai ? "\u2713" : "\u2014";
      if (seat.side == 0) line += "  " + tr("net.host");
      draw_text(font, line, x0, y + 12.0f * s, s, MENU_PALE);
      // Co-op rooms show no teams. Before the match a player may change the team of their own
      // seat, and the host also that of any seat whose holder is absent; everyone else sees plain
      // text.
      if (!v.coop_room) {
        const std::string team = tr_args("net.team", {std::string(1, team_letter(seat.team))});
        if (!v.match_started && (own || (v.is_host && !seat.present)))
          button(x0 + 588.0f * s, y, 120.0f * s, team, MenuAction{ma::SetSideTeam, 0, i});
        else
          draw_text(font, team, x0 + 600.0f * s, y + 8.0f * s, s, MENU_PALE);
      }
      // Only a seated player can act on a seat, and only on one whose holder is absent. The host
      // can also switch the AI on or off there, except on side 0.
      if (!v.match_started && v.seated && !seat.present) {
        const std::string take = tr(own ? "net.you" : "net.join");
        if (v.is_host && seat.side != 0) {
          if (seat.ai) {
            button(x0 + 408.0f * s, y, 144.0f * s, tr("net.ai_off"), MenuAction{ma::SetSideAi, 0, i});
          } else {
            // The two buttons span 264 to 408 and 432 to 576, which leaves the team button at 588
            // clear. A single button sits at 408 instead.
            button(x0 + 264.0f * s, y, 144.0f * s, take, MenuAction{ma::TakeSide, 0, i});
            button(x0 + 432.0f * s, y, 144.0f * s, tr("net.ai"), MenuAction{ma::SetSideAi, 0, i});
          }
        } else if (!seat.ai) {
          // A seat run by the AI offers nothing here: the host has to switch the AI off before it
          // can be taken.
          button(x0 + 408.0f * s, y, 144.0f * s, take, MenuAction{ma::TakeSide, 0, i});
        }
      }
      y += 32.0f * s;
    }
  }

  // The three newest chat lines, newest first.
  if (!v.chat_lines.empty()) {
    // The chat sits near the bottom of the frame, but moves down when the sections above reach
    // further.
    float cy = std::max(y, top + ch * static_cast<float>(rows - 5));
    draw_text(font, tr("net.chat"), x0, cy, s, MENU_DIM);
    const std::size_t n = v.chat_lines.size();
    for (std::size_t k = 0; k < std::min<std::size_t>(n, 3); ++k) {
      // New lines are at the end of the list, so with five lines this reads entries 4, 3 and 2.
      const LobbyChatLine& line = v.chat_lines[n - 1 - k];
      cy += 1.2f * 8.0f * s;
      const Color colour = line.coloured ? CHAT_COLOURS[std::min<std::uint8_t>(line.colour, 4)] : MENU_PALE;
      draw_text(font, line.from + ": " + line.text, x0, cy, s, colour);
    }
  }
}

}  // namespace vt
