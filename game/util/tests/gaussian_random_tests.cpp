// Gaussian draws: defaults, the spare deviate, seeding, clamping and the
// shape of the distribution over many draws.
#include <gtest/gtest.h>

#include <cmath>

#include "game/util/gaussian_random.h"

TEST(GaussianRandom, DefaultsReturnTheMeanWhileTheGeneratorAdvancesEveryOtherCall) {
  GAUSSIAN_RANDOM g(1234);
  EXPECT_EQ(g.generator.state, 1234u);
  EXPECT_EQ(g.mean, 1.0f);
  EXPECT_EQ(g.deviation, 0.0f);
  EXPECT_EQ(g.lower_bound, -1.0e20f);
  EXPECT_EQ(g.upper_bound, 1.0e20f);
  EXPECT_EQ(g.last_value, 0.0f);
  EXPECT_FALSE(g.have_spare);
  uint32_t state = g.generator.state;
  for (int call = 0; call < 6; ++call) {
    EXPECT_EQ(g.next(), 1.0f);
    EXPECT_EQ(g.last_value, 1.0f);
    const bool advanced = g.generator.state != state;
    EXPECT_EQ(advanced, call % 2 == 0) << call;  // a fresh pair, then its spare
    state = g.generator.state;
  }
}

TEST(GaussianRandom, PairsSeedsAndSetters) {
  GAUSSIAN_RANDOM a(77);
  GAUSSIAN_RANDOM b(77);
  GAUSSIAN_RANDOM c(78);
  EXPECT_EQ(a.set_word1(0.0f), 0.0f);
  EXPECT_EQ(a.set_word2(2.0f), 2.0f);
  b.set_word1(0.0f);
  b.set_word2(2.0f);
  c.set_word1(0.0f);
  c.set_word2(2.0f);
  int differences = 0;
  for (int i = 0; i < 50; ++i) {
    const float x = a.next();
    EXPECT_EQ(x, b.next()) << i;  // bit for bit
    differences += x != c.next();
    if (i % 2 == 0) {
      EXPECT_EQ(x, a.first_normal * 2.0f);  // the first deviate of the new pair
      EXPECT_TRUE(a.have_spare);
    } else {
      EXPECT_EQ(x, a.spare_normal * 2.0f);  // then its spare
      EXPECT_FALSE(a.have_spare);
    }
  }
  EXPECT_GT(differences, 45);
}

TEST(GaussianRandom, BoundsClampAndTheDistributionIsNormal) {
  GAUSSIAN_RANDOM clamped(5);
  clamped.set_word1(0.0f);
  clamped.set_word2(1.0f);
  clamped.lower_bound = -0.5f;
  clamped.upper_bound = 0.5f;
  int at_bounds = 0;
  for (int i = 0; i < 2000; ++i) {
    const float x = clamped.next();
    ASSERT_GE(x, -0.5f);
    ASSERT_LE(x, 0.5f);
    at_bounds += x == -0.5f || x == 0.5f;
  }
  EXPECT_GT(at_bounds, 1000);  // about 62% of a unit normal lies beyond +-0.5

  GAUSSIAN_RANDOM g(2024);
  g.set_word1(3.0f);
  g.set_word2(2.0f);
  const int n = 40000;
  double sum = 0.0, sum_sq = 0.0;
  int within_one = 0;
  for (int i = 0; i < n; ++i) {
    const double x = g.next();
    sum += x;
    sum_sq += x * x;
    within_one += std::fabs(x - 3.0) < 2.0;
  }
  const double mean = sum / n;
  EXPECT_NEAR(mean, 3.0, 0.05);
  EXPECT_NEAR(std::sqrt(sum_sq / n - mean * mean), 2.0, 0.05);
  EXPECT_NEAR(static_cast<double>(within_one) / n, 0.6827, 0.01);
}
