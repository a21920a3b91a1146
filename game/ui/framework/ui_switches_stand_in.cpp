#include "game/ui/framework/ui_switches_stand_in.h"

bool ui_interface_lock = false;
