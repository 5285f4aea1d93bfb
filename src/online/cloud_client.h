#pragma once
// The game's side of the account and savegame server. One request is in flight at a
// time; starting one forms its address below "api/" (and its JSON body) and the next
// poll completes it. This build has no transport: addresses and bodies are formed and
// dropped, and the poll answers that no server can be reached.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The logged-in account. The token is the server's secret: it is never logged.
struct Session {
  std::string token;
  std::string name;
  bool admin = false;
};

// "vt.session": an object with "token", "name" and "admin" (all required, any order,
// other keys skipped, none twice), or the three in that order as an array. Anything
// else counts as no session.
std::optional<Session> read_session(std::string_view text);

struct CloudUser {
  std::string name;
  bool admin = false;
};

struct CloudSave {
  std::string id, name;
  std::int64_t date = 0;  // seconds since 1970, UTC
  std::uint64_t map_w = 0, map_h = 0, wave = 0;
  double played = 0.0;  // seconds
};

enum class ServerState : std::uint8_t { Probing = 0, Available = 1, Unavailable = 2 };

enum class CloudRequest : std::uint8_t {
  Health = 0, ListSaves = 1, UploadSave = 2, LoadSave = 3, DeleteSave = 4, Login = 5, Probe = 6, Logout = 7,
  ChangePassword = 8, ListUsers = 9, CreateUser = 10, DeleteUser = 11, ListCampaigns = 12, LoadCampaign = 13,
  UploadCampaign = 14, Campaign15 = 15, PublishCampaign = 16, ListPublicCampaigns = 17, LoadPublicCampaign = 18,
  FetchProfile = 19, UploadProfile = 20,
};

enum class CloudResultKind : std::uint8_t {
  None = 0, SaveUploaded, SaveLoaded, SaveDeleted, Error, LoggedIn, SessionExpired, LoginFailed, PasswordChanged,
  UsersChanged,
};

struct CloudResult {
  CloudResultKind kind = CloudResultKind::None;
  std::string text;  // the save's name or document, or a language key
};

struct CloudClient {
  std::vector<CloudSave> saves;
  std::vector<CloudUser> users;
  std::string upload_name;
  std::string login_name;
  std::optional<Session> session;
  // The start-up health check is in flight from creation on: the first poll ends it.
  std::optional<CloudRequest> pending = CloudRequest::Health;
  bool setup = false;
  bool saves_listed = false;
  ServerState server = ServerState::Probing;
  std::optional<std::string> fetched_profile;
};

// Cloud saves are offered (the saves page instead of local files) only with a
// session on a server that answers.
inline bool cloud_saves_offered(const CloudClient& cloud) {
  return cloud.session && cloud.server == ServerState::Available;
}

// The error every request that expects a reply ends with on this build.
inline constexpr std::string_view CLOUD_ERR_NET = "cloud.err_net";

// The common step: when idle, forms "api/" + path and records the kind.
bool cloud_start(CloudClient& client, CloudRequest kind, std::string_view path);
// The address of a path ("api/" + path).
std::string cloud_address(std::string_view path);

void cloud_list_saves(CloudClient& client);
// The id goes into the path encoded, so an id cannot address another resource.
bool cloud_upload_save(CloudClient& client, const std::optional<std::string>& id, std::string_view name);
bool cloud_load_save(CloudClient& client, std::string_view id);
void cloud_delete_save(CloudClient& client, std::string_view id);
bool cloud_login(CloudClient& client, std::string_view name, std::string_view password);
void cloud_change_password(CloudClient& client, std::string_view old_password, std::string_view new_password);
void cloud_list_users(CloudClient& client);
void cloud_create_user(CloudClient& client, std::string_view name, std::string_view password);
void cloud_delete_user(CloudClient& client, std::string_view name);

// The paths below "api/" of the save and user requests; ids and names encoded.
std::string upload_save_path(const std::optional<std::string>& id, std::string_view name);
std::string save_path(std::string_view id);
std::string user_path(std::string_view name);

// The JSON bodies, keys sorted.
std::string login_body(std::string_view name, std::string_view password);
std::string password_body(std::string_view old_password, std::string_view new_password);

// Completes the request in flight.
CloudResult cloud_poll(CloudClient& client);

}  // namespace vt
