#include "script/blocks/mission_scripts.h"

namespace vt {

bool has_scripts(const MissionScripts& s) {
  return !s.start.empty() || !s.victory.empty() || !s.defeat.empty() || !s.tick.empty() || !s.triggers.empty();
}

bool read_json(json::Reader& r, TriggerDoc& out) {
  return json::read_record(r, "TriggerDoc",
                           {
                               json::required("name", out.name),
                               json::required("kind", out.kind),
                               json::defaulted("once", out.once),
                               json::defaulted("enabled", out.enabled),
                               json::defaulted("script", out.script),
                           });
}

bool read_mission_scripts(json::Reader& r, MissionScripts& out) {
  out = MissionScripts{};
  return json::read_record(r, "MissionScripts",
                           {
                               json::defaulted("start", out.start),
                               json::defaulted("victory", out.victory),
                               json::defaulted("defeat", out.defeat),
                               json::defaulted("tick", out.tick),
                               json::defaulted("triggers", out.triggers),
                           });
}

void write_json(json::Writer& w, const TriggerDoc& t) {
  w.begin_object();
  w.field("name", t.name);
  w.field("kind", t.kind);
  w.field("once", t.once);
  w.field("enabled", t.enabled);
  w.field("script", t.script);
  w.end_object();
}

void write_json(json::Writer& w, const MissionScripts& s) {
  w.begin_object();
  w.field("start", s.start);
  w.field("victory", s.victory);
  w.field("defeat", s.defeat);
  w.field("tick", s.tick);
  w.field("triggers", s.triggers);
  w.end_object();
}

void write_mission_scripts(json::Writer& w, const MissionScripts& s) { w.field("scripts", s); }

json::Value mission_scripts_to_value(const MissionScripts& s) {
  json::Value::Object o;
  o.emplace("start", script_value(s.start));
  o.emplace("victory", script_value(s.victory));
  o.emplace("defeat", script_value(s.defeat));
  o.emplace("tick", script_value(s.tick));
  json::Value::Array triggers;
  for (const TriggerDoc& t : s.triggers) {
    auto& to = std::get<json::Value::Object>(triggers.emplace_back(json::Value::Object{}).data);
    to.emplace("name", t.name);
    to.emplace("kind", script_value(t.kind));
    to.emplace("once", t.once);
    to.emplace("enabled", t.enabled);
    to.emplace("script", script_value(t.script));
  }
  o.emplace("triggers", std::move(triggers));
  return o;
}

}  // namespace vt
