#include "game/util/step_trace.h"

namespace {

bool trace_on = false;
std::vector<std::string> trace;

}  // namespace

void step_trace_enable(bool on) { trace_on = on; }
bool step_trace_enabled() { return trace_on; }
std::vector<std::string>& step_trace() { return trace; }

void step_trace_note(const char* name) {
  if (trace_on) trace.emplace_back(name);
}
