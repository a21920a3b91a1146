// The fog formulas of the scene lighting: distance for a density and density
// for a distance, for the three fog kinds.
//   kind 0 (linear)       distance = far - (far - near) x (1 - fraction)
//   kind 1 (exponential)  distance = ln(1 / (1 - fraction)) / density
//   kind 2 (squared)      distance = sqrt(ln(1 / (1 - fraction))) / density
// fraction is the share of the fog reached at that distance (0.5 half, 0.9
// nearly all). Other kinds answer 0. Single precision; pure functions.
#pragma once

#include <cstdint>

float fog_distance_for_density(int32_t kind, float density, float near, float far, float fraction);
// kind 1: ln(1 / (1 - fraction)) / distance; kind 2: its square root over
// the distance; other kinds 0.
float fog_density_for_distance(int32_t kind, float fraction, float distance);
