// The profile's JSON form. Totals are 64-bit floats in their shortest form; a total
// that is not finite has no JSON number and is written as null, so null reads back
// as 0 rather than failing the whole profile.
#include "base/utf8.h"
#include "json/json.h"
#include "menu/achievements.h"
#include "savegame/records_json.h"

namespace vt {

namespace {

bool read_totals(json::Reader& r, std::map<std::string, double>& out) {
  if (!r.begin_object("a map")) return false;
  out.clear();
  bool first = true;
  std::string_view key;
  while (r.object_next(first, key)) {
    double& slot = out[std::string(key)];
    slot = 0.0;
    if (!r.object_colon()) return r.fail_close('}');
    if (r.peek() == 'n') {
      if (!r.read_null("f64")) return r.fail_close('}');
    } else if (!json::read_json(r, slot)) {
      return r.fail_close('}');
    }
  }
  return !r.failed();
}

bool read_profile(json::Reader& r, Profile& p) {
  return json::read_record(r, "Profile", {
      json::defaulted<read_totals>("totals", p.totals),
      json::defaulted("unlocked", p.unlocked),
      json::defaulted<read_fallen_list>("hall", p.hall),
  });
}

// Names are quoted in a reason only as far as the row lets them be long.
std::string quoted(std::string_view name, std::size_t max) {
  return "\"" + std::string(utf8_prefix(name, max)) + (name.size() > max ? "...\"" : "\"");
}

}  // namespace

// Past a row of the table of bounds: the profile holds only the totals the game counts
// and the achievements it has, so play never takes it past them.
std::string profile_refusal(const Profile& p) {
  StoreHeld held{"the profile", {}};
  held.list("profile.totals", p.totals.size());
  for (const auto& [name, value] : p.totals) {
    held.text("profile.totals{}", name);
    if (!is_profile_total(name))
      held.refuse("profile.totals{}: " + quoted(name, PROFILE_TOTAL_NAME_BYTES_MAX) + ", no total the game counts");
  }
  held.list("profile.unlocked", p.unlocked.size());
  for (const auto& [id, when] : p.unlocked) {
    held.text("profile.unlocked{}", id);
    if (!is_achievement_id(id))
      held.refuse("profile.unlocked{}: " + quoted(id, PROFILE_ID_BYTES_MAX) + ", no achievement of the game");
  }
  held.list("profile.hall", p.hall.size());
  return held.first;
}

std::expected<Profile, std::string> load_profile(std::string_view text) {
  json::Reader r(text, json::Input::Text);
  Profile p;
  if (!read_profile(r, p) || !r.finish()) return std::unexpected(r.error_text());
  if (std::string why = profile_refusal(p); !why.empty()) return std::unexpected(std::move(why));
  return p;
}

std::string save_profile(const Profile& profile) {
  json::Writer w;
  w.begin_object();
  w.key("totals");
  w.begin_object();
  for (const auto& [name, value] : profile.totals) {
    w.key(name);
    w.f64_value(value);
  }
  w.end_object();
  w.key("unlocked");
  w.begin_object();
  for (const auto& [id, when] : profile.unlocked) {
    w.key(id);
    w.uint_value(when);
  }
  w.end_object();
  write_hall(w, profile.hall);
  w.end_object();
  return w.take();
}

}  // namespace vt
