/*
 * Turns a Game into the text of a saved document, and such bytes back into a world ready for play.
 * Writing is one path, with the kind of game added at the end when there is one. Reading goes
 * through stages that must keep their order: parse the record, check format and version, validate
 * the world, move old side-4 units, ready the world, then fit the camera to its map. A failure in
 * the first three ends the read with a language key and, when asked for, the reason.
 */
#include "savegame/save_doc.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/sides.h"
#include "savegame/game_json.h"
#include "savegame/validate.h"
#include "savegame/values_json.h"

namespace vt {

namespace {

bool skip(json::Reader& r, void*) { return r.skip_value(); }

// Format and version only, the world skipped: for a document that does not read whole.
struct SaveHead {
  std::string format;
  std::uint32_t version = 0;
};
bool read_head(json::Reader& r, SaveHead& h) {
  // The fields stand in the order of the array form, so the skipped ones must stay listed in their
  // places. The skip function ignores its target, which is why that is null.
  const json::Field fields[] = {json::required("format", h.format), json::required("version", h.version),
                                {"game", nullptr, &skip, 0}, {"camera", nullptr, &skip, 0},
                                {"kind", nullptr, &skip, 0}};
  return json::read_record(r, "SaveIn", fields);
}

bool read_save_in(json::Reader& r, SaveIn& s) {
  const json::Field fields[] = {json::required("format", s.format), json::required("version", s.version),
                                json::required<read_game_bytes>("game", s.game),
                                json::required<read_camera>("camera", s.camera),  // absent from an object: none
                                json::defaulted<read_save_kind>("kind", s.kind)};
  return json::read_record(r, "SaveIn", fields);
}

bool read_cam(json::Reader& r, SaveCam& c) {
  c = SaveCam{};
  return json::read_record(r, "Cam", {json::required("tx", c.tx), json::required("tz", c.tz),
                                      json::required("yaw", c.yaw), json::required("pitch", c.pitch),
                                      json::required("zoom", c.zoom)});
}

SaveCam camera_over_core(const Map& map) {
  SaveCam c;
  // A core at x 10 gives 11.5, the middle of tiles 10 to 12.
  c.tx = static_cast<float>(map.core.x) + 1.5f;
  c.tz = static_cast<float>(map.core.y) + 1.5f;
  return c;
}

SaveCam held_camera(const std::optional<SaveCam>& stored, const Map& map) {
  if (!stored) return camera_over_core(map);
  const SaveCam& s = *stored;
  // Finiteness is tested first because std::clamp hands a NaN back unchanged. One bad value drops
  // the whole stored camera rather than mixing it with defaults.
  if (!std::isfinite(s.tx) || !std::isfinite(s.tz) || !std::isfinite(s.yaw) || !std::isfinite(s.pitch) ||
      !std::isfinite(s.zoom))
    return camera_over_core(map);
  SaveCam c = s;
  // Yaw is kept as stored, with no range applied. A tx of -3 becomes 0, and a pitch of 2 becomes
  // 1.45.
  c.tx = std::clamp(c.tx, 0.0f, static_cast<float>(map.w));
  c.tz = std::clamp(c.tz, 0.0f, static_cast<float>(map.h));
  c.pitch = std::clamp(c.pitch, CAM_PITCH_MIN, CAM_PITCH_MAX);
  c.zoom = std::clamp(c.zoom, CAM_ZOOM_MIN, CAM_ZOOM_MAX);
  return c;
}

bool side_four_exists(const Game& g) {
  return g.side == 4 || std::ranges::any_of(g.masters, [](const MasterState& m) { return m.side == 4; }) ||
         std::ranges::any_of(g.rivals, [](const Rival& v) { return v.side == 4; });
}

}  // namespace

bool read_camera(json::Reader& r, std::optional<SaveCam>& out) { return read_optional_with<read_cam, SaveCam>(r, out); }

namespace {

std::string save_text(const Game& game, const SaveKind* kind) {
  json::Writer w(false, 128);
  w.begin_object();
  w.field("format", SAVE_FORMAT);
  w.field("version", SAVE_VERSION);
  w.key("game");
  write_game(w, game);
  if (kind) {
    w.key("kind");
    write_save_kind(w, *kind);
  }
  w.end_object();
  return w.take();
}

}  // namespace

std::string save_game_text(const Game& game) { return save_text(game, nullptr); }
std::string save_game_text(const Game& game, const SaveKind& kind) { return save_text(game, &kind); }

std::string save_file_name_at(std::int64_t unix_seconds) {
  using namespace std::chrono;
  const sys_seconds t{seconds{unix_seconds}};
  // Rounding down, also for times before 1970, keeps the rest of the day from being negative. For
  // 90061 the day is 1970-01-02 and the rest 01:01:01, giving
  // "vellorinthas_1970-01-02_0101.vtsave"; seconds are dropped, so two saves in one minute share a
  // name.
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss hms{t - day};
  char buf[64];
  std::snprintf(buf, sizeof buf, "vellorinthas_%04d-%02u-%02u_%02d%02d.vtsave", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()));
  return buf;
}

std::string save_file_name() {
  using namespace std::chrono;
  return save_file_name_at(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

std::expected<LoadedSave, std::string> read_save(std::string_view bytes, std::string* reason) {
  auto refuse = [&](std::string_view key, std::string why) {
    if (reason) *reason = std::move(why);
    return std::unexpected(std::string(key));
  };
  // One pass reads the whole document. Only a document that does not read is read
  // again for its head alone: a later version's document says so whatever its world holds.
  json::Reader r(bytes, json::Input::Bytes);
  SaveIn doc;
  if (!read_save_in(r, doc) || !r.finish()) {
    const std::string why = r.error_text();
    json::Reader head_reader(bytes, json::Input::Bytes);
    SaveHead head;
    // The head must also read to its end, so a cut-off document is reported as invalid even if its
    // version is 3.
    if (read_head(head_reader, head) && head_reader.finish() && head.format == SAVE_FORMAT &&
        head.version > SAVE_VERSION)
      return refuse("save.err_version", "version " + std::to_string(head.version));
    return refuse("save.err_invalid", why);
  }
  if (doc.format != SAVE_FORMAT) return refuse("save.err_invalid", "format \"" + doc.format + "\"");
  // Still needed after the head check above, for a later document that reads whole with today's
  // fields.
  if (doc.version > SAVE_VERSION) return refuse("save.err_version", "version " + std::to_string(doc.version));
  Game& game = doc.game;
  if (auto ok = validate_game(game); !ok) return refuse("save.err_invalid", std::move(ok.error()));
  if (!side_four_exists(game))
    for (Ent& u : game.ents)
      if (!u.hero && u.side == 4) u.side = SIDE_WILD;
  ready_read_game(game);
  LoadedSave out{std::move(game), {}, std::move(doc.kind)};
  // The world has been moved out of doc by now, so the map must come from out.game.
  out.camera = held_camera(doc.camera, out.game.map);
  return out;
}

}  // namespace vt
