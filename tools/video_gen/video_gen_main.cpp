#include "tools/video_gen/video_gen.h"

int main(int argc, char** argv) { return video_gen_run(argc, argv); }
