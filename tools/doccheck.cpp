// doccheck: gives the game's verdict on a campaign document, or with --scripts checks
// the block scripts of a mission scripts file ({"zones": [...], "scripts": {...}}, the
// file simrun takes) as the game checks scripts and prints one line per refusal or
// problem, "the mission has an unnamed or duplicate zone: \"\"", "start [2,1,0]: blk.err_zone".
// Exit 0 and "ok" when clean, 1 with problems, 2 when the file cannot be read.
// doccheck --bounds prints the tables the readers hold documents, scripts and the
// player's stores to.
#include <cstdio>
#include <cstring>
#include <string>

#include "campaign/campaign_doc.h"
#include "campaign/campaign_validate.h"
#include "doc_support.h"
#include "platform/os.h"
#include "savegame/doc_bounds.h"
#include "savegame/store_bounds.h"

namespace {

constexpr const char* USAGE =
    "usage: doccheck FILE\n"
    "       doccheck --scripts FILE\n"
    "       doccheck --bounds\n"
    "  Checks a campaign document as the game does before playing it: every validation\n"
    "  problem, then each script problem prefixed by its mission's key.\n"
    "  Checks a mission scripts file as the game checks the scripts of a document or a\n"
    "  save: why it would refuse them (names, counts, sizes), then one line per problem\n"
    "  of every script against its zones, triggers and variables (script, block path,\n"
    "  language key).\n"
    "  --bounds: every list and text a document or a scripts file may hold, one a line: its\n"
    "  key path, its bound and unit, where the bound comes from and its longest entry in bytes;\n"
    "  then the same for the player's stores (profile, progress, co-op progress).\n";

int print_bounds() {
  constexpr const char* UNITS[] = {"entries", "bytes", "characters"};
  constexpr const char* FROM[] = {"play", "map", "record", "editor", "room"};
  const auto print = [&](const vt::DocBound& row) {
    std::printf("%.*s %zu %s %s %zu\n", static_cast<int>(row.list.size()), row.list.data(), row.max,
                UNITS[static_cast<int>(row.unit)], FROM[static_cast<int>(row.from)], row.entry_bytes);
  };
  for (const vt::DocBound& row : vt::DOC_BOUNDS) print(row);
  for (const vt::DocBound& row : vt::STORE_BOUNDS) print(row);
  return 0;
}

int check_scripts_file(const char* path) {
  const auto checked = vt::tools::read_scripts_file(path);
  if (!checked) {
    std::printf("%s\n", checked.error().c_str());
    return 2;
  }
  vt::tools::print_problem_lines("", checked->problems);
  if (!checked->problems.empty()) return 1;
  std::printf("ok\n");
  return 0;
}

int check_campaign_file(const char* path) {
  const auto bytes = vt::os::read_file(path);
  if (!bytes) {
    std::printf("%s\n", bytes.error().c_str());
    return 2;
  }
  const auto doc = vt::read_campaign_file(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!doc) {
    std::printf("%s\n", doc.error().c_str());
    return 2;
  }
  const std::vector<std::string> lines = vt::campaign_problem_lines(*doc);
  vt::tools::print_problem_lines("", lines);
  if (!lines.empty()) return 1;
  std::printf("ok\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scripts") == 0) return check_scripts_file(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "--bounds") == 0) return print_bounds();
  if (argc == 2 && argv[1][0] != '-') return check_campaign_file(argv[1]);
  std::fputs(USAGE, stderr);
  return 2;
}
