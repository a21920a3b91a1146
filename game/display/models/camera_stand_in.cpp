#include "game/display/models/camera_stand_in.h"

CAMERA_CONTROLLER_STACK& camera_controller_stack() {
  static CAMERA_CONTROLLER_STACK stack;
  return stack;
}
