/*
 * Runs the JSON reader over a corpus of small documents on disk and compares each result with the
 * verdict given by the file name's prefix. Refused documents must also report a known message and
 * a position. Without the corpus the test is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "json/json.h"

namespace vt::json {
namespace {

namespace fs = std::filesystem;

// Returns the first candidate that is a directory; an empty path tells the test to skip.
fs::path corpus_dir() {
  for (fs::path p : {fs::path(VT_SOURCE_DIR "/../shared/testdata/json-test-suite/test_parsing"),
                     fs::path("/work/shared/testdata/json-test-suite/test_parsing")})
    if (fs::is_directory(p)) return p;
  return {};
}

// Compared whole, without the position, so a new or reworded syntax message in the reader must be
// entered here too.
constexpr std::string_view kSyntaxMessages[] = {
    "EOF while parsing a list",
    "EOF while parsing an object",
    "EOF while parsing a string",
    "EOF while parsing a value",
    "expected `:`",
    "expected `,` or `]`",
    "expected `,` or `}`",
    "expected ident",
    "expected value",
    "invalid escape",
    "invalid number",
    "number out of range",
    "invalid unicode code point",
    "control character (\\u0000-\\u001F) found while parsing a string",
    "key must be a string",
    "lone leading surrogate in hex escape",
    "trailing comma",
    "trailing characters",
    "unexpected end of hex escape",
    "recursion limit exceeded",
};

// The public parser test corpus: y_ files must read, n_ files must fail with one of the
// syntax messages, i_ files may go either way but must finish.
TEST(JsonConformance, Corpus) {
  fs::path dir = corpus_dir();
  if (dir.empty()) GTEST_SKIP() << "json-test-suite not found";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json") continue;
    // Binary mode hands the reader the file's exact bytes, including line ends.
    std::ifstream in(entry.path(), std::ios::binary);
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader r(doc);
    // finish() is needed to refuse anything left after the first value.
    bool ok = r.skip_value() && r.finish();
    ++files;
    if (name.starts_with("y_")) {
      EXPECT_TRUE(ok) << name << ": " << r.error_text();
    } else if (name.starts_with("n_")) {
      EXPECT_FALSE(ok) << name;
      if (!ok) {
        bool known = std::find(std::begin(kSyntaxMessages), std::end(kSyntaxMessages), r.error_message()) !=
                     std::end(kSyntaxMessages);
        EXPECT_TRUE(known) << name << ": " << r.error_message();
        EXPECT_NE(r.error_text().find(" at line "), std::string::npos) << name;
      }
    }
  }
  // Guards against a nearly empty directory, with which the loop would pass while checking hardly
  // anything.
  EXPECT_GT(files, 300);
}

}  // namespace
}  // namespace vt::json
