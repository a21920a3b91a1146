// The events the game raises for the triggers, in their least form: an event
// is a name and its character record, and raise_event keeps each one in a
// list that tests read (no trigger runs yet); the world's script monitors
// are offered each event first. The trigger system replaces
// them here, under the same names. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CHARACTER_RECORD;

struct TRIGGER_EVENT {
  const char* name = nullptr;                 // the event's name ("HireMercenaries")
  const CHARACTER_RECORD* record = nullptr;  // its character context, null none
  int32_t number = -1;                        // the value it carries ("Disaster": 0..10), -1 none
};

void raise_event(const TRIGGER_EVENT& event);
// Every event raised since the last clear (tests).
std::vector<TRIGGER_EVENT>& raised_events();
