#include "tools/map_painter/map_painter.h"

int main(int argc, char** argv) { return make_map_run(argc, argv); }
