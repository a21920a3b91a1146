#include "game/display/models/fog.h"

#include <cmath>

float fog_distance_for_density(int32_t kind, float density, float near, float far, float fraction) {
  switch (kind) {
    case 0:
      return far - (far - near) * (1.0f - fraction);
    case 1:
      return std::log(1.0f / (1.0f - fraction)) / density;
    case 2:
      return std::sqrt(std::log(1.0f / (1.0f - fraction))) / density;
    default:
      return 0.0f;
  }
}

float fog_density_for_distance(int32_t kind, float fraction, float distance) {
  switch (kind) {
    case 1:
      return std::log(1.0f / (1.0f - fraction)) / distance;
    case 2:
      return std::sqrt(std::log(1.0f / (1.0f - fraction))) / distance;
    default:
      return 0.0f;
  }
}
