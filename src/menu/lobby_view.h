#pragma once
// The lobby page's snapshot of the lobby client, rebuilt every frame the page shows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/lobby_client.h"

namespace vt {

struct LobbyView {
  // 0 offline, 1 in the lobby, 2 in a room before the start, 3 playing, 4 closed.
  std::uint8_t lobby_mode = 0;
  std::string display_name = "Guest";
  std::uint32_t room_number = 0;
  std::vector<SeatEntry> seats;
  std::vector<RoomEntry> room_list;
  std::vector<LobbyChatLine> chat_lines;
  std::optional<std::string> room_code;
  std::optional<std::string> relay_status;
  bool connected = false;
  bool seated = false;
  std::uint8_t my_side = 0;
  bool my_ready = false;
  bool is_host = false;
  bool coop_room = false;
  bool match_started = false;
  bool match_paused = false;
  bool side_missing = false;
};

LobbyView lobby_view_of(const LobbyClient& client);

}  // namespace vt
