#pragma once
// What the frame loop does with the online features: the cloud client's poll and
// its results, the profile fetch after a login, the lobby's keep-alive, its chat and
// snapshot for the lobby page, and the relay's turns of a lockstep match. Without a
// transport nothing here ever reaches a server.
#include <optional>

#include "app/app_state.h"
#include "online/cloud_client.h"

namespace vt {

// Turns a cloud result into status texts, page messages and page changes.
void handle_cloud_result(AppState& app, const CloudResult& result);

// Once per frame, before the menu's input: polls the cloud client and handles the
// answer, then starts a due profile fetch.
void cloud_frame(AppState& app);

// Once per frame after the world update: keep-alive, the lockstep steps, the new
// chat lines for the HUD, and the lobby page's snapshot.
void lobby_frame(AppState& app);

// The relay-connect step: the address carries the player's name only (the session
// token would go to the transport apart). No transport: the lobby shows it is offline.
void relay_connect(AppState& app);

// Leaving a networked match: the world goes back to clock-driven play and the lobby
// client forgets the room.
void leave_network_match(AppState& app);

// Starts a co-op mission here beside an AI partner: of the document when one is
// given, else the built-in league mission; false when it cannot start.
bool start_coop_with_ai(AppState& app, const std::optional<CampaignDoc>& doc, std::uint64_t mission,
                        const std::optional<CoopCarry>& run);

}  // namespace vt
