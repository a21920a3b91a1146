// Everything of the former stand-in is built in game_start.cpp and
// static_blocks.cpp.
