// json_check FILE: reads FILE with the game's JSON value reader, the one that reads
// every document whose members the game looks at, and prints "ok" or the error text
// it gives (exit status 1 on error). Numbers are read as values, so one that no double
// holds ([1e400]) is "number out of range", as in the game.
//
// json_check --form FILE: checks the form only, as the game does for the members of a
// record it skips (a skipped number's size is never looked at, so [1e400] is "ok").
#include <cstdio>
#include <string>
#include <string_view>

#include "json/json.h"
#include "platform/os.h"

int main(int argc, char** argv) {
  const bool form_only = argc == 3 && std::string_view(argv[1]) == "--form";
  if (argc != 2 && !form_only) {
    std::fprintf(stderr, "usage: json_check [--form] FILE\n");
    return 2;
  }
  auto bytes = vt::os::read_file(argv[argc - 1]);
  if (!bytes) {
    std::printf("%s\n", bytes.error().c_str());
    return 1;
  }
  const std::string_view doc(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (form_only) {
    vt::json::Reader r(doc);
    if (r.skip_value() && r.finish()) {
      std::printf("ok\n");
      return 0;
    }
    std::printf("%s\n", r.error_text().c_str());
    return 1;
  }
  const auto value = vt::json::read<vt::json::Value>(doc);
  if (value) {
    std::printf("ok\n");
    return 0;
  }
  std::printf("%s\n", value.error().c_str());
  return 1;
}
