#include "tools/font_gen/font_gen.h"

int main(int argc, char** argv) { return font_gen_run(argc, argv); }
