#include "game/script/triggers/events_stand_in.h"

#include "game/campaign/world/world.h"

void raise_event(const TRIGGER_EVENT& event) {
  // The world's script monitors see every event first.
  if (WORLD* world = get_world()) world->offer_event_to_monitors(event);
  raised_events().push_back(event);
}

std::vector<TRIGGER_EVENT>& raised_events() {
  static std::vector<TRIGGER_EVENT> events;
  return events;
}
