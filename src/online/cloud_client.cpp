/*
 * Runs the account and savegame requests through a single slot, `pending`. A request function
 * forms its path, and a body where one is needed, and cloud_start takes the slot if it is free.
 * cloud_poll later empties the slot and turns the recorded kind into a result for the caller. Only
 * the kind is remembered between the two steps, so a name needed afterwards is kept on the client
 * itself.
 */
#include "online/cloud_client.h"

#include "json/read.h"
#include "json/reader.h"
#include "json/value.h"
#include "online/command_json.h"
#include "online/query_encoding.h"

namespace vt {

namespace {

using Obj = json::Value::Object;

// Where a transport would hand the request over; this build has none.
void drop_request(std::string /*address*/, std::string /*body*/ = {}) {}

}  // namespace

bool read_json(json::Reader& r, Session& s) {
  return json::read_record(r, "Session", {
      json::required("token", s.token),
      json::required("name", s.name),
      json::required("admin", s.admin),
  });
}

std::optional<Session> read_session(std::string_view text) {
  json::Reader r(text, json::Input::Bytes);
  Session session;
  // A record that parses is not enough: the reader must also finish cleanly. On either failure the
  // partly filled session is thrown away.
  if (!read_json(r, session) || !r.finish()) return std::nullopt;
  return session;
}

std::string cloud_address(std::string_view path) { return "api/" + std::string(path); }

bool cloud_start(CloudClient& client, CloudRequest kind, std::string_view path) {
  // A refusal leaves the request in flight as it is. A new client already has Health pending, so
  // every start is refused until the first poll.
  if (client.pending) return false;
  drop_request(cloud_address(path));
  client.pending = kind;
  return true;
}

std::string login_body(std::string_view name, std::string_view password) {
  return json_text(Obj{{"name", std::string(name)}, {"password", std::string(password)}});
}

std::string password_body(std::string_view old_password, std::string_view new_password) {
  return json_text(Obj{{"new", std::string(new_password)}, {"old", std::string(old_password)}});
}

// With id "a/b" and name "x y" this gives "saves/a%2Fb?name=x%20y"; without an id it gives
// "saves?name=x%20y".
std::string upload_save_path(const std::optional<std::string>& id, std::string_view name) {
  const std::string query = "?name=" + url_encode(name);
  return id ? save_path(*id) + query : "saves" + query;
}

std::string save_path(std::string_view id) { return "saves/" + url_encode(id); }
std::string user_path(std::string_view name) { return "users/" + url_encode(name); }

void cloud_list_saves(CloudClient& client) { cloud_start(client, CloudRequest::ListSaves, "saves"); }

bool cloud_upload_save(CloudClient& client, const std::optional<std::string>& id, std::string_view name) {
  client.upload_name = std::string(name);
  return cloud_start(client, CloudRequest::UploadSave, upload_save_path(id, name));
}

bool cloud_load_save(CloudClient& client, std::string_view id) {
  return cloud_start(client, CloudRequest::LoadSave, save_path(id));
}

void cloud_delete_save(CloudClient& client, std::string_view id) {
  cloud_start(client, CloudRequest::DeleteSave, save_path(id));
}

bool cloud_login(CloudClient& client, std::string_view name, std::string_view password) {
  client.login_name = std::string(name);
  std::string body = login_body(name, password);
  // The body is handed over only once the slot is taken. Its address is empty because cloud_start
  // has already formed the real one.
  if (!cloud_start(client, CloudRequest::Login, "login")) return false;
  drop_request({}, std::move(body));
  return true;
}

void cloud_change_password(CloudClient& client, std::string_view old_password, std::string_view new_password) {
  std::string body = password_body(old_password, new_password);
  if (cloud_start(client, CloudRequest::ChangePassword, "password")) drop_request({}, std::move(body));
}

void cloud_list_users(CloudClient& client) { cloud_start(client, CloudRequest::ListUsers, "users"); }

void cloud_create_user(CloudClient& client, std::string_view name, std::string_view password) {
  std::string body = login_body(name, password);
  // Shares the path "users" with the listing; the recorded kind is what tells the two apart.
  if (cloud_start(client, CloudRequest::CreateUser, "users")) drop_request({}, std::move(body));
}

void cloud_delete_user(CloudClient& client, std::string_view name) {
  cloud_start(client, CloudRequest::DeleteUser, user_path(name));
}

CloudResult cloud_poll(CloudClient& client) {
  if (!client.pending) return {};
  const CloudRequest kind = *client.pending;
  // Emptied before the switch, so that every branch, early returns included, leaves the client
  // free for the next request.
  client.pending.reset();
  switch (kind) {
    case CloudRequest::Health:
      client.server = ServerState::Unavailable;
      client.setup = false;
      return {};
    // Unlike the health check, a probe leaves `setup` alone.
    case CloudRequest::Probe: client.server = ServerState::Unavailable; return {};
    case CloudRequest::Login: {
      // No reply arrives: the empty text is no JSON, and the login fails.
      json::Reader r("", json::Input::Bytes);
      json::Value reply;
      (void)read_json(r, reply);
      return {CloudResultKind::LoginFailed, std::string(CLOUD_ERR_NET)};
    }
    // These end with kind None, which is also what a poll with nothing pending returns.
    case CloudRequest::Logout: case CloudRequest::FetchProfile: case CloudRequest::UploadProfile: return {};
    // The lists of saves and users keep their contents; only the result reports the failure.
    default: return {CloudResultKind::Error, std::string(CLOUD_ERR_NET)};
  }
}

}  // namespace vt
