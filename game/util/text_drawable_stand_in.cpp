#include "game/util/text_drawable_stand_in.h"

TEXT_DRAWABLE* campaign_text_drawable = nullptr;
