// The display databases' utility tasks, in their least form until the
// display database readers are built: building the animation database,
// checking the unit models and validating the model database each log that
// there is nothing to do yet and succeed.
#pragma once

// Builds the animation packs from their sources (utility task "animdb").
bool build_animation_database();
// Checks every unit's models (utility task "unit_models").
bool check_unit_models();
// Validates the model database (utility task "validate_models").
bool validate_model_database();
