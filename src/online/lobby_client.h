#pragma once
// The game's side of the match relay: what the relay reported (rooms, seats, chat,
// lockstep turns and checksums) and the messages waiting to go out, one compact JSON
// text each. This build has no transport: nothing sets `connected`, so every send
// returns untouched and the lists stay empty; the forms are fixed so a transport can
// be put behind them.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_doc.h"
#include "campaign/progress.h"
#include "game/command.h"
#include "json/value.h"

namespace vt {

struct RoomEntry {
  std::optional<std::uint64_t> mission;  // a built-in co-op mission
  std::string code;
  std::string host;
  std::optional<std::string> doc_name, doc_title;
  std::uint64_t players = 0;
  bool locked = false;
  bool playing = false;
};

struct SeatEntry {
  std::string holder_name;
  bool ready = false;
  bool present = false;  // a human holds the seat
  bool ai = false;
  std::uint8_t side = 0;
  std::uint8_t team = 0;
};

struct LobbyChatLine {
  std::string from;
  bool coloured = false;
  std::uint8_t colour = 0;  // 0..4
  std::string text;
};

// The commands of one lockstep turn and the sides played by humans in it.
struct TurnRecord {
  std::vector<Command> commands;
  std::vector<std::uint8_t> human_sides;
};

struct ChecksumEntry {
  std::uint32_t turn = 0;
  std::uint64_t sum = 0;
};

struct LobbyRoom {
  std::vector<SeatEntry> seats;
  std::uint32_t number = 0;
  bool coop = false;
  bool started = false;
  bool paused = false;
  bool side_missing = false;
};

// A match start the relay announced, for the main routine to take.
struct LobbyStart {
  std::uint32_t seed = 0;
  std::vector<std::uint8_t> sides;
  std::optional<std::uint64_t> mission;
};

struct OpenPing {
  std::uint64_t number = 0;
  double sent = 0.0;
};

struct LobbyClient {
  bool connected = false;
  std::deque<std::string> outbox;
  std::string display_name = "Guest";
  std::optional<OpenPing> open_ping;
  std::uint64_t ping_count = 0;
  double next_ping = 0.0;
  std::uint32_t ping_ms = 0;
  std::optional<LobbyRoom> current_room;
  std::optional<LobbyStart> pending_start;
  std::vector<RoomEntry> room_list;
  std::vector<LobbyChatLine> chat_lines;
  std::uint64_t chat_seen = 0;
  std::vector<TurnRecord> turn_queue;
  std::vector<ChecksumEntry> peer_sums;
  std::optional<std::string> room_code;
  std::optional<std::string> lobby_error;
  std::optional<std::string> relay_status;
  std::optional<CampaignDoc> room_doc;
  bool seated = false;
  std::uint8_t my_side = 0;
  std::uint32_t reconnects = 0;  // attempts to reach the relay again since the last success
};

// The fixed text of a refused join code (not a language key).
inline constexpr std::string_view JOIN_CODE_ERROR = "match code needs 6 characters";

// Queues a message, compact with sorted keys; only while connected.
void lobby_send(LobbyClient& client, const json::Value& message);

void lobby_send_next(LobbyClient& client, std::uint64_t mission, std::uint32_t seed,
                     const std::vector<std::pair<std::uint8_t, Carry>>& carry);
void lobby_send_create(LobbyClient& client, const std::vector<std::uint8_t>& sides, std::uint64_t map_w,
                       std::uint64_t map_h, std::uint8_t difficulty, std::optional<std::uint64_t> mission,
                       std::optional<json::Value> doc);
// The free match of the new-game settings: seats by match size; "surface" and
// "events" are added (both) when either is on.
void lobby_send_create_free(LobbyClient& client, std::uint64_t match_size, std::uint8_t difficulty, bool surface,
                            bool events);
// Trimmed, cut to 80 code points; an empty line sends nothing.
void lobby_send_chat(LobbyClient& client, std::string_view text, bool team_channel);
void lobby_send_leave(LobbyClient& client);
// Trimmed and upper-cased; anything but 6 bytes sets `lobby_error` instead.
void lobby_send_join(LobbyClient& client, std::string_view code);

// The run's seed and carry that a co-op campaign match takes along.
struct CoopCarry {
  std::uint32_t seed = 0;
  std::vector<std::pair<std::uint8_t, Carry>> carry;
};
// A co-op "create" carrying the whole campaign document (and, when given, the run's
// seed and carry beside it).
void coop_campaign_json(LobbyClient& client, const CampaignDoc& doc, std::uint64_t mission, std::uint8_t difficulty,
                        const std::optional<CoopCarry>& resume);

// Forgets the connection and the room; the outbox, name, lists of rooms and chat,
// received checksums and the last error stay.
void lobby_reset(LobbyClient& client);

std::vector<RoomEntry> clone_lobby_list(const std::vector<RoomEntry>& rooms);

// The seats of a free match of this size: [0,2] up to 80, [0,2,3] up to 96, else all four.
std::vector<std::uint8_t> match_sides(std::uint64_t match_size);

// The stored next mission of the document's co-op run, with the run's seed and carry,
// when it suits co-op (match_doc_missions: at least 72 by 72, a goal other than Rivals).
struct CoopPick {
  std::uint64_t mission = 0;
  CoopCarry run;
};
// Mission `index` is among the document's match missions (match_doc_missions).
bool is_match_doc_mission(const std::vector<MissionDoc>& missions, std::uint64_t index);

std::optional<CoopPick> pick_coop_editor_mission(const CampaignDoc& doc, const CoopProgressMap& stored);

// The relay's address for a player: the name only. The session token is handed to
// the transport apart, never put into an address that logs keep.
std::string relay_address(std::string_view player_name);

// Every 2 s while connected a "ping"; one unanswered for 5 s is dropped.
void lobby_keep_alive(LobbyClient& client, double now);

}  // namespace vt
