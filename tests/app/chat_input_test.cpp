// Typing into the chat bar: the 80-character limit, control characters, Backspace
// over a character of several bytes, and Enter taking the line out.
#include <gtest/gtest.h>

#include "app/chat_input.h"

namespace vt {
namespace {

TEST(AppChatInput, TypingEditingAndSending) {
  std::string line;
  EXPECT_FALSE(type_chat(line, {"hi\x01\x7f there", false, false}));
  EXPECT_EQ(line, "hi there");
  type_chat(line, {"\xc3\xa9", false, false});  // é
  type_chat(line, {"", true, false});
  EXPECT_EQ(line, "hi there") << "Backspace removes the whole character";
  type_chat(line, {"\xc2\x85", false, false});  // U+0085, a C1 control
  EXPECT_EQ(line, "hi there");

  line = std::string(79, 'a');
  type_chat(line, {"bc", false, false});
  EXPECT_EQ(line, std::string(79, 'a') + "b") << "the 81st character is ignored";
  const auto sent = type_chat(line, {"", false, true});
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->size(), 80u);
  EXPECT_TRUE(line.empty());
}

}  // namespace
}  // namespace vt
