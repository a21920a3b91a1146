// The chat filter's dictionary ("chat_filter.san", stored scrambled), as the
// database loader loads and unloads it, in its least form: the load reads
// nothing, is named a stand-in by the loader and answers true.
// Main thread only.
#pragma once

#include <cstdint>

bool load_chat_filter();
void unload_chat_filter();
