#pragma once
// The campaign editor's record and its frame. While the editor is open the main
// routine runs `editor_frame` in place of the whole game frame: it takes what
// arrived since the last frame (cloud answers, a picked or dropped file), lets the
// page named by `page` draw and handle its input (editor_ui, editor/map.h), and
// carries out the one action the page asked for: close, test play, save to a
// file, open the file dialog, or an online request (answered "cloud.err_net" on
// this build, which has no transport).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "campaign/campaign_doc.h"
#include "editor/blocks_ui_state.h"
#include "editor/map_edit.h"
#include "editor/widgets.h"

namespace vt {

struct AppState;
struct Input;

// The page shown, with its payload. `editor_page_value` gives the number the pages
// store and compare: 0..4 a script slot, 5 the campaign, 6 a mission, 7 a map.
enum class ScriptSlot : std::uint8_t { Start, Victory, Defeat, Tick, Trigger };
// The four special scripts of a mission, in slot order: title key, list and slot.
struct SpecialScript {
  std::string_view label_key;
  BlockList MissionScripts::*list;
  ScriptSlot slot;
};
inline constexpr std::array<SpecialScript, 4> SPECIAL_SCRIPTS = {{
    {"ed.script_start", &MissionScripts::start, ScriptSlot::Start},
    {"ed.script_victory", &MissionScripts::victory, ScriptSlot::Victory},
    {"ed.script_defeat", &MissionScripts::defeat, ScriptSlot::Defeat},
    {"ed.script_tick", &MissionScripts::tick, ScriptSlot::Tick},
}};
static_assert([] {
  for (std::size_t i = 0; i < SPECIAL_SCRIPTS.size(); ++i)
    if (static_cast<std::size_t>(SPECIAL_SCRIPTS[i].slot) != i) return false;
  return true;
}());
// The special script of `slot`, which must not be Trigger.
constexpr const SpecialScript& special_script(ScriptSlot slot) {
  return SPECIAL_SCRIPTS.at(static_cast<std::size_t>(slot));
}

namespace editor_page {
struct Script {
  ScriptSlot slot = ScriptSlot::Start;
  std::uint64_t trigger = 0;
  std::uint64_t mission = 0;
};
struct Campaign {};
struct Mission {
  std::uint64_t mission = 0;
};
struct Map {
  std::uint64_t mission = 0;
};
}  // namespace editor_page
using EditorPage = std::variant<editor_page::Script, editor_page::Campaign, editor_page::Mission, editor_page::Map>;
std::uint8_t editor_page_value(const EditorPage& page);

// What a page asks the editor frame to do once the frame is drawn.
namespace editor_action {
struct None {};
struct Close {};
struct TestMission {
  std::uint64_t mission = 0;
};
struct PlayCampaign {};
struct SaveFile {};
struct OpenFile {};
struct SaveOnline {};
struct ListOwn {};
struct LoadOwn {
  std::string id;
};
struct LoadPublic {
  std::string author, id;
};
struct SetPublished {
  bool published = false;
};
}  // namespace editor_action
using EditorAction =
    std::variant<editor_action::None, editor_action::Close, editor_action::TestMission, editor_action::PlayCampaign,
                 editor_action::SaveFile, editor_action::OpenFile, editor_action::SaveOnline, editor_action::ListOwn,
                 editor_action::LoadOwn, editor_action::LoadPublic, editor_action::SetPublished>;

struct OwnCampaign {
  std::string id, name;
};
struct PublicCampaign {
  std::string author, id, name;
};

// The card held on the campaign page: the grab point relative to the card, and
// whether it has moved yet (a press released without moving opens the mission).
struct CardDrag {
  std::uint64_t mission = 0;
  UiPoint grab;
  bool moving = false;
};
// The link dragged from a card's dot: its `next` (no branch) or branch j, where j
// may equal the number of branches (the ring that makes a new branch).
struct LinkDrag {
  std::uint64_t mission = 0;
  std::optional<std::uint64_t> branch;
};

struct EditorState {
  UiState ui;
  bool delete_armed = false;
  std::uint64_t delete_tag = 0;
  std::optional<MapEdit> map;
  std::pair<float, float> graph_pan{0.0f, 0.0f};
  std::optional<CardDrag> card_drag;
  std::optional<LinkDrag> link_drag;
  std::optional<UiPoint> pan_drag;  // the pointer of the last frame while the view is panned
  EditorPage page = editor_page::Campaign{};
  CampaignDoc doc;  // never without a mission
  std::vector<OwnCampaign> own_campaigns;
  std::vector<PublicCampaign> public_campaigns;
  std::optional<std::string> online_id;
  std::optional<std::string> status;
  double status_time = 0.0;
  std::uint64_t mission_tab = 0;  // 0 General, 1 Goals, 2 Map, 3 and up Scripts
  std::uint64_t template_index = 0;
  float script_scroll = 0.0f;
  bool published = false;
  bool chooser_open = false;
  BlockEditorState blocks;  // shared by every script of every mission while the editor is open
};

// Seconds a status message stays on screen.
inline constexpr double STATUS_SECONDS = 4.0;

// A fresh editor on a copy of `doc`: a mission added when it has none, the language
// code filled in when it is empty.
EditorState new_editor_state(const CampaignDoc& doc, std::string_view language);

void set_status_text(EditorState& state, std::string text, double now);

// A read campaign text becomes the edited document (a mission added when it has
// none) and the campaign page shows; a text that does not read only sets the status.
void load_editor_document(EditorState& state, std::string_view text, double now);

// One editor frame, in place of the game frame. `now` is the frame clock in seconds.
void editor_frame(AppState& app, const Input& in, float dt, double now);

// The frame's parts before and after the page: what arrived since the last frame
// (the cloud's answer, the published list waiting for an idle client, a picked or
// dropped file, the map size of the map being painted); and the page's action
// carried out, true when it closed the editor.
void editor_take_arrivals(AppState& app, EditorState& state, const Input& in, double now);
bool carry_out_editor_action(AppState& app, EditorState& state, const EditorAction& action, double now);
// Whether the status is still shown; a status past its seconds is dropped.
bool status_shown(EditorState& state, double now);

}  // namespace vt
