// The profile's JSON form. Totals are 64-bit floats in their shortest form; a total
// that is not finite has no JSON number and is written as null, so null reads back
// as 0 rather than failing the whole profile.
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

}  // namespace

std::expected<Profile, std::string> load_profile(std::string_view text) {
  json::Reader r(text, json::Input::Text);
  Profile p;
  if (!read_profile(r, p) || !r.finish()) return std::unexpected(r.error_text());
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
