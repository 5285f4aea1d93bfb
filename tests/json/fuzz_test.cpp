#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "json/json.h"

namespace vt {
namespace {

// A record mixing the helpers, so that mutated documents reach every typed path.
struct Job {
  std::size_t kind = 0;
  std::uint64_t arg = 0;
};
constexpr std::string_view JOBS[] = {"None", "Dig", "Rest"};

bool read_json(json::Reader& r, Job& j) {
  json::EnumTag tag;
  if (!json::begin_enum(r, JOBS, tag)) return false;
  j.kind = tag.index;
  bool ok = tag.index == 0 ? json::unit_payload(r, tag) : json::newtype_payload(r, tag) && json::read_usize(r, j.arg);
  return ok && json::end_enum(r, tag);
}

struct Unit {
  std::uint32_t id = 0;
  float x = 0.0f;
  std::vector<std::array<std::int32_t, 2>> path;
  std::optional<std::string> name;
  Job job;
};

bool read_json(json::Reader& r, Unit& u) {
  return json::read_record(r, "Unit",
                           {json::required("id", u.id), json::required("x", u.x), json::defaulted("path", u.path),
                            json::required("name", u.name), json::defaulted("job", u.job)});
}

const char* const kSeeds[] = {
    R"([{"id":1,"x":2.5,"path":[[1,2],[3,-4]],"name":"Grub","job":{"Dig":77}},{"id":2,"x":-0.0,"name":null,"job":"Rest"}])",
    R"([[3,1e39,[],[[0,0]],null,"None"],{"x":1,"id":9,"zz":{"a":[true,false,null,"\u00e9\n"]},"name":"\ud83d\ude00"}])",
    R"({"a":[1,2,{"b":"c\\d","e":[-1.5e-7,123456789012345678901]}],"f":{}})",
    "[\"\\u0041\\t\",0.000001,1e+13,-9223372036854775808,18446744073709551615]",
};

void mutate(std::string& s, std::mt19937& rng) {
  static constexpr char kBytes[] = "{}[],:\"\\-+.0123456789eEtrufalsn \n\xc3\xa9\xff\x01";
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  int edits = 1 + static_cast<int>(pick(4));
  for (int i = 0; i < edits; ++i) {
    std::size_t at = s.empty() ? 0 : pick(s.size());
    switch (pick(5)) {
      case 0:
        if (!s.empty()) s[at] = kBytes[pick(sizeof kBytes - 1)];
        break;
      case 1: s.insert(at, 1, kBytes[pick(sizeof kBytes - 1)]); break;
      case 2:
        if (!s.empty()) s.erase(at, 1 + pick(4));
        break;
      case 3: {  // copy a run elsewhere: builds nesting and repeated keys
        std::size_t len = 1 + pick(16);
        std::string run = s.substr(at, len);
        s.insert(pick(s.size() + 1), run);
        break;
      }
      default:
        if (!s.empty()) s[at] = static_cast<char>(rng());
    }
  }
}

// Random edits of valid documents: the reader must never crash, the tree reader and the
// skipping reader must agree on every document, and accepted trees must write and read
// back unchanged. The ASan build runs this too.
TEST(JsonFuzz, MutatedDocuments) {
  std::mt19937 rng(20261213);
  int accepted = 0;
  for (int iter = 0; iter < 15000; ++iter) {
    std::string doc = kSeeds[iter % std::size(kSeeds)];
    int rounds = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < rounds; ++k) mutate(doc, rng);

    json::Reader skipper(doc);
    bool skip_ok = skipper.skip_value() && skipper.finish();
    auto tree = json::read<json::Value>(doc);
    // The tree keeps every number, so it alone refuses one beyond the f64 range (and
    // stops there, where the skipping reader goes on to whatever follows).
    if (!tree && tree.error().starts_with("number out of range")) continue;
    ASSERT_EQ(skip_ok, tree.has_value()) << doc;
    if (!skip_ok) {
      ASSERT_EQ(skipper.error_text(), tree.error()) << doc;
      continue;
    }
    ++accepted;
    std::string text = json::write(*tree);
    auto again = json::read<json::Value>(text);
    ASSERT_TRUE(again) << text << " : " << again.error();
    ASSERT_EQ(json::write(*again), text);
    (void)json::read<std::vector<Unit>>(doc);
    (void)json::read<Unit>(doc);
  }
  EXPECT_GT(accepted, 150);
}

}  // namespace
}  // namespace vt
