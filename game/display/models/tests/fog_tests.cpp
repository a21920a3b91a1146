#include <gtest/gtest.h>

#include <cmath>

#include "game/display/models/fog.h"

namespace {

TEST(FogFormulas, DistanceAndDensityByKind) {
  struct CASE {
    int32_t kind;
    float density, near, far, fraction, distance;
  };
  const float ln2 = std::log(2.0f), ln10 = std::log(10.0f);
  const CASE cases[] = {
      {0, 0.5f, 100.0f, 500.0f, 0.5f, 300.0f},      // linear: between near and far
      {0, 0.5f, 100.0f, 500.0f, 0.0f, 100.0f},
      {1, 0.01f, 0.0f, 0.0f, 0.5f, ln2 / 0.01f},    // exponential: half the fog
      {1, 0.01f, 0.0f, 0.0f, 0.9f, ln10 / 0.01f},   // nearly all of it
      {2, 0.01f, 0.0f, 0.0f, 0.5f, std::sqrt(ln2) / 0.01f},
      {3, 0.01f, 0.0f, 0.0f, 0.5f, 0.0f},           // no such kind
  };
  for (const CASE& c : cases) {
    EXPECT_NEAR(fog_distance_for_density(c.kind, c.density, c.near, c.far, c.fraction), c.distance,
                1e-5f * c.distance + 1e-6f)
        << c.kind << " " << c.fraction;
    if (c.kind == 1 || c.kind == 2) {
      EXPECT_NEAR(fog_density_for_distance(c.kind, c.fraction, c.distance), c.density, 1e-7f);
    } else {
      EXPECT_EQ(fog_density_for_distance(c.kind, c.fraction, 300.0f), 0.0f);
    }
  }
}

}  // namespace
