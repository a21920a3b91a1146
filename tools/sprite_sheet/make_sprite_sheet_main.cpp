#include <cstdio>

#include "tools/sprite_sheet/sprite_sheet_writer.h"

int main(int argc, char** argv) { return make_sprite_sheet_run(argc, argv, stderr); }
