#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/campaign/world/solar_system.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float EARTH_ORBIT = 149600000.0f;
constexpr float MOON_ORBIT = 384400.0f;

class SolarSystem : public ::testing::Test {
 protected:
  void load(const std::string& text) { system.load_text(text.data(), static_cast<uint32_t>(text.size())); }
  SOLAR_SYSTEM system;
};

TEST_F(SolarSystem, BodiesAtTimeZeroAndHalfAYear) {
  load("");
  ASSERT_TRUE(system.is_loaded());
  ASSERT_NE(system.find_body(0), nullptr);
  EXPECT_EQ(system.find_body(3), nullptr);
  const float half_year_moon = 0.5f / 0.07485205f * 2 * PI;
  struct CASE {
    float t;
    int32_t id;
    float x, y, z;
    float rotation;
  };
  const CASE cases[] = {
      {0.0f, 0, 0, 0, 0, 0},
      {0.0f, 1, EARTH_ORBIT, 0, 0, PI / 2},
      {0.0f, 2, EARTH_ORBIT, 0, MOON_ORBIT, 0},
      {0.5f, 1, -EARTH_ORBIT, 0, 0, PI / 2 + PI - 2 * PI * 0.5f / 0.002739726f},
      {0.5f, 2, -EARTH_ORBIT + MOON_ORBIT * std::sin(half_year_moon), 0, MOON_ORBIT * std::cos(half_year_moon),
       2 * half_year_moon},
  };
  for (const CASE& c : cases) {
    system.update(c.t);
    const CELESTIAL_BODY* body = system.find_body(c.id);
    ASSERT_NE(body, nullptr);
    SCOPED_TRACE(testing::Message() << "t " << c.t << " body " << c.id);
    // Positions are single precision on a 150-million-km orbit: 100 km.
    EXPECT_NEAR(body->position.x, c.x, 100.0f);
    EXPECT_NEAR(body->position.y, c.y, 100.0f);
    EXPECT_NEAR(body->position.z, c.z, 100.0f);
    EXPECT_NEAR(body->rotation, c.rotation, 1e-3f * std::fabs(c.rotation) + 1e-5f);
  }
  // The moon relative to the earth is exact to the metre.
  system.update(0.0f);
  EXPECT_NEAR(system.find_body(2)->position.z - system.find_body(1)->position.z, MOON_ORBIT, 0.1f);
  system.unload();
  EXPECT_FALSE(system.is_loaded());
  EXPECT_EQ(system.find_body(1), nullptr);
}

TEST_F(SolarSystem, ObserverFrameAndSky) {
  load("");
  system.update(0.0f);
  // Latitude 0 is raised to pi/4 - k x 22 degrees; at t = 0 the earth's axis
  // leans along its position, k = 1.
  const OBSERVER_FRAME frame = system.observer_frame(1, 0.0f);
  const SKY_VECTOR axis = system.find_body(1)->spin_axis;
  const float lifted = std::asin(frame.zenith.x * axis.x + frame.zenith.y * axis.y + frame.zenith.z * axis.z);
  EXPECT_NEAR(lifted, 0.4014f, 1e-3f);
  EXPECT_NEAR(frame.north.x * frame.zenith.x + frame.north.y * frame.zenith.y + frame.north.z * frame.zenith.z, 0.0f,
              1e-5f);
  const OBSERVER_FRAME high = system.observer_frame(1, 1.2f);
  EXPECT_NEAR(std::asin(high.zenith.x * axis.x + high.zenith.y * axis.y + high.zenith.z * axis.z), 1.2f, 1e-3f);

  for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f}) {
    system.update(t);
    const OBSERVER_FRAME f = system.observer_frame(1, 0.7f);
    const SKY_POSITION sun = system.body_in_observer_sky(0, f.position, f.north, f.zenith);
    EXPECT_EQ(sun.phase, 0.0f);
    EXPECT_NEAR(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z, 1.0f, 1e-4f);
    EXPECT_NEAR(sun.size, 676313.0f / EARTH_ORBIT, 1e-6f);
    const SKY_POSITION moon = system.body_in_observer_sky(2, f.position, f.north, f.zenith);
    EXPECT_GE(moon.phase, 0.0f);
    EXPECT_LT(moon.phase, 2 * PI);
  }
  const SKY_POSITION none = system.body_in_observer_sky(9, frame.position, frame.north, frame.zenith);
  EXPECT_EQ(none.size, 0.0f);
  EXPECT_EQ(system.apparent_size_scale(1, 0, frame.position, 100.0f, 0.01f), 5.0f);
}

TEST_F(SolarSystem, StarsOfTheFile) {
  struct CASE {
    const char* name;
    std::string text;
    size_t stars;
    SKY_VECTOR first;
    float size;
  };
  const float s45 = std::sin(45 * 0.017453292f), c45 = std::cos(45 * 0.017453292f);
  const float s30 = std::sin(30 * 0.017453292f), c30 = std::cos(30 * 0.017453292f);
  const CASE cases[] = {
      {"straight up", "distant\n{\n stars\n {\n  0 0\n }\n}\n", 1, {0, 1, 0}, 1.0f},
      {"angles and size", "distant\n{\n stars\n {\n  30 45 2\n }\n}\n", 1, {s45 * s30, c45, -s45 * c30}, 2.0f},
      {"offset of two words ignored", "distant\n{\n global_offset 0\n stars\n {\n  0 0\n }\n}\n", 1, {0, 1, 0}, 1.0f},
      {"offset of four words ignored", "distant\n{\n global_offset 0 90 1\n stars\n {\n  0 0\n }\n}\n", 1, {0, 1, 0},
       1.0f},
      {"offset tips the sky", "distant\n{\n global_offset 0 90\n stars\n {\n  0 0\n }\n}\n", 1, {0, 0, -1}, 1.0f},
      {"later offset wins", "distant\n{\n global_offset 0 90\n global_offset 0 0\n stars\n {\n  0 0\n }\n}\n", 1,
       {0, 1, 0}, 1.0f},
      {"other blocks skipped", "near\n{\n stars\n {\n  0 0\n }\n}\ndistant\n{\n other\n {\n  0 0\n }\n}\n", 0, {}, 0},
      {"one-word lines skipped", "distant\n{\n stars\n {\n  7\n random\n }\n}\n", 0, {}, 0},
      {"random count below one", "distant\n{\n stars\n {\n  random 0\n  random -3\n }\n}\n", 0, {}, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.text);
    ASSERT_EQ(system.get_stars().size(), c.stars);
    if (c.stars == 0) continue;
    const SKY_STAR& star = system.get_stars()[0];
    EXPECT_NEAR(star.direction.x, c.first.x, 1e-5f);
    EXPECT_NEAR(star.direction.y, c.first.y, 1e-5f);
    EXPECT_NEAR(star.direction.z, c.first.z, 1e-5f);
    EXPECT_FLOAT_EQ(star.width, c.size * 0.01f);
    EXPECT_EQ(star.height, star.width);
    EXPECT_EQ(star.kind, 0);
    EXPECT_EQ(star.colour[0] & star.colour[1] & star.colour[2], 255);
  }

  // Two random lines with the same arguments give the same stars, inside their limits.
  load("distant\n{\n stars\n {\n  random 20 10 20 30 40 0.5 1.5\n  random 20 10 20 30 40 0.5 1.5\n }\n}\n");
  const std::vector<SKY_STAR>& stars = system.get_stars();
  ASSERT_EQ(stars.size(), 40u);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(stars[i].direction.x, stars[i + 20].direction.x);
    EXPECT_EQ(stars[i].width, stars[i + 20].width);
    EXPECT_GE(stars[i].width, 0.005f);
    EXPECT_LE(stars[i].width, 0.015f);
    const float beta = std::acos(stars[i].direction.y) / 0.017453292f;
    EXPECT_GE(beta, 30.0f - 1e-3f);
    EXPECT_LE(beta, 40.0f + 1e-3f);
  }
  load("distant\n{\n stars\n {\n  random 2000000000\n }\n}\n");
  EXPECT_EQ(system.get_stars().size(), static_cast<size_t>(SKY_STARS_PER_LINE));
}

}  // namespace
