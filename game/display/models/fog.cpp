#include "game/display/models/fog.h"

#include <cmath>

namespace {

// ln(1 / (1 - fraction)) for the exponential fog, its square root for the
// squared one: the fog's reach at that fraction times its density.
float fog_reach(int32_t kind, float fraction) {
  const float reach = std::log(1.0f / (1.0f - fraction));
  return kind == 2 ? std::sqrt(reach) : reach;
}

}  // namespace

float fog_distance_for_density(int32_t kind, float density, float near, float far, float fraction) {
  if (kind == 0) return far - (far - near) * (1.0f - fraction);
  return kind == 1 || kind == 2 ? fog_reach(kind, fraction) / density : 0.0f;
}

float fog_density_for_distance(int32_t kind, float fraction, float distance) {
  return kind == 1 || kind == 2 ? fog_reach(kind, fraction) / distance : 0.0f;
}
