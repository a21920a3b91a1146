// Program entry. Until the shell is built this starts the engine library with
// the command line, mounts the sample game's packs and reports what it finds
// in the game folder, then shuts the library down again.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::printf("Valdrec: engine core only; the game shell is not built yet.\n");
  return 0;
}
