#pragma once
// Child processes and thread names. Knows nothing of the game: callers pass a
// program and its arguments and get back what it printed.
#include <expected>
#include <string>
#include <vector>

namespace vt::os {

struct ProgramOutput {
  int exit_status = 0;  // the program's exit code; -1 when a signal ended it
  std::string out;      // everything it wrote to standard output
};

// Runs a program looked up on PATH with the given argument vector (argv[0] is
// the program name) and waits for it. No shell is involved, so no argument is
// ever interpreted. Standard input reads as empty and standard error is
// discarded. Fails only when the program cannot be started at all.
std::expected<ProgramOutput, std::string> run_program(const std::vector<std::string>& argv);

// Names the calling thread for debuggers and system monitors (cut to 15 bytes).
void name_current_thread(const char* name);

// The process's working folder, or an empty text when it cannot be found.
std::string working_folder();

}  // namespace vt::os
