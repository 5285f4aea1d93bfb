/*
 * Exercises the cloud client with no server behind it, so a started request is settled by the next
 * poll with an offline answer. One request can be in flight at a time, held in pending, and a
 * fresh client already holds the health check there; a test has to poll it away or reset it before
 * another request is accepted. The other tests cover the helpers that build paths and JSON bodies
 * and read a stored session.
 */
#include "online/cloud_client.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using R = CloudRequest;
using K = CloudResultKind;

TEST(OnlineCloudClient, TheFirstPollEndsTheHealthCheck) {
  CloudClient c;
  c.setup = true;
  EXPECT_EQ(c.pending, R::Health);
  EXPECT_EQ(cloud_poll(c).kind, K::None);
  EXPECT_EQ(c.server, ServerState::Unavailable);
  EXPECT_FALSE(c.setup);
  EXPECT_FALSE(c.pending);
  EXPECT_EQ(cloud_poll(c).kind, K::None);
}

// The name is stored even when the request is refused, so a busy login or upload leaves its name
// behind while pending stays on the health check.
TEST(OnlineCloudClient, BusyRequestsAreRefusedButNamesStillReplaced) {
  CloudClient c;  // the health check is in flight
  EXPECT_FALSE(cloud_login(c, "ann", "pw"));
  EXPECT_EQ(c.login_name, "ann");
  EXPECT_FALSE(cloud_upload_save(c, std::nullopt, "Wave 3"));
  EXPECT_EQ(c.upload_name, "Wave 3");
  EXPECT_FALSE(cloud_load_save(c, "id"));
  EXPECT_EQ(c.pending, R::Health);
  // Settles the health check and frees the slot; without this poll the second login would be
  // refused like the first.
  cloud_poll(c);
  EXPECT_TRUE(cloud_login(c, "bob", "pw"));
  EXPECT_EQ(c.pending, R::Login);
}

TEST(OnlineCloudClient, PathsAndBodies) {
  EXPECT_EQ(cloud_address("health"), "api/health");
  EXPECT_EQ(upload_save_path(std::nullopt, "a b&c-d"), "saves?name=a%20b%26c-d");
  EXPECT_EQ(upload_save_path("s1", "x"), "saves/s1?name=x");
  // An id cannot step out of the user's saves.
  EXPECT_EQ(save_path("../users/bob"), "saves/..%2Fusers%2Fbob");
  EXPECT_EQ(user_path("ann b"), "users/ann%20b");
  EXPECT_EQ(login_body("ann", "p w"), R"({"name":"ann","password":"p w"})");
  EXPECT_EQ(password_body("old1", "new2"), R"({"new":"new2","old":"old1"})");
}

TEST(OnlineCloudClient, EachKindGetsItsOfflineAnswer) {
  struct Case {
    R kind;
    K answer;
  };
  const Case cases[] = {
      {R::ListSaves, K::Error},      {R::UploadSave, K::Error},    {R::LoadSave, K::Error},
      {R::DeleteSave, K::Error},     {R::Login, K::LoginFailed},   {R::Probe, K::None},
      {R::Logout, K::None},          {R::ChangePassword, K::Error}, {R::ListUsers, K::Error},
      {R::CreateUser, K::Error},     {R::DeleteUser, K::Error},    {R::ListCampaigns, K::Error},
      {R::Campaign15, K::Error},     {R::LoadPublicCampaign, K::Error}, {R::FetchProfile, K::None},
      {R::UploadProfile, K::None},
  };
  for (const Case& c : cases) {
    CloudClient client;
    client.pending.reset();
    client.setup = true;
    ASSERT_TRUE(cloud_start(client, c.kind, "x"));
    const CloudResult r = cloud_poll(client);
    EXPECT_EQ(r.kind, c.answer) << static_cast<int>(c.kind);
    // A failed login carries the same error key as the other failures; requests that answer None
    // fail silently with an empty text.
    EXPECT_EQ(r.text, c.answer == K::None ? "" : "cloud.err_net");
    EXPECT_FALSE(client.pending);
    if (c.kind == R::Probe) {
      EXPECT_EQ(client.server, ServerState::Unavailable);
      EXPECT_TRUE(client.setup);  // unlike the health check
    }
  }
}

TEST(OnlineCloudClient, StoredSessionReader) {
  struct Case {
    const char* text;
    bool session;
  };
  // Key order, surrounding blanks and unknown keys are tolerated; a missing admin flag, a number
  // in its place, a repeated key, trailing text or cut-off input gives no session.
  const Case cases[] = {
      {R"( {"admin":true,"extra":1,"name":"ann","token":"t"} )", true},
      {R"({"name":"ann","token":"t","admin":false})", true},
      {R"({"name":"ann","token":"t"})", false},
      {R"({"name":"ann","token":"t","admin":1})", false},
      {R"({"name":"ann","name":"b","token":"t","admin":false})", false},
      {R"({"name":"ann","token":"t","admin":false} x)", false},
      {"", false},
      {"{", false},
  };
  for (const Case& c : cases) EXPECT_EQ(read_session(c.text).has_value(), c.session) << c.text;
  const auto s = read_session(R"({"admin":true,"name":"ann","token":"t"})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "ann");
  EXPECT_TRUE(s->admin);
}

}  // namespace
}  // namespace vt
