#include "game/util/battlefield_object.h"

#include <string>

#include "game/util/step_trace.h"

void BATTLEFIELD_OBJECT::note(const char* operation) const {
  if (!step_trace_enabled()) return;
  std::string text(name);
  text += "::";
  text += operation;
  step_trace_note(text.c_str());
}

void BATTLEFIELD_OBJECT::open() {
  note("open");
  ++opened;
}

void BATTLEFIELD_OBJECT::close() {
  note("close");
  --opened;
}

void BATTLEFIELD_OBJECT::acquire() {
  note("acquire");
  ++acquired;
}

void BATTLEFIELD_OBJECT::release() {
  note("release");
  --acquired;
}

void BATTLEFIELD_OBJECT::tick() {
  note("tick");
  ++ticks;
}

void BATTLEFIELD_OBJECT::frame() {
  note("frame");
  ++frames;
}
