// The model renderers on the GL device (Mesa's software rasteriser in
// tests), driven as the movie models drive them through tools/hfm_view, and
// compared with golden pictures: the sample figure (rigid shield, flexi
// body, weighted arm) at three animation times, the sample scene's
// morphing barrel at its two keys, the figure's normal glyphs, and the
// figure at LOD fractions 0 and one half.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tools/hfm_view/hfm_view.h"
#include "zi_dudi/display/tests/support/display_screens.h"

namespace {

constexpr uint32_t PICTURE_SIDE = 96;

SCREEN to_screen(const HFM_VIEW_PICTURE& picture) {
  SCREEN screen;
  screen.width = static_cast<int32_t>(picture.width);
  screen.height = static_cast<int32_t>(picture.height);
  screen.pixels = picture.pixels;
  return screen;
}

struct VIEW_CASE {
  const char* golden;      // name under hfm/render/tests/fixtures
  const char* model;       // below the repository root
  float time_of_duration;  // 0 first key, 1 last
  float lod;               // below 0: no LOD meshes
  bool glyphs;
};

void PrintTo(const VIEW_CASE& c, std::ostream* out) { *out << c.golden; }

class HfmViewGl : public ::testing::TestWithParam<VIEW_CASE> {};

}  // namespace

TEST_P(HfmViewGl, PictureMatchesItsGolden) {
  const VIEW_CASE& c = GetParam();
  HFM_VIEW_OPTIONS options;
  options.model = std::string(VALDREC_SOURCE_DIR) + "/" + c.model;
  options.size = PICTURE_SIDE;
  options.lod_fraction = c.lod;
  options.glyphs = c.glyphs;
  HFM_VIEW view;
  std::string error;
  if (!view.open(options, &error)) {
    if (error.find("EGL") != std::string::npos) GTEST_SKIP() << error;
    FAIL() << error;
  }
  HFM_VIEW_PICTURE picture;
  ASSERT_TRUE(view.render(view.duration() * c.time_of_duration, &picture));
  const std::string name = std::string("HfmViewGl.") + c.golden;
  EXPECT_TRUE(screens_match_golden(name, to_screen(picture),
                                   std::string(VALDREC_SOURCE_DIR) + "/hfm/render/tests/fixtures/" + c.golden + ".png",
                                   8, 20));
}

INSTANTIATE_TEST_SUITE_P(
    Models, HfmViewGl,
    ::testing::Values(VIEW_CASE{"figure_start", "data/models/sample_figure.hfm", 0.0f, -1.0f, false},
                      VIEW_CASE{"figure_quarter", "data/models/sample_figure.hfm", 0.25f, -1.0f, false},
                      VIEW_CASE{"figure_half", "data/models/sample_figure.hfm", 0.5f, -1.0f, false},
                      VIEW_CASE{"scene_first_key", "data/models/sample_scene.hfm", 0.0f, -1.0f, false},
                      VIEW_CASE{"scene_last_key", "data/models/sample_scene.hfm", 1.0f, -1.0f, false},
                      VIEW_CASE{"figure_glyphs", "data/models/sample_figure.hfm", 0.0f, -1.0f, true},
                      VIEW_CASE{"figure_lod_0", "data/models/sample_figure.hfm", 0.0f, 0.0f, false},
                      VIEW_CASE{"figure_lod_half", "data/models/sample_figure.hfm", 0.0f, 0.5f, false}),
    [](const ::testing::TestParamInfo<VIEW_CASE>& info) { return std::string(info.param.golden); });
