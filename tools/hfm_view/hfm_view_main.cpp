// hfm_view <model.hfm> [-frames N] [-out <folder>] [-size S] [-lod F]
// [-glyphs]: draws a model file headless into N pictures (hfm_view.h).
#include <string>
#include <vector>

#include "tools/hfm_view/hfm_view.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return hfm_view_command(arguments);
}
