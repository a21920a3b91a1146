// The step trace: the names of the steps a mode handler's open, acquire,
// release, close, tick and frame carry out, in order, so that tests can
// compare a whole sequence with the one it must follow.
//
// Off at start: a normal run never grows it. A test turns it on, clears it,
// drives a handler and reads it back. Each service notes its own operation
// under its type and operation name ("BATTLE_MAP::open"); steps of services
// that have no named operation yet are noted by the handler that asks for them.
//
// State: the on switch and the names. Main thread only.
#pragma once

#include <string>
#include <vector>

void step_trace_enable(bool on);
bool step_trace_enabled();
std::vector<std::string>& step_trace();
// Appends name while the trace is on.
void step_trace_note(const char* name);
