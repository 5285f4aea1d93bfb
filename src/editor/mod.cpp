/*
 * Runs the campaign editor for one frame and turns the action its page returns into effects on the
 * application. The state is moved out of app.editor, takes in cloud errors and files, goes through
 * the page, and has the action carried out on it. It then moves back unless the action closed the
 * editor. Test play and closing hand on clones of the document, so the editor's own copy stays
 * separate. Messages for the author go through set_status_text, where a later one in the same
 * frame replaces an earlier one.
 */
#include "editor/mod.h"

#include <string>

#include "app/app_state.h"
#include "app/frame_loop.h"
#include "app/mission_start.h"
#include "base/utf8.h"
#include "campaign/campaign_run.h"
#include "campaign/campaign_texts.h"
#include "editor/map.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "online/query_encoding.h"
#include "platform/input.h"
#include "render3d/chunk_cache.h"
#include "storage/file_dialog.h"
#include "storage/store.h"
#include "ui/cursor.h"
#include "ui/ui_pass.h"

namespace vt {

namespace {

bool signed_in(const CloudClient& cloud) { return cloud.session && !cloud.session->token.empty(); }

// The dialog's file, then the dropped files: the last drop with bytes wins.
std::optional<std::vector<std::uint8_t>> take_file(const Input& in) {
  // The dialog's result is taken even when a drop then replaces it, so it does not wait for a
  // later frame. An empty dropped file is skipped and leaves the dialog's bytes standing.
  std::optional<std::vector<std::uint8_t>> bytes = take_file_dialog_result();
  for (const DroppedFile& f : in.dropped)
    if (!f.bytes.empty()) bytes = f.bytes;
  return bytes;
}

// The menu receives the document as it stands, saved or not.
void close_editor(AppState& app, const EditorState& state) {
  set_menu_campaign(app.menu, clone_campaign_doc(state.doc));
  replace_world(app, title_world(app.demo_seed));
  app.menu.page = page_of(PageKind::Main);
}

// Starts play at mission index `n`; `single` tells a test of one mission from a play of the
// campaign. A refusal returns before the flags below are set and shows only as a status. The
// editor stays open either way, since its state goes back into app.editor at the frame's end.
void start_test(AppState& app, EditorState& state, std::uint64_t n, bool single, double now) {
  const CampaignRun run = new_campaign_run(state.doc.missions.size());
  // The played document books the test's missions and draws its zones in the debug displays.
  if (auto refusal = start_played_mission(app, PlayedDoc{clone_campaign_doc(state.doc), run, n}, n))
    return set_status_text(state, std::move(*refusal), now);
  app.game.all_allied = false;
  // The seed comes from the same run the mission was started with, so both records agree.
  app.campaign_run = DocRun{clone_campaign_doc(state.doc), {}, n, run.run_seed};
  app.test_play = true;
  app.editor_test_single = single;
  app.menu.from_editor = true;
}

void save_file(EditorState& state, double now) {
  const std::string name = campaign_file_name(state.doc.name);
  // A failed write is said so: a campaign the author believes saved would be lost.
  if (const auto written = write_save_file(name, write_campaign(state.doc)); !written)
    set_status_text(state, tr_args("campaign.save_failed", {written.error()}), now);
  else
    set_status_text(state, tr_args("campaign.saved", {save_file_path(name)}), now);
}

// A known online id addresses that campaign, otherwise the path asks for a new one: with id "a1"
// and name "Test" it is "campaigns/a1?name=Test", without an id "campaigns?name=Test".
void save_online(EditorState& state, CloudClient& cloud, double now) {
  if (!signed_in(cloud)) return set_status_text(state, tr("ed.no_server"), now);
  const std::string name = url_encode(state.doc.name);
  const std::string path = state.online_id ? "campaigns/" + url_encode(*state.online_id) + "?name=" + name
                                           : "campaigns?name=" + name;
  // The body is formed for the request; this build has no transport to send it.
  (void)write_campaign_compact(state.doc);
  if (!cloud_start(cloud, CloudRequest::UploadCampaign, path)) set_status_text(state, tr("ed.busy"), now);
}

}  // namespace

// Only Close returns true, which tells editor_frame to let the state go.
bool carry_out_editor_action(AppState& app, EditorState& state, const EditorAction& action, double now) {
  CloudClient& cloud = app.cloud;
  if (std::holds_alternative<editor_action::Close>(action)) {
    close_editor(app, state);
    return true;
  } else if (const auto* test = std::get_if<editor_action::TestMission>(&action)) {
    start_test(app, state, test->mission, true, now);
  } else if (std::holds_alternative<editor_action::PlayCampaign>(action)) {
    start_test(app, state, 0, false, now);
  } else if (std::holds_alternative<editor_action::SaveFile>(action)) {
    save_file(state, now);
  } else if (std::holds_alternative<editor_action::OpenFile>(action)) {
    // This frame's arrivals were already taken, so a picked file is loaded by a later frame's
    // editor_take_arrivals.
    start_file_dialog();
  } else if (std::holds_alternative<editor_action::SaveOnline>(action)) {
    save_online(state, cloud, now);
  } else if (std::holds_alternative<editor_action::ListOwn>(action)) {
    if (!signed_in(cloud)) return false;
    cloud_start(cloud, CloudRequest::ListCampaigns, "campaigns");
    // The published list has to wait for the client to be idle, so only a flag is set here;
    // editor_take_arrivals sends the request.
    app.public_list_pending = true;
  } else if (const auto* own = std::get_if<editor_action::LoadOwn>(&action)) {
    // The id is noted only when the request starts, so a refused start leaves the earlier pending
    // id alone.
    if (cloud_start(cloud, CloudRequest::LoadCampaign, "campaigns/" + url_encode(own->id))) app.pending_load_id = own->id;
  } else if (const auto* pub = std::get_if<editor_action::LoadPublic>(&action)) {
    // Author and id are encoded separately, which keeps the slash between them a separator. A
    // started public load clears any id left by a load of an own campaign.
    if (cloud_start(cloud, CloudRequest::LoadPublicCampaign,
                    "public/campaigns/" + url_encode(pub->author) + "/" + url_encode(pub->id)))
      app.pending_load_id.reset();
  } else if (const auto* publish = std::get_if<editor_action::SetPublished>(&action)) {
    if (!state.online_id) {
      set_status_text(state, tr("ed.save_first"), now);
      return false;
    }
    (void)publish;  // the body {"published": flag} has no transport to go by
    cloud_start(cloud, CloudRequest::PublishCampaign, "campaigns/" + url_encode(*state.online_id) + "/publish");
  }
  return false;
}

std::uint8_t editor_page_value(const EditorPage& page) {
  // The slot's enum value is the page number, so a Trigger script gives 4; reordering ScriptSlot
  // would change the numbers.
  if (const auto* script = std::get_if<editor_page::Script>(&page)) return static_cast<std::uint8_t>(script->slot);
  if (std::holds_alternative<editor_page::Campaign>(page)) return 5;
  if (std::holds_alternative<editor_page::Mission>(page)) return 6;
  return 7;
}

EditorState new_editor_state(const CampaignDoc& doc, std::string_view language) {
  EditorState state;
  state.doc = clone_campaign_doc(doc);
  // Keeps the rule that the edited document has at least one mission.
  if (state.doc.missions.empty()) add_mission(state.doc);
  if (state.doc.language.empty()) state.doc.language = std::string(language);
  return state;
}

// The time restarts with every message, so a repeated one gets its full display time again.
void set_status_text(EditorState& state, std::string text, double now) {
  state.status = std::move(text);
  state.status_time = now;
}

void load_editor_document(EditorState& state, std::string_view text, double now) {
  // Read into a local first: text that fails to read leaves the document, page and online id
  // untouched.
  std::expected<CampaignDoc, std::string> doc = read_campaign(text);
  if (!doc) return set_status_text(state, doc.error(), now);
  if (doc->missions.empty()) add_mission(*doc);
  state.doc = std::move(*doc);
  // Without this the next online save would go to the id of the campaign just replaced.
  state.online_id.reset();
  state.page = editor_page::Campaign{};
  state.map.reset();
  state.chooser_open = false;
  set_status_text(state, tr("ed.loaded"), now);
}

void editor_take_arrivals(AppState& app, EditorState& state, const Input& in, double now) {
  if (const CloudResult result = cloud_poll(app.cloud); result.kind == CloudResultKind::Error)
    set_status_text(state, tr(result.text), now);
  // Sent in the first frame with no request pending; the flag is then cleared, so it goes out once
  // per ListOwn.
  if (app.public_list_pending && !app.cloud.pending) {
    cloud_start(app.cloud, CloudRequest::ListPublicCampaigns, "public/campaigns");
    app.public_list_pending = false;
  }
  // The client keeps no campaign lists, save answers or downloads without a
  // transport: the chooser's lists stay empty and nothing arrives to be taken.
  state.own_campaigns.clear();
  state.public_campaigns.clear();

  if (const auto error = take_file_dialog_error()) set_status_text(state, tr_args("save.err_read", {*error}), now);
  if (const auto bytes = take_file(in)) load_editor_document(state, utf8_lossy({reinterpret_cast<const char*>(bytes->data()), bytes->size()}), now);
  // A load just above has already switched to the campaign page and dropped the map, so this
  // reaches only a map still being painted.
  if (std::holds_alternative<editor_page::Map>(state.page) && state.map) apply_map_size(state.map->game.map);
}

// A status set at 10.0 shows while `now` is below 14.0; the first call from then on removes it.
bool status_shown(EditorState& state, double now) {
  if (state.status && now - state.status_time < STATUS_SECONDS) return true;
  state.status.reset();
  return false;
}

void editor_frame(AppState& app, const Input& in, float dt, double now) {
  if (!app.editor) return;
  EditorState state = std::move(*app.editor);
  // A moved-from optional still holds a value, so it is emptied explicitly.
  app.editor.reset();
  editor_take_arrivals(app, state, in, now);

  const UiFont font{&app.textures.glyphs, app.textures.font};
  const EditorAction action = editor_ui(state, in, font, app.render_cache, app.textures, dt, now);
  // The cursor comes after the page so that it lies on top of it.
  begin_ui_pass();
  draw_cursor(app.hud, app.textures, app.game, now, true);

  if (!carry_out_editor_action(app, state, action, now)) app.editor = std::move(state);
}

}  // namespace vt
