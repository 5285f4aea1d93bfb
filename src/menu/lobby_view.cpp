/*
 * Turns the lobby client's state into a plain snapshot for the lobby page, deriving the mode, the
 * player's ready mark and the host flag from the joined room.
 */
#include "menu/lobby_view.h"

#include <algorithm>

namespace vt {

namespace {

std::uint8_t lobby_mode(const LobbyClient& c) {
  if (!c.connected) return 0;
  if (c.current_room) return c.current_room->started ? 3 : 2;
  // A missing status counts as fine, and so does "offline"; another status, or a lobby error,
  // gives mode 4.
  const bool relay_fine = !c.relay_status || *c.relay_status == "offline";
  return !c.lobby_error && relay_fine ? 1 : 4;
}

}  // namespace

LobbyView lobby_view_of(const LobbyClient& c) {
  LobbyView v;
  v.lobby_mode = lobby_mode(c);
  v.display_name = c.display_name;
  v.room_list = clone_lobby_list(c.room_list);
  v.chat_lines = c.chat_lines;
  v.room_code = c.room_code;
  v.relay_status = c.relay_status;
  v.connected = c.connected;
  v.seated = c.seated;
  v.my_side = c.my_side;
  if (const auto& room = c.current_room) {
    v.room_number = room->number;
    v.seats = room->seats;
    v.coop_room = room->coop;
    v.match_started = room->started;
    v.match_paused = room->paused;
    v.side_missing = room->side_missing;
    const auto mine = std::ranges::find(room->seats, c.my_side, &SeatEntry::side);
    // With no seat for my_side the search ends at end(), and my_ready stays false.
    v.my_ready = mine != room->seats.end() && mine->ready;
    const auto host = std::ranges::find(room->seats, std::uint8_t{0}, &SeatEntry::side);
    // Only a seated player on side 0 can be host.
    v.is_host = c.seated && c.my_side == 0 && host != room->seats.end() && host->present;
  }
  return v;
}

}  // namespace vt
