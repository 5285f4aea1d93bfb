// json_check FILE: reads FILE with the game's JSON reader as plain JSON and prints "ok"
// or the error text (exit status 1 on error).
#include <cstdio>
#include <string>

#include "json/json.h"
#include "platform/os.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: json_check FILE\n");
    return 2;
  }
  auto bytes = vt::os::read_file(argv[1]);
  if (!bytes) {
    std::printf("%s\n", bytes.error().c_str());
    return 1;
  }
  std::string_view doc(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  vt::json::Reader r(doc);
  if (r.skip_value() && r.finish()) {
    std::printf("ok\n");
    return 0;
  }
  std::printf("%s\n", r.error_text().c_str());
  return 1;
}
