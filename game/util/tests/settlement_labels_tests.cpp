// Settlement labels over a stand-in map: projection with hand values, the
// eye's back side, alignment by column, the two named offsets and the
// outline drawn before the name, through the UI font's recorded draws.
#include "game/util/settlement_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/util/tests/fixed_font.h"

namespace {

class NOT_A_SETTLEMENT : public STRATEGY_MAP_OBJECT {
 public:
  int32_t type_id() const override { return 5; }
};

struct LABEL {
  std::u16string text;
  int32_t x, y;  // of the name itself, the font's baseline (11) included
};

class SettlementLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    world.set_size(6, 4, 1);
    set_world_map(&world);
    set_strategy_map(&map);
    map.place_object(&byzantium, 0, 0);
    map.place_object(&nicomedia, 2, 3);
    map.place_object(&unnamed, 2, 3);
    map.place_object(&ash, 4, 3);
    map.place_object(&other, 5, 1);
    labels.font = &fixed.font;
    // w = z after the view's shift along z, x and y as they are.
    labels.view = identity();
    labels.projection = identity();
    labels.projection.m[2][3] = 1.0f;
    labels.projection.m[3][3] = 0.0f;
    ui_font_manager().draws.clear();
    ui_font_manager().recording = true;
  }
  void TearDown() override {
    ui_font_manager().recording = false;
    ui_font_manager().draws.clear();
    set_strategy_map(nullptr);
    set_world_map(nullptr);
  }
  static GFX_MATRIX identity() {
    GFX_MATRIX m{};
    for (int k = 0; k < 4; ++k) m.m[k][k] = 1.0f;
    return m;
  }
  // The names drawn (every 25th draw, after its 24 outline draws).
  std::vector<LABEL> names() const {
    std::vector<LABEL> out;
    const std::vector<UI_FONT_DRAW>& draws = ui_font_manager().draws;
    for (size_t k = 24; k < draws.size(); k += 25) out.push_back(LABEL{draws[k].text, draws[k].x, draws[k].y});
    return out;
  }

  FIXED_FONT fixed{10, 2};
  WORLD_MAP world;
  STRATEGY_MAP map;
  SETTLEMENT byzantium{u"Byzantium"};
  SETTLEMENT nicomedia{u"Nicomedia"};
  SETTLEMENT ash{u"Ash"};
  SETTLEMENT unnamed;
  NOT_A_SETTLEMENT other;
  SETTLEMENT_LABELS labels{&map};
};

TEST_F(SettlementLabels, ProjectedAlignedAndOffset) {
  labels.view.m[3][2] = 1.5f;  // z = row + 2
  labels.draw(false);
  ASSERT_EQ(ui_font_manager().draws.size(), 75u);
  const std::vector<LABEL> got = names();
  // Byzantium (0, 0): ground (0.5, 2.5, 2) -> (640, -96), 10 up, centred on 88.
  // Nicomedia (2, 3): (2.5, -0.75, 5) -> (768, 442), 10 down, centred.
  // Ash (4, 3), a column of the last two: (4.5, -0.75, 5) -> (973, 442), right-aligned on 28.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].text, u"Byzantium");
  EXPECT_EQ(got[0].x, 640 - 44);
  EXPECT_EQ(got[0].y, -96 - 10 + 11);
  EXPECT_EQ(got[1].text, u"Nicomedia");
  EXPECT_EQ(got[1].x, 768 - 44);
  EXPECT_EQ(got[1].y, 442 + 10 + 11);
  EXPECT_EQ(got[2].text, u"Ash");
  EXPECT_EQ(got[2].x, 973 - 28);
  EXPECT_EQ(got[2].y, 442 + 11);
  // Drawn at once with the deferral switch off, and the switch back on after.
  EXPECT_EQ(ui_font_manager().draws[24].deferred, 0);
  EXPECT_EQ(ui_font_manager().draws[24].at_once, 1);
  EXPECT_EQ(ui_font_manager().deferral, 1);
}

TEST_F(SettlementLabels, OutlineGoesRoundTheNameFirst) {
  for (bool light : {false, true}) {
    ui_font_manager().draws.clear();
    labels.view.m[3][2] = 1.5f;
    labels.draw(light);
    const std::vector<UI_FONT_DRAW>& draws = ui_font_manager().draws;
    ASSERT_GE(draws.size(), 25u);
    const COLOUR outline = light ? COLOUR{255, 255, 255, 255} : COLOUR{0, 0, 0, 255};
    size_t k = 0;
    for (int32_t dy = -2; dy <= 2; ++dy) {
      for (int32_t dx = -2; dx <= 2; ++dx) {
        if (dx == 0 && dy == 0) continue;
        EXPECT_EQ(draws[k].x, draws[24].x + dx) << k;
        EXPECT_EQ(draws[k].y, draws[24].y + dy) << k;
        EXPECT_EQ(draws[k].colour, outline) << k;
        ++k;
      }
    }
    EXPECT_EQ(draws[24].colour, (COLOUR{255, 255, 255, 255}));
  }
}

TEST_F(SettlementLabels, BehindTheEyeOrWithoutAFontNothingIsDrawn) {
  labels.view.m[3][2] = -1.0f;  // row 0 lies at z = -0.5, behind the eye
  int32_t x = 0;
  int32_t y = 0;
  EXPECT_FALSE(labels.project(&x, &y, GFX_VECTOR{0.5f, 2.5f, 0.5f}));
  EXPECT_FALSE(labels.project(&x, &y, GFX_VECTOR{0.5f, 2.5f, 1.0f}));  // w = 0
  labels.draw(false);
  std::vector<std::u16string> texts;
  for (const LABEL& label : names()) texts.push_back(label.text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Nicomedia", u"Ash"}));

  ui_font_manager().draws.clear();
  labels.font = nullptr;
  labels.draw(false);
  EXPECT_TRUE(ui_font_manager().draws.empty());
}

}  // namespace
