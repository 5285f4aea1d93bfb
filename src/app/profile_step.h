#pragma once
// The profile in the frame loop: read at start-up, fed by the tracker after the
// world update (with the message and sound of every new achievement), stored on its
// cadence, and copied for the achievements page while that page shows.
#include "app/app_state.h"

namespace vt {

// Reads "vt.profile". A text its reader refuses is first set aside (app/progress_store.h),
// because the empty profile used instead replaces it at the next store.
void load_stored_profile(AppState& app);

void profile_frame(AppState& app, float dt);

// Takes in a profile the cloud client fetched after a login: merged into the local
// one when it reads, dropped (with a line on standard error) when it does not.
void take_fetched_profile(AppState& app);

}  // namespace vt
