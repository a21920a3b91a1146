// hfm_gen <description.txt> <model.hfm>: writes a model file from its text
// description (hfm_gen_description.h).
#include <cstdio>
#include <string>

#include "tools/hfm_gen/hfm_gen_description.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hfm_gen <description.txt> <model.hfm>\n");
    return 2;
  }
  std::string error;
  if (!hfm_gen_build(argv[1], argv[2], error)) {
    std::fprintf(stderr, "hfm_gen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
