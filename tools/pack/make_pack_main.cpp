// make_pack: writes a pack archive from files on disk (see make_pack_command.h).
#include <cstdio>

#include "tools/pack/make_pack_command.h"

int main(int argc, char** argv) { return make_pack_run(argc, argv, stdout, stderr); }
