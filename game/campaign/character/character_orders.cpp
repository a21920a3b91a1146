// The least forms of what the faction's unit group orders ask of a
// character: planning an action or a move, taking the planned action and
// taking over from a previous general.
#include <string>

#include "game/campaign/character/character.h"
#include "game/db/campaign/character_db.h"

namespace {

// Gives the action the path the test switches of the planner ask for.
bool plan(CHARACTER_ACTION_DETAILS& action) {
  if (CHARACTER::refuse_plans != 0) return false;
  action.path_steps = CHARACTER::plan_steps;
  action.special_step = CHARACTER::plan_special_step;
  return true;
}

}  // namespace

bool CHARACTER::carry_out_action(CHARACTER_ACTION_DETAILS& action, bool adjacent) {
  if (!plan(action)) return false;
  planned_actions.push_back({action.description(), Point{-1, -1}, adjacent, false, false});
  return true;
}

bool CHARACTER::order_move(CHARACTER_ACTION_DETAILS& action, Point tile, bool force, bool strict) {
  if (!plan(action)) return false;
  action.target_x = tile.x;
  action.target_y = tile.y;
  planned_actions.push_back({action.description(), tile, false, force, strict});
  return true;
}

void CHARACTER::set_action(const CHARACTER_ACTION_DETAILS& action) {
  action_details = action.clone();
  ++movement_queued;
}

void CHARACTER::take_over_from(CHARACTER* previous) {
  if (previous == nullptr || previous == this) return;
  taken_over_from = previous;
  siege_target = previous->siege_target;
  if (get_type() == CHARACTER_TYPE_ADMIRAL) movement_points = previous->movement_points;
}
