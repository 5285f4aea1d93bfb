/*
 * Runs percent_encode and url_encode over the same texts; in these cases they differ only in the
 * tilde, which percent_encode writes as %7E and url_encode keeps. Both encode the slash, so an id
 * stays one path segment.
 */
#include "online/query_encoding.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(OnlineQueryEncoding, KeepsTheUnreservedBytesAndEncodesTheRestInCapitals) {
  struct Case {
    const char* text;
    const char* percent;
    const char* url;
  };
  const Case cases[] = {
      {"a b~", "a%20b%7E", "a%20b~"},
      {"&", "%26", "%26"},
      {"", "", ""},
      {"Az09-._", "Az09-._", "Az09-._"},
      {"ü/?", "%C3%BC%2F%3F", "%C3%BC%2F%3F"},  // one group per UTF-8 byte
      {"../users/bob", "..%2Fusers%2Fbob", "..%2Fusers%2Fbob"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percent_encode(c.text), c.percent) << c.text;
    EXPECT_EQ(url_encode(c.text), c.url) << c.text;
  }
}

}  // namespace
}  // namespace vt
