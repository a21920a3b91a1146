// The scene lighting's start-up load, as the database loader calls it, in
// its least form: a stand-in that reads nothing, is named a stand-in by the loader and
// answers true.
// Main thread only.
#pragma once

#include <cstdint>

bool load_lighting();
