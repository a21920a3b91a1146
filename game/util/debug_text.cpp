#include "game/util/debug_text.h"

#include "zi_dudi/core/core_options.h"

TEXT_SINK_OUTPUT text_sink_output = nullptr;

TEXT_SINK& text_sink_write(TEXT_SINK& sink, const char* text) {
  if (text_sink_output && text) text_sink_output(sink.handle, text);
  return sink;
}

TEXT_SINK& text_sink_write_unsigned(TEXT_SINK& sink, uint32_t value) {
  return text_sink_write(sink, unsigned_to_text(value, 10));
}
