#pragma once
// Everything the main routine keeps for the whole run: the painted textures and
// the renderer's cache, the HUD and pointer records, the world and its camera,
// the settings, and the timers of sound, music and autosave.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ambience_sounds.h"
#include "app/frame_sounds.h"
#include "app/match_records.h"
#include "app/pointer_state.h"
#include "campaign/progress.h"
#include "editor/mod.h"
#include "game/world.h"
#include "menu/menu_dispatch.h"
#include "menu/menu_state.h"
#include "online/cloud_client.h"
#include "online/lobby_client.h"
#include "menu/profile_tracker.h"
#include "render3d/cam.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"
#include "sound/babble.h"
#include "storage/settings.h"
#include "ui/hud_layout.h"

namespace vt {

struct AppState {
  // Resources made once at set-up.
  TextureSet textures;
  RenderCache render_cache;
  std::string graphics_backend = "OpenGL";  // named by the frame-rate read-out

  // Screen and interface.
  HudLayout hud;
  MenuState menu;  // its page is none while playing
  bool lang_pick = false;
  Cam camera;  // its eased view point is the view centre of sounds and music
  PointerState input;
  Settings settings_view;
  std::optional<std::string> status_text;
  double status_time = 0.0;
  std::optional<StoryText> pending_text;  // shown on the text page by the next frame
  std::optional<EditorState> editor;  // the campaign editor, while it is open
  bool public_list_pending = false;  // the published campaigns are asked for once the cloud is idle
  std::optional<std::string> pending_load_id;  // the own online campaign asked for

  // World and progress.
  Game game;
  std::uint32_t demo_seed = 1;
  Settings settings;
  CloudClient cloud;
  LobbyClient lobby;
  // The stored co-op progress as the lobby page read it when it opened (none while the
  // page is closed): read once there, not every frame.
  std::optional<CoopProgressMap> lobby_coop_progress;
  std::optional<DocRun> campaign_run;  // the document of a co-op document match
  std::optional<PlayedDoc> played_doc;  // a document played on this machine, a test play's among them
  bool continue_available = false;
  bool end_handled = false;
  bool online_match = false;
  bool test_play = false;  // a mission of the editor's campaign is test-played
  bool editor_test_single = false;  // the test covers one mission, not the whole campaign
  bool league_match = false;
  bool mission_match = false;
  bool campaign_match = false;
  bool profile_fetch = false;  // a login asks for the account's profile
  Profile profile;  // stored under "vt.profile"
  ProfileTracker profile_tracker;

  // Timing, sound and music.
  double time = 0.0;
  float fps_avg = 0.0f, ms_avg = 0.0f;
  std::array<float, 64> frame_ms{};
  std::size_t frame_ms_index = 0;
  float autosave_fast = 0.0f, autosave_slow = 0.0f;
  std::array<double, SOUND_IDS> sound_last_played = [] {
    std::array<double, SOUND_IDS> a{};
    a.fill(-1.0);
    return a;
  }();
  std::uint8_t music_category = 255;
  std::map<std::uint8_t, std::uint64_t> music_counters;
  BabbleQueue babble_queue;
  bool briefing_shown = false;  // the briefing page was open in the last frame
  AmbienceTimes ambience;
  bool touch_seen = false, mouse_moved = false;
  bool settings_changed = false;
  std::uint64_t frames = 0;
};

}  // namespace vt
