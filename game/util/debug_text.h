// TEXT_SINK: a stream-like target for debug listings.
//
// The script engine's scope listing writes its lines into one. Each write
// hands the text to the one global output function with the sink's handle
// word; the program installs none, so writes are dropped unless a tool or a
// test installs one.
//
// TEXT_SINK fields:
//   handle  32-bit word that the output function interprets
//
// Main thread only.
#pragma once

#include <cstdint>

struct TEXT_SINK {
  uint32_t handle = 0;  // meaning is the output function's
};

// The output function (handle word, zero-terminated text); null: drop.
using TEXT_SINK_OUTPUT = void (*)(uint32_t handle, const char* text);
extern TEXT_SINK_OUTPUT text_sink_output;

// Passes text to the output function; returns sink for chained writes.
TEXT_SINK& text_sink_write(TEXT_SINK& sink, const char* text);
// The value's decimal digits, written as above.
TEXT_SINK& text_sink_write_unsigned(TEXT_SINK& sink, uint32_t value);
