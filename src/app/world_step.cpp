#include "app/world_step.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/save_files.h"
#include "game/step.h"
#include "savegame/save_doc.h"
#include "storage/store.h"

namespace vt {

AutosaveDue advance_autosave(float& fast, float& slow, float dt) {
  AutosaveDue due;
  fast += dt;
  slow += dt;
  if (fast >= AUTOSAVE_FAST_SECONDS) {
    fast = 0.0f;
    due.fast = true;
  }
  if (slow >= AUTOSAVE_SLOW_SECONDS) {
    slow = 0.0f;
    due.slow = true;
  }
  return due;
}

void step_world(AppState& app, float dt, bool covered) {
  Game& game = app.game;
  const float speed = std::max(app.settings.game_speed, 1.0f);
  if (game.demo && covered) {
    // The title battle plays on behind the menus, slowly turning; only its plain
    // sounds are heard.
    update_game(game, dt);
    app.camera.yaw += 0.03f * dt;
    std::erase_if(game.sounds, [](const SoundEvent& e) { return e.kind != 0; });
    return;
  }
  if (game.lockstep != LOCKSTEP_LOCAL) {
    // The relay's turns drive this world (applied with the online glue); the
    // clock leaves it alone.
    update_game(game, dt * speed);
    return;
  }
  if (covered) return;  // the menus pause a local game
  update_game(game, dt * speed);
  // A test play never takes the autosave: Continue brings back the player's own game.
  if (game.state != STATE_PLAYING || app.online_match || game.demo || app.test_play) return;
  const AutosaveDue due = advance_autosave(app.autosave_fast, app.autosave_slow, dt);
  if (due.fast || due.slow) store_set("vt.autosave", app_save_text(app));
  if (due.slow) app.continue_available = true;
}

}  // namespace vt
