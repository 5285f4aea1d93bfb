/*
 * Compares whether the briefing page is open now with the answer kept from the last frame. The
 * story is queued only on the frame the page opens, and the queue is emptied on the frame it
 * closes.
 */
#include "app/briefing_voice.h"

#include "campaign/builtin_campaign.h"
#include "menu/briefing_page.h"

namespace vt {

namespace {
constexpr std::uint64_t BRIEFING_BLIPS = 12;
}

void briefing_voice(AppState& app) {
  const bool shown = app.menu.page && app.menu.page->kind == PageKind::Briefing;
  if (shown && !app.briefing_shown && app.settings.voice) {
    const std::vector<MissionSpec> missions = builtin_missions();
    if (app.menu.page->index < missions.size())
      queue_babble(app.babble_queue, briefing_story(missions[app.menu.page->index]), app.time, BRIEFING_BLIPS);
  }
  if (!shown && app.briefing_shown) app.babble_queue.blips.clear();
  app.briefing_shown = shown;
}

}  // namespace vt
