#pragma once
// The run-script verb "cheat" of the developer tool `simrun`: shortcuts that reach a
// mission's goals quickly, each acting through the game's own rule (the claim job's
// last step, a unit's death, a tower's fall, a blow on a heart, the freeing of a
// chained creature, the wave clock). Only run scripts reach them, never a player.
#include <expected>
#include <span>
#include <string>

#include "game/simrun.h"

namespace vt {

//   cheat claim Shard|Treasury|ManaSpring   claim every such tile a Worker could claim
//                                           (vaults held by the heroes or by nobody)
//   cheat kill-heroes                       every free hero dies
//   cheat raze-towers                       every knights' tower falls
//   cheat break-gate                        the order's gate breaks
//   cheat break-rivals                      blows on every rival's heart until it falls
//   cheat free                              every chained creature is freed
//   cheat wave                              the next hero wave comes now
std::expected<void, std::string> parse_cheat_verb(std::span<const std::string> words, ScriptLine& line);

}  // namespace vt
