// The extra verbs of run scripts, one row each, in the order `simrun` lists them.
// A verb's parser lives beside the rules it drives; this table only names it.
#include <vector>

#include "economy/bridges.h"
#include "economy/orders.h"
#include "economy/spells.h"
#include "economy/traps.h"
#include "game/combat.h"
#include "game/creatures.h"
#include "game/hand.h"
#include "game/hand_spells.h"
#include "game/siege.h"
#include "game/sim_cheats.h"
#include "game/simrun.h"

namespace vt {

// The span points into a table that lives until the program ends, so callers may keep it, along
// with the names and usage texts. `parse_line` takes the first row whose name matches, and only
// after its own actions such as dig, room or tower: a row that repeats one of those names, or an
// earlier row's, would never be reached from a script.
std::span<const SimVerb> sim_verbs() {
  // Built once, on the first call. Several rows may share a parser, because it is handed the whole
  // line: for "5 slap 12" `parse_hand_verb` sees "slap" in words[1] and can tell it from "pickup"
  // or "drop". A new verb for a shared parser therefore needs both a row here and a case there.
  // The parser's error text needs no verb name, since `parse_line` puts it in front.
  static const std::vector<SimVerb> verbs = {
      {"flag", "flag X Y                 plants the rally flag there, or removes it", parse_flag_verb},
      {"hero", "hero KIND X Y [LEVEL]      a hero stands there (side 1)", parse_hero_verb},
      {"pickup", "pickup ID                  the hand takes a unit", parse_hand_verb},
      {"drop", "drop X Y                   the hand drops its last unit", parse_hand_verb},
      {"slap", "slap ID                    slap a unit", parse_hand_verb},
      {"cast", "cast SPELL X Y             cast Eye, CaveIn, ... Freeze", parse_cast_verb},
      {"lightning", "lightning X Y              a bolt from the hand", parse_hand_spell_verb},
      {"heal", "heal X Y                   heal units around the point", parse_hand_spell_verb},
      {"summon", "summon X Y                 summon a Worker", parse_hand_spell_verb},
      {"talent", "talent BRANCH              learn Builder, Warlord, Warlock or Merchant", parse_hand_verb},
      {"sendgold", "sendgold SIDE N            send gold to an ally", parse_hand_verb},
      {"arrive", "arrive KIND X Y           a creature of the local side arrives unsettled on tile (X, Y)",
       parse_arrive_verb},
      {"trap", "trap KIND X Y              order a trap or door, or lock an armed door", parse_trap_verb},
      {"attack", "attack X Y [ID]            send fighters at a unit or tower, or set an attack mark",
       parse_order_verb},
      {"guard", "guard X Y                  set a guard mark", parse_order_verb},
      {"unmark", "unmark X Y                 remove the mark there", parse_order_verb},
      {"cancel", "cancel                     end every guard order", parse_order_verb},
      {"bridge", "bridge X0 Y0 X1 Y1         build bridges over water and lava in the rectangle", parse_bridge_verb},
      {"cheat", "cheat NAME [KIND]          simrun's shortcuts: claim Shard|Treasury|ManaSpring, kill-heroes,\n"
                "                                    raze-towers, break-gate, break-rivals, free, wave",
       parse_cheat_verb},
  };
  return verbs;
}

}  // namespace vt
