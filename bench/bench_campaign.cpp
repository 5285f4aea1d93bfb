// Campaign validation of a long document: 20,000 missions chained by their `next` keys,
// every fourth with a branch to the mission after (9 MB as the game writes it, every
// field written; about 1.3 MB by hand, where fields keep their defaults). Each key is
// looked up among all the others, so a check that searched the mission list would grow
// with the square of the missions. The goal is 0.1 s at most.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "campaign/campaign_doc.h"
#include "campaign/campaign_validate.h"

namespace {

std::vector<vt::MissionDoc> mission_chain(std::int64_t count) {
  std::vector<vt::MissionDoc> missions(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    vt::MissionDoc& m = missions[static_cast<std::size_t>(i)];
    m.key = "m" + std::to_string(i);
    m.title = "Mission " + std::to_string(i);
    m.goals = {"KillAll"};
    if (i + 1 < count) {
      m.next = "m" + std::to_string(i + 1);
      if (i % 4 == 0) {
        vt::BranchDoc b;
        b.id = "b";
        b.goal = "Loot(100)";
        b.next = *m.next;
        m.branches.push_back(std::move(b));
      }
    }
  }
  return missions;
}

void BM_ValidateMissionChain(benchmark::State& state) {
  const std::vector<vt::MissionDoc> missions = mission_chain(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(vt::validate_campaign(missions));
  state.counters["missions"] = static_cast<double>(missions.size());
  vt::CampaignDoc doc;
  doc.missions = missions;
  state.counters["doc_bytes"] = static_cast<double>(vt::write_campaign_compact(doc).size());
}
BENCHMARK(BM_ValidateMissionChain)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
