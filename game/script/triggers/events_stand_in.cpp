#include "game/script/triggers/events_stand_in.h"

void raise_event(const TRIGGER_EVENT& event) { raised_events().push_back(event); }

std::vector<TRIGGER_EVENT>& raised_events() {
  static std::vector<TRIGGER_EVENT> events;
  return events;
}
