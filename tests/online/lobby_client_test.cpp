/*
 * Checks the messages the lobby client queues and the rules for refusing them, without a socket:
 * the send functions append JSON text to outbox, and the tests read it from there. Sending depends
 * on the connected flag, and a refused join code is reported through lobby_error instead of a
 * message. The last tests cover what a reset clears or keeps, the relay address and which campaign
 * mission can be picked for co-op.
 */
#include "online/lobby_client.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

LobbyClient connected() {
  LobbyClient c;
  c.connected = true;
  return c;
}

TEST(OnlineLobbyClient, UnconnectedNothingChanges) {
  LobbyClient c;
  c.chat_lines.push_back({"x", false, 0, "hi"});
  lobby_send_join(c, "ab");
  lobby_send_create_free(c, 128, 1, true, true);
  lobby_send_chat(c, "hello", false);
  lobby_send_leave(c);
  lobby_send_next(c, 1, 2, {});
  lobby_keep_alive(c, 10.0);
  CampaignDoc doc;
  // Mission 0 has to exist here, otherwise the missing mission rather than the missing connection
  // could explain the empty outbox.
  doc.missions.resize(1);
  coop_campaign_json(c, doc, 0, 1, std::nullopt);
  EXPECT_TRUE(c.outbox.empty());
  EXPECT_FALSE(c.lobby_error);
  EXPECT_EQ(c.chat_lines.size(), 1u);
  EXPECT_EQ(c.ping_count, 0u);
}

TEST(OnlineLobbyClient, ChatIsTrimmedAndCutAtEightyCodePoints) {
  LobbyClient c = connected();
  lobby_send_chat(c, "   ", false);
  EXPECT_TRUE(c.outbox.empty());
  std::string long_text;
  for (int i = 0; i < 100; ++i) long_text += "\xC3\xA9";  // é
  // 100 letters of two bytes are cut to 80 letters, 160 bytes; a cut at 80 bytes would leave 40.
  // Trimming comes first, or the two leading blanks would use up two of the 80 places.
  lobby_send_chat(c, "  " + long_text + " ", true);
  std::string cut;
  for (int i = 0; i < 80; ++i) cut += "\xC3\xA9";
  ASSERT_EQ(c.outbox.size(), 1u);
  EXPECT_EQ(c.outbox[0], R"({"channel":"team","t":"chat","text":")" + cut + "\"}");
  lobby_send_chat(c, "gg", false);
  EXPECT_EQ(c.outbox[1], R"({"channel":"all","t":"chat","text":"gg"})");
}

TEST(OnlineLobbyClient, JoinCodesAreUpperCasedAndSixBytes) {
  LobbyClient c = connected();
  c.chat_lines.push_back({"x", false, 0, "hi"});
  lobby_send_join(c, "  ab12cd ");
  ASSERT_EQ(c.outbox.size(), 1u);
  EXPECT_EQ(c.outbox[0], R"({"code":"AB12CD","t":"join"})");
  EXPECT_TRUE(c.chat_lines.empty());
  // Length is counted in bytes: six é are six letters but twelve bytes, so they are refused just
  // like the three of abc.
  for (const char* bad : {"abc", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}) {
    lobby_send_join(c, bad);
    EXPECT_EQ(c.lobby_error, std::string(JOIN_CODE_ERROR)) << bad;
  }
  EXPECT_EQ(c.outbox.size(), 1u);
}

TEST(OnlineLobbyClient, FreeCreateSeatsBySizeAndAddsBothFlagsTogether) {
  LobbyClient c = connected();
  // The map size picks the sides: 80 gives two, 96 three and 97 four. With both flags false
  // neither key is written; as soon as one is true both appear, the other as false.
  lobby_send_create_free(c, 80, 1, false, false);
  lobby_send_create_free(c, 96, 0, false, true);
  lobby_send_create_free(c, 97, 2, true, false);
  ASSERT_EQ(c.outbox.size(), 3u);
  EXPECT_EQ(c.outbox[0], R"({"difficulty":1,"map_h":80,"map_w":80,"mission":null,"sides":[0,2],"t":"create"})");
  EXPECT_EQ(c.outbox[1],
            R"({"difficulty":0,"events":true,"map_h":96,"map_w":96,"mission":null,"sides":[0,2,3],"surface":false,)"
            R"("t":"create"})");
  EXPECT_EQ(c.outbox[2],
            R"({"difficulty":2,"events":false,"map_h":97,"map_w":97,"mission":null,"sides":[0,2,3,4],)"
            R"("surface":true,"t":"create"})");
}

TEST(OnlineLobbyClient, CoopCreateCarriesSeedAndCarryBesideTheDocument) {
  LobbyClient c = connected();
  CampaignDoc doc;
  doc.name = "Deep";
  doc.missions.resize(2);
  doc.missions[1].size = {100, 90};
  coop_campaign_json(c, doc, 5, 1, std::nullopt);  // no such mission
  EXPECT_TRUE(c.outbox.empty());
  Carry carry;
  carry.gold = 10.0f;
  coop_campaign_json(c, doc, 1, 2, CoopCarry{42, {{0, carry}}});
  ASSERT_EQ(c.outbox.size(), 1u);
  const std::string& m = c.outbox[0];
  EXPECT_EQ(m.rfind(R"({"carry":[[0,)", 0), 0u) << m;
  EXPECT_NE(m.find(R"("difficulty":2,"doc":{"author":"","format":"vellorinthas.campaign","language":"","missions":[)"),
            std::string::npos);
  // Size {100, 90} is width then height; seed and sides stand beside the document, not inside it.
  EXPECT_NE(m.find(R"(],"name":"Deep","version":2},"map_h":90,"map_w":100,"mission":1,"seed":42,"sides":[0,2,3,4],)"
                   R"("t":"create"})"),
            std::string::npos)
      << m;
}

TEST(OnlineLobbyClient, TheOtherMessages) {
  LobbyClient c = connected();
  lobby_send_leave(c);
  lobby_send_next(c, 3, 9, {});
  // A ping goes out at 1.0, a second later is too soon, and after two seconds the next one is sent
  // with its counter raised to 2.
  lobby_keep_alive(c, 1.0);
  lobby_keep_alive(c, 2.0);  // not yet due
  lobby_keep_alive(c, 3.0);
  const std::deque<std::string> expected = {R"({"t":"leave"})", R"({"carry":[],"mission":3,"seed":9,"t":"next"})",
                                            R"({"c":1,"t":"ping"})", R"({"c":2,"t":"ping"})"};
  EXPECT_EQ(c.outbox, expected);
  c.ping_ms = 30;
  // 5.5 seconds have passed since the unanswered ping, so the old reading of 30 is set back to 0.
  lobby_keep_alive(c, 8.5);  // the ping of 3.0 waited too long
  EXPECT_EQ(c.ping_ms, 0u);
}

TEST(OnlineLobbyClient, ResetKeepsWhatTheSpecListsAndTheAddressHoldsNoToken) {
  LobbyClient c = connected();
  c.room_code = "ABCDEF";
  c.seated = true;
  c.turn_queue.resize(2);
  c.chat_lines.resize(3);
  c.lobby_error = "x";
  lobby_reset(c);
  EXPECT_FALSE(c.connected);
  EXPECT_FALSE(c.room_code);
  EXPECT_FALSE(c.seated);
  EXPECT_TRUE(c.turn_queue.empty());
  EXPECT_EQ(c.chat_lines.size(), 3u);
  EXPECT_EQ(c.lobby_error, "x");
  EXPECT_EQ(c.relay_status, "offline");
  EXPECT_EQ(relay_address("Bob & Co"), "/api/netplay/ws?name=Bob%20%26%20Co");
  EXPECT_EQ(match_sides(80), (std::vector<std::uint8_t>{0, 2}));
}

TEST(OnlineLobbyClient, PickCoopEditorMissionNeedsALargeMapAndANonRivalsGoal) {
  CampaignDoc doc;
  doc.name = "Deep";
  doc.missions.resize(3);
  doc.missions[0].size = {64, 64};
  doc.missions[0].goals = {"Heart"};
  doc.missions[1].size = {96, 96};
  doc.missions[1].goals = {"Rivals"};
  doc.missions[2].size = {72, 72};
  doc.missions[2].goals = {"Rivals", "Heart"};
  CoopProgressMap stored;
  EXPECT_FALSE(pick_coop_editor_mission(doc, stored));
  // Mission 0 is too small at 64, mission 1 has Rivals as its sole goal, and 3 is past the end of
  // three missions. Mission 2 passes below because 72 is large enough and Heart stands beside
  // Rivals.
  for (std::uint64_t next : {0u, 1u, 3u}) {
    stored["Deep"].next = next;
    EXPECT_FALSE(pick_coop_editor_mission(doc, stored)) << next;
  }
  stored["Deep"].next = 2;
  stored["Deep"].run_seed = 77;
  const auto pick = pick_coop_editor_mission(doc, stored);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->mission, 2u);
  EXPECT_EQ(pick->run.seed, 77u);
}

}  // namespace
}  // namespace vt
