/*
 * Builds the messages for the match relay and keeps the client's connection state. Each sender
 * shapes a JSON object and passes it to lobby_send, which appends its text to `outbox` only while
 * connected. Creating or joining a room first clears what the last room left behind. Variants of
 * "create" queue the common message and then amend its text with extra keys. lobby_keep_alive is
 * meant to be called repeatedly with a running time in seconds, and lobby_reset returns the
 * connection fields to their idle values.
 */
#include "online/lobby_client.h"

#include <algorithm>
#include <utility>

#include "base/utf8.h"
#include "base/utf8_case.h"
#include "campaign/doc_mission.h"
#include "json/reader.h"
#include "online/command_json.h"
#include "online/query_encoding.h"

namespace vt {

namespace {

using json::Value;
using Obj = json::Value::Object;

inline constexpr std::size_t CHAT_MAX_CHARS = 80;
inline constexpr std::size_t JOIN_CODE_BYTES = 6;
inline constexpr double PING_EVERY = 2.0, PING_TIMEOUT = 5.0;

Value sides_value(const std::vector<std::uint8_t>& sides) {
  Value::Array a;
  for (const std::uint8_t s : sides) a.emplace_back(std::uint64_t{s});
  return a;
}

// Adds top-level keys to the message queued last; one that cannot be read back
// stays as it was.
void amend_last(LobbyClient& client, std::initializer_list<std::pair<std::string_view, Value>> members) {
  if (client.outbox.empty()) return;
  // The outbox holds finished text, so adding a key means parsing that text again. It is replaced
  // only after the whole new value has been built.
  json::Reader r(client.outbox.back(), json::Input::Bytes);
  Value v;
  if (!read_json(r, v) || !r.finish() || !v.as_object()) return;
  // A key that is already there is overwritten, not doubled.
  for (const auto& [key, value] : members) (*v.as_object())[key] = value;
  client.outbox.back() = json_text(v);
}

// Called only once a create or join is really going out, so a refused attempt does not wipe the
// chat or the error on show.
void clear_for_new_room(LobbyClient& client) {
  client.lobby_error.reset();
  client.relay_status.reset();
  client.chat_lines.clear();
  client.chat_seen = 0;
}

}  // namespace

void lobby_send(LobbyClient& client, const json::Value& message) {
  if (client.connected) client.outbox.push_back(json_text(message));
}

void lobby_send_next(LobbyClient& client, std::uint64_t mission, std::uint32_t seed,
                     const std::vector<std::pair<std::uint8_t, Carry>>& carry) {
  // lobby_send would refuse as well; leaving here spares building the carry value.
  if (!client.connected) return;
  lobby_send(client, Obj{{"carry", carry_to_value(carry)},
                         {"mission", mission},
                         {"seed", std::uint64_t{seed}},
                         {"t", "next"}});
}

void lobby_send_create(LobbyClient& client, const std::vector<std::uint8_t>& sides, std::uint64_t map_w,
                       std::uint64_t map_h, std::uint8_t difficulty, std::optional<std::uint64_t> mission,
                       std::optional<json::Value> doc) {
  if (!client.connected) return;
  clear_for_new_room(client);
  Obj message{{"difficulty", std::uint64_t{difficulty}},
              {"map_h", map_h},
              {"map_w", map_w},
              {"mission", mission ? Value(*mission) : Value(nullptr)},
              {"sides", sides_value(sides)},
              {"t", "create"}};
  if (doc) message["doc"] = std::move(*doc);
  lobby_send(client, message);
}

// The limits are inclusive: 80 gives two seats, 81 gives three and 97 gives four. Side 1 is never
// handed out.
std::vector<std::uint8_t> match_sides(std::uint64_t match_size) {
  if (match_size <= 80) return {0, 2};
  if (match_size <= 96) return {0, 2, 3};
  return {0, 2, 3, 4};
}

void lobby_send_create_free(LobbyClient& client, std::uint64_t match_size, std::uint8_t difficulty, bool surface,
                            bool events) {
  if (!client.connected) return;
  // The queue length shows whether the create was really appended. Without this check amend_last
  // could change an older message that happens to be last.
  const std::size_t queued = client.outbox.size();
  lobby_send_create(client, match_sides(match_size), match_size, match_size, difficulty, std::nullopt, std::nullopt);
  if (client.outbox.size() > queued && (surface || events))
    amend_last(client, {{"events", Value(events)}, {"surface", Value(surface)}});
}

void lobby_send_chat(LobbyClient& client, std::string_view text, bool team_channel) {
  if (!client.connected) return;
  // Trimming comes before the cut, so leading spaces do not use up the 80 characters, and a line
  // of nothing but spaces ends up empty and is not sent.
  const std::string_view line = utf8_prefix(utf8_trim_space(text), CHAT_MAX_CHARS);
  if (line.empty()) return;
  lobby_send(client, Obj{{"channel", team_channel ? "team" : "all"}, {"t", "chat"}, {"text", std::string(line)}});
}

void lobby_send_leave(LobbyClient& client) { lobby_send(client, Obj{{"t", "leave"}}); }

void lobby_send_join(LobbyClient& client, std::string_view code) {
  if (!client.connected) return;
  // Codes are ASCII letters and digits; other bytes stay as typed and fail the length.
  std::string upper(utf8_trim_space(code));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Counts bytes after trimming: " ab12cd " passes as "AB12CD", while a letter outside ASCII
  // counts for two or more.
  if (upper.size() != JOIN_CODE_BYTES) {
    client.lobby_error = std::string(JOIN_CODE_ERROR);
    return;
  }
  clear_for_new_room(client);
  lobby_send(client, Obj{{"code", std::move(upper)}, {"t", "join"}});
}

void coop_campaign_json(LobbyClient& client, const CampaignDoc& doc, std::uint64_t mission, std::uint8_t difficulty,
                        const std::optional<CoopCarry>& resume) {
  // Guards the index into `missions` below; a mission number past the end queues nothing.
  if (mission >= doc.missions.size()) return;
  Value doc_value = Obj{{"author", doc.author},
                        {"format", doc.format},
                        {"language", doc.language},
                        {"missions", mission_doc_to_value(doc.missions)},
                        {"name", doc.name},
                        {"version", std::uint64_t{doc.version}}};
  const MissionDoc& m = doc.missions[mission];
  const std::size_t queued = client.outbox.size();
  // All four seats are offered whatever the map size, unlike a free match, and the map size comes
  // from the chosen mission.
  lobby_send_create(client, {0, 2, 3, 4}, m.size.first, m.size.second, difficulty, mission, std::move(doc_value));
  if (client.outbox.size() > queued && resume)
    amend_last(client, {{"carry", carry_to_value(resume->carry)}, {"seed", std::uint64_t{resume->seed}}});
}

// `ping_count` is not reset, so ping numbers go on rising across connections. With `next_ping` at
// zero, the first keep-alive after connecting again sends a ping without waiting.
void lobby_reset(LobbyClient& client) {
  client.connected = false;
  client.open_ping.reset();
  client.current_room.reset();
  client.pending_start.reset();
  client.room_code.reset();
  client.room_doc.reset();
  client.next_ping = 0.0;
  client.ping_ms = 0;
  client.seated = false;
  client.turn_queue.clear();
  client.relay_status = "offline";
}

std::vector<RoomEntry> clone_lobby_list(const std::vector<RoomEntry>& rooms) { return rooms; }

// The index counts in the document's full mission list, not within the list of suitable ones.
bool is_match_doc_mission(const std::vector<MissionDoc>& missions, std::uint64_t index) {
  const std::vector<std::uint64_t> suits = match_doc_missions(missions);
  return std::ranges::find(suits, index) != suits.end();
}

// Progress is looked up by the document's name, so a renamed campaign finds no run. The stored
// mission is tested against the document as it is now, since an edit may have removed it or made
// it unsuitable.
std::optional<CoopPick> pick_coop_editor_mission(const CampaignDoc& doc, const CoopProgressMap& stored) {
  const auto it = stored.find(doc.name);
  if (it == stored.end() || !it->second.next) return std::nullopt;
  const std::uint64_t next = *it->second.next;
  if (!is_match_doc_mission(doc.missions, next)) return std::nullopt;
  return CoopPick{next, CoopCarry{it->second.run_seed, it->second.carry}};
}

std::string relay_address(std::string_view player_name) {
  return "/api/netplay/ws?name=" + percent_encode(player_name);
}

void lobby_keep_alive(LobbyClient& client, double now) {
  if (!client.connected) return;
  if (client.open_ping && now - client.open_ping->sent > PING_TIMEOUT) {
    client.open_ping.reset();
    client.ping_ms = 0;
  }
  if (client.next_ping > now) return;
  ++client.ping_count;
  lobby_send(client, Obj{{"c", client.ping_count}, {"t", "ping"}});
  client.open_ping = OpenPing{client.ping_count, now};
  // Counted from now and not from the time the ping was due, so a long gap between calls leads to
  // one ping and not a burst.
  client.next_ping = now + PING_EVERY;
}

}  // namespace vt
