/*
 * Parses JSON text holding either a three-element array or an object, and yields a session only
 * when token, name and admin are all found with the expected types.
 */
#include "app/app_state.h"
#include "json/reader.h"
#include "json/value.h"

namespace vt {

std::optional<Session> read_session(std::string_view text) {
  json::Reader r(text, json::Input::Bytes);
  json::Value v;
  if (!read_json(r, v) || !r.finish()) return std::nullopt;
  const json::Value *token = nullptr, *name = nullptr, *admin = nullptr;
  if (const auto* a = v.as_array()) {
    if (a->size() != 3) return std::nullopt;
    token = &(*a)[0], name = &(*a)[1], admin = &(*a)[2];
  } else if (v.as_object()) {
    token = v.find("token"), name = v.find("name"), admin = v.find("admin");
  }
  // A top-level number or string leaves all three pointers null, so the null tests must come
  // before the type tests.
  if (!token || !name || !admin || !token->as_string() || !name->as_string() || !admin->as_bool())
    return std::nullopt;
  return Session{*token->as_string(), *name->as_string(), *admin->as_bool()};
}

}  // namespace vt
