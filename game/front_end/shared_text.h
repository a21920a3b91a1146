// The shared string table of the front end: the localised texts that the
// whole game asks for by number.
//
// Until the string-table files are read this answers, for every number, the
// placeholder "#<number>" ("#31"), so callers and their tests can see which
// text they asked for. The real table keeps the same call.
//
// Main thread only (UNISTRING is).
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"

// The localised text numbered number of the shared string table.
UNISTRING shared_text(int32_t number);
