#include <gtest/gtest.h>

#include <string>

#include "game/campaign/strategy_map/sundry.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/db/units/strat_sundries_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

class StratSundries : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override {
    db.unload();
    model_db_clear_created();
    data_error_reset();
  }
  bool read(const std::string& text) { return read_into(db, text); }
  static bool read_into(STRAT_SUNDRIES_DB& into, const std::string& text) {
    SCRIPT_READER reader(UNISTRING("sundries.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return into.read(reader);
  }
  STRAT_SUNDRIES_DB db;
};

TEST_F(StratSundries, ReadsTypesAndTheirModelLines) {
  struct CASE {
    const char* what;
    const char* text;
    int32_t types;
    const char* first_name;  // when types > 0
  } cases[] = {
      {"empty", "", 0, nullptr},
      {"no type first", "model_rigid\ta.hfm\n", 0, nullptr},
      {"comment only", "; nothing\n", 0, nullptr},
      {"a type", "type ring\nmodel_rigid\tring.hfm\n", 1, "ring"},
      {"a name with blanks", "type big ring\t; x\nmodel_rigid\tring.hfm\n", 1, "big ring"},
      {"type over type", "type first\ntype second\nmodel_rigid\tring.hfm\n", 1, "second"},
      {"another line ends the read", "type a\nmodel_rigid\ta.hfm\nicon x\ntype b\nmodel_rigid\tb.hfm\n", 1, "a"},
      {"a type without model at the end", "type a\nmodel_rigid\ta.hfm\ntype b\n", 1, "a"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(read(c.text));
    ASSERT_EQ(db.type_count(), c.types);
    if (c.types) {
      EXPECT_STREQ(db.type(0).name.text(), c.first_name);
    }
    EXPECT_FALSE(data_error_reported());
  }
}

TEST_F(StratSundries, ModelLineSettings) {
  struct CASE {
    const char* line;
    const char* file;
    uint8_t has_opacity;
    float opacity;
    uint8_t pulse, z_buffered, texture_resize;
  } cases[] = {
      {"model_rigid\tm.hfm\topacity 0.5 pulse z_buffered", "m.hfm", 1, 0.5f, 1, 1, 1},
      {"model_rigid\tm.hfm\tplain texture_no_resize", "m.hfm", 0, 1.0f, 0, 0, 0},
      {"model_rigid\tm.hfm\ttexture_no_resize", "m.hfm", 0, 1.0f, 0, 0, 1},  // the word passed over
      {"model_rigid\tm.hfm\tplain z_buffered texture_no_resize", "m.hfm", 0, 1.0f, 0, 1, 0},
      {"model_rigid\tm.hfm,opacity 0.25 pulse", "m.hfm", 1, 0.25f, 1, 0, 1},
      {"model_rigid\tm.hfm\tplain z_buffered pulse", "m.hfm", 0, 1.0f, 0, 1, 1},  // out of order: not read
      {"model_rigid\tm.hfm", "m.hfm", 0, 1.0f, 0, 0, 1},
      {"model_rigid m.hfm opacity 0.5", "m.hfm opacity 0.5", 0, 1.0f, 0, 0, 1},  // blanks belong to the file
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.line);
    STRAT_SUNDRIES_DB fresh;  // pulse and z_buffered are only ever set: each case starts afresh
    ASSERT_TRUE(read_into(fresh, std::string("type t\n") + c.line + "\n"));
    ASSERT_EQ(fresh.type_count(), 1);
    const SUNDRY_TYPE& type = fresh.type(0);
    EXPECT_STREQ(type.model_file.text(), c.file);
    EXPECT_EQ(type.has_opacity, c.has_opacity);
    EXPECT_FLOAT_EQ(type.opacity, c.opacity);
    EXPECT_EQ(type.pulse, c.pulse);
    EXPECT_EQ(type.z_buffered, c.z_buffered);
    EXPECT_EQ(type.texture_resize, c.texture_resize);
    EXPECT_EQ(type.model_count, 1);
  }
}

std::string types(int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    text += "type t" + std::to_string(i) + "\nmodel_rigid\tm" + std::to_string(i) + ".hfm\n";
  }
  return text;
}

TEST_F(StratSundries, AFourteenthTypeFails) {
  EXPECT_TRUE(read(types(13)));
  EXPECT_EQ(db.type_count(), 13);
  EXPECT_FALSE(data_error_reported());
  EXPECT_FALSE(read(types(14)));
  EXPECT_STREQ(data_error_text(),
               "Script Error in sundries.txt, at line 27, column 1.\n\nToo many SUNDRY types specified in "
               "descr_SUNDRY. The current maximum is 13.\nChange it in strat_sundries_db");
}

TEST_F(StratSundries, ASecondModelLineUnderOneTypeFails) {
  // Counting it would leave the next record empty and let 13 types count past
  // the table's end.
  EXPECT_FALSE(read(types(12) + "type last\nmodel_rigid\ta.hfm\nmodel_rigid\tb.hfm\n"));
  EXPECT_STREQ(data_error_text(),
               "Script Error in sundries.txt, at line 27, column 1.\n\nSUNDRY type last has more than one "
               "model_rigid line");
}

TEST_F(StratSundries, ModelsAndMarkersWithSerials) {
  ASSERT_TRUE(read("type plain\nmodel_rigid\tp.hfm\tnone texture_no_resize\n"
                   "type ring\nmodel_rigid\tr.hfm\topacity 0.5 pulse z_buffered\n"
                   "type flag\nmodel_rigid\tf.hfm\tnone z_buffered\n"));
  EXPECT_TRUE(db.create_models());
  EXPECT_EQ(db.serial_counter(), 3);
  struct CASE {
    const char* file;
    int32_t flags;
    int32_t resize;
    bool z_buffer;
  } cases[] = {{"p.hfm", 0x904, 0, false}, {"r.hfm", 0x904 | 0x60 | 0x18, 1, true}, {"f.hfm", 0x904 | 0x18, 1, true}};
  for (int32_t i = 0; i < 3; ++i) {
    const MODEL* model = db.type(i).model;
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->file_name.text(), cases[i].file);
    const int32_t expected[5] = {cases[i].flags, 0, 0, 0, cases[i].resize};
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(model->options[k], expected[k]) << i << " " << k;
    EXPECT_EQ(model->z_buffer, cases[i].z_buffer);
  }

  EXPECT_EQ(db.create_marker(HASHED_STRING("nothing")), nullptr);
  EXPECT_EQ(db.create_linked_marker(HASHED_STRING("nothing")), nullptr);
  SUNDRY* first = db.create_marker(HASHED_STRING("ring"));
  SUNDRY* second = db.create_marker(HASHED_STRING("ring"));
  STRAT_SUNDRY* rally = db.create_linked_marker(HASHED_STRING("flag"));
  ASSERT_TRUE(first && second && rally);
  EXPECT_EQ(first->serial, 3);
  EXPECT_EQ(second->serial, 4);
  EXPECT_EQ(rally->serial, 5);
  EXPECT_EQ(first->sundry_type, &db.type(1));
  EXPECT_EQ(first->type_id(), 32);
  EXPECT_EQ(first->visible, 0);
  EXPECT_EQ(first->kind, 10);
  EXPECT_EQ(first->glow_direction, 1);
  EXPECT_EQ(first->as_strat_sundry(), nullptr);
  EXPECT_EQ(rally->type_id(), 33);
  EXPECT_EQ(rally->path_display, -1);
  EXPECT_EQ(rally->as_strat_sundry(), rally);
  EXPECT_EQ(rally->sundry_type->model->file_name.text(), std::string("f.hfm"));
  HF_DELETE(first);
  HF_DELETE(second);
  HF_DELETE(rally);
}

TEST_F(StratSundries, TheSampleHoldsEveryMarkerType) {
  SCRIPT_READER reader(UNISTRING(VALDREC_SOURCE_DIR "/data/descr_strat_sundries.txt"));
  ASSERT_TRUE(db.read(reader));
  const char* names[] = {"selected_land_unit_card", "selected_ship_unit_card", "character_select",
                         "character_hover",         "settlement_select",       "settlement_hover",
                         "rally_point_selection",   "rally_point_hover",       "enemy_character_select",
                         "enemy_settlement_select", "rally_point",             "circle_highlight",
                         "square_highlight"};
  ASSERT_EQ(db.type_count(), 13);
  int32_t with_opacity = 0, pulsing = 0, z_buffered = 0;
  for (int32_t i = 0; i < 13; ++i) {
    EXPECT_STREQ(db.type(i).name.text(), names[i]);
    EXPECT_EQ(db.type(i).model_count, 1);
    with_opacity += db.type(i).has_opacity;
    pulsing += db.type(i).pulse;
    z_buffered += db.type(i).z_buffered;
  }
  EXPECT_GT(with_opacity, 0);
  EXPECT_GT(pulsing, 0);
  EXPECT_GT(z_buffered, 0);
  EXPECT_FALSE(data_error_reported());
}

}  // namespace
