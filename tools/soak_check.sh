#!/bin/sh
# The rules the soak holds a free game to, read from simrun's report
# (--report-every 600: an "at T s" line, then one side line per master,
# "side S: tiles T rooms R creatures C workers W gold G mana M"; the lines that close
# the report repeat the last block after other lines and are not read).
#   soak_check.sh FILE SIZE   every rule, for a map of SIZE tiles a side: one FAILED
#                             line for each rule broken (its first case); exit 1 if any
#   soak_check.sh workers FILE  the Workers rule alone: "side S at T s" of its first
#                             case, exit 1; the league's partner is held to it
# A side at 0 tiles has fallen and is no longer asked anything.

# The ten-minute reports from 10 to 30 minutes, on maps of 160 tiles or more (on
# smaller maps the four masters meet within ten minutes: one that loses a fight or
# has mined out the ore it can reach owns less, not more). Each compares a master
# with the report ten minutes before (a report comes at the first step past its
# time, a second or two late after half an hour; a report between them, as
# --report-every 300 gives, is passed over):
# - grew: every master that is not being overrun (it lost a twentieth of its ground
#   or more) and has fewer than 40 creatures owns at least 20 more tiles, or at
#   least 20 more room tiles, than ten minutes before;
# - stood still: every master that is not being overrun owns more ground or more
#   creatures than before (one losing a war on a smaller map owns less of both);
# - hoarded: no master holds more than 10,000 gold at two reports in a row without
#   having grown (20 tiles or 20 room tiles) between them: gold that lies unspent
#   while the dungeon stands still is rooms and digging its master did not order.
soak_growth() {  # soak_growth FILE SIZE
  awk -v size="$2" '
    /^at [0-9.]+ s$/ { t = $2 + 0; m = int(t / 600 + 0.5); mark = t - 600 * m < 60 && 600 * m - t < 60; next }
    !/^side [0-9]+: tiles/ { mark = 0; next }
    mark && m <= 3 {
      s = $2; sub(/:/, "", s); tiles = $4 + 0; rooms = $6 + 0; creatures = $8 + 0; gold = $12 + 0
      if (size >= 160 && (s in was_tiles) && tiles > 0) {
        overrun = 20 * (was_tiles[s] - tiles) >= was_tiles[s]
        grew = tiles >= was_tiles[s] + 20 || rooms >= was_rooms[s] + 20
        at = "side " s " at " t " s: tiles " was_tiles[s] " -> " tiles ", room tiles " was_rooms[s] " -> " rooms \
             ", creatures " was_creatures[s] " -> " creatures ", gold " was_gold[s] " -> " gold
        if (!grew && !overrun && creatures < 40 && slow == "") slow = at
        if (!overrun && !(tiles > was_tiles[s] || creatures > was_creatures[s]) && still == "") still = at
        if (!grew && gold > 10000 && was_gold[s] > 10000 && hoard == "") hoard = at
      }
      was_tiles[s] = tiles; was_rooms[s] = rooms; was_creatures[s] = creatures; was_gold[s] = gold
    }
    END {
      if (slow != "") print "FAILED: a master grew by fewer than 20 tiles and 20 room tiles in ten minutes: " slow
      if (still != "") print "FAILED: a master stopped growing: " still
      if (hoard != "") print "FAILED: a master kept more than 10,000 gold unspent without growing: " hoard
      exit slow != "" || still != "" || hoard != ""
    }' "$1"
}

# The first side still standing that had no Worker at two reports in a row. A
# master summons Workers whenever it has the mana, so one that stays without them
# has lost its way; unless it is being overrun: it lost a twentieth of its ground or
# more since the report before, as foes stand in its dungeon and take each Worker it
# summons.
soak_workers() {  # soak_workers FILE
  awk '
    /^at [0-9.]+ s$/ { t = $2 + 0; next }
    !/^side [0-9]+: tiles/ { t = -1; next }
    t >= 0 {
      s = $2; sub(/:/, "", s); tiles = $4 + 0; workers = $10 + 0
      overrun = s in was_tiles && 20 * (was_tiles[s] - tiles) >= was_tiles[s]
      none = tiles > 0 && workers == 0 && !overrun
      if (none && was_none[s] && !bad) { print "side " s " at " t " s"; bad = 1 }
      was_none[s] = none; was_tiles[s] = tiles
    }
    END { exit bad }' "$1"
}

# The first side still standing that had no creature and the same gold at two
# reports in a row from ten minutes on: a master without income and without
# creatures has stopped playing, on any map size.
soak_income() {  # soak_income FILE
  awk '
    /^at [0-9.]+ s$/ { t = $2 + 0; next }
    !/^side [0-9]+: tiles/ { t = -1; next }
    t >= 590 {
      s = $2; sub(/:/, "", s); tiles = $4 + 0; creatures = $8 + 0; gold = $12
      idle = tiles > 0 && creatures == 0
      if (idle && was_idle[s] && gold == was_gold[s] && !bad) { print "side " s " at " t " s"; bad = 1 }
      was_idle[s] = idle; was_gold[s] = gold
    }
    END { exit bad }' "$1"
}

if [ "$1" = workers ] && [ $# -eq 2 ]; then
  soak_workers "$2"
  exit
fi
if [ $# -ne 2 ] || [ ! -r "$1" ]; then
  echo "usage: soak_check.sh REPORT SIZE | soak_check.sh workers REPORT" >&2
  exit 2
fi
bad=0
soak_growth "$1" "$2" || bad=1
if ! why=$(soak_workers "$1"); then echo "FAILED: a master stayed without Workers: $why"; bad=1; fi
if ! why=$(soak_income "$1"); then echo "FAILED: a master had no income and no creatures: $why"; bad=1; fi
exit $bad
