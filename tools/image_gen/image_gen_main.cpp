#include "tools/image_gen/image_gen.h"

int main(int argc, char** argv) { return image_gen_run(argc, argv); }
