#pragma once
// The lockstep fingerprint: every machine of a match steps the same world and
// compares this number every ten turns to notice when they drift apart.
#include <cstdint>

#include "game/world.h"

namespace vt {

struct LobbyClient;

// FNV-1a over whole 64-bit words of the state that the simulation decides: world
// scalars, tiles, units, side economies (by side), rivals and the side lists.
// Looks-only fields (names, animation, dig-mark owners) are left out.
std::uint64_t world_checksum(const Game& game);

// Sends the checksum of the current turn every ten turns of a lockstep match.
void send_world_checksum(Game& game, LobbyClient& lobby);

// Takes every received checksum; one for the current turn that differs from the
// local world marks the match diverged and tells the player.
void compare_world_checksums(Game& game, LobbyClient& lobby);

}  // namespace vt
