// The program's entry: the arguments become the one command-line text the
// option parser reads, and win_main does the rest.
#include <string>

#include "game/shell/program_entry.h"

int main(int argc, char** argv) {
  const std::string process_line = command_line_from_arguments(argc, argv, true);
  const std::string arguments = command_line_from_arguments(argc, argv, false);
  return win_main(process_line.c_str(), arguments.c_str());
}
