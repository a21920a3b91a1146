#include "game/util/block_trace.h"

namespace {

std::vector<std::string> trace;

}  // namespace

std::vector<std::string>& static_block_trace() { return trace; }

void static_block_trace_note(const char* event, const char* name) {
  std::string text(event);
  text += name;
  trace.push_back(text);
}
