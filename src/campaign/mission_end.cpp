/*
 * Works out what a finished mission leaves behind: what is recorded, which carries go on and which
 * mission comes next. Whatever is not STATE_WON leaves the records untouched, and the document and
 * co-op paths then repeat the same index. On a win they ask for the next mission first, because
 * the branch it reports is part of what goes into the run.
 */
#include "campaign/mission_end.h"

#include "campaign/builtin_campaign.h"
#include "campaign/carry.h"
#include "game/world.h"

namespace vt {

bool builtin_mission_end(const Game& world, Progress& progress) {
  if (world.state != STATE_WON || !world.mission) return false;
  progress_mark_done(progress, world.mission->index, carry_over(world));
  return true;
}

std::optional<std::uint64_t> builtin_continue_position(std::uint64_t position, bool won) {
  if (!won) return position;
  if (position + 1 >= BUILTIN_MISSION_COUNT) return std::nullopt;
  return position + 1;
}

std::optional<Carry> builtin_start_carry(const Progress& progress, std::uint64_t position) {
  // Entry i holds what mission i left, so position 3 reads entry 2. The list may be shorter than
  // the position asks for, which also means no carry.
  if (position == 0 || position - 1 >= progress.carry.size()) return std::nullopt;
  return progress.carry[position - 1];
}

DocMissionEnd doc_mission_end(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world,
                              CampaignRun* run) {
  DocMissionEnd end{.finished = index, .won = world.state == STATE_WON, .resume = index};
  if (!end.won) return end;
  const DocNext next = next_doc_mission(missions, index, world);
  if (run) finish_run_mission(*run, index, missions.size(), next.branch);
  end.resume = next.next;
  return end;
}

std::uint32_t doc_start_seed(std::optional<CampaignRun>& run, std::uint64_t missions) {
  if (run) return run->run_seed;
  run = new_campaign_run(missions);
  return 1;
}

CoopMissionEnd coop_mission_end(const std::vector<MissionDoc>& missions, std::uint64_t index, const Game& world,
                                const SideCarries& start_carries, const std::optional<CampaignRun>& stored_run) {
  CoopMissionEnd end;
  if (world.state != STATE_WON) {
    end.next = index;
    end.carries = clone_carried_creatures(start_carries);
    return end;
  }
  const DocNext next = next_coop_mission(missions, index, world);
  end.next = next.next;
  end.carries = coop_carries(world);
  if (world.local_side == 0) {
    // Works on a copy, so the caller's stored run stays as it was until it saves the result.
    CampaignRun run = stored_run ? clone_campaign_progress(*stored_run) : new_campaign_run(missions.size());
    finish_run_mission(run, index, missions.size(), next.branch);
    // Set after finish_run_mission so that the co-op carries and next mission stand, whatever that
    // call left in these fields.
    run.carry = clone_carried_creatures(end.carries);
    run.next = end.next;
    end.stored = std::move(run);
  }
  return end;
}

}  // namespace vt
