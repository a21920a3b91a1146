#include <gtest/gtest.h>

#include <string>

#include "game/db/campaign/tests/db_test_support.h"
#include "game/db/units/ship_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "platform/win/win_events.h"
#include "platform/win/win_message_box.h"

namespace {

const char* const LINES[] = {"type galley one", "ship_type war", "carrying_capacity 7", "size 10",
                             "speed 5",         "power oars",    "artillery rock",      "ram yes",
                             "durability 9",    "armour 4",      "depth 1.5",           "beam 3"};

// A record with keyword's line replaced by line (dropped when empty).
std::string ship(const std::string& keyword = "", const std::string& line = "") {
  return edited_record(LINES, keyword, line);
}

bool read_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("ships.txt"), text.data(), static_cast<uint32_t>(text.size()));
  ship_db().clear();
  return ship_db().read_all(reader);
}

class ShipDb : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    win_use_recording_backend(true);
    win_recorded_message_boxes_clear();
  }
  void TearDown() override {
    unload_ships();
    win_recorded_message_boxes_clear();
    win_use_recording_backend(false);
    data_error_reset();
  }
  static std::string last_box() {
    return win_recorded_message_boxes().empty() ? "" : win_recorded_message_boxes().back().text;
  }
};

}  // namespace

TEST_F(ShipDb, SampleShipAndClampedValues) {
  SCRIPT_READER reader(UNISTRING(VALDREC_SOURCE_DIR "/data/descr_ship.txt"));
  ASSERT_TRUE(ship_db().read_all(reader)) << data_error_text();
  ASSERT_EQ(ship_db().get_count(), 1);
  const SHIP_TYPE& trireme = ship_db().find("trireme");
  EXPECT_EQ(trireme.ship_type, 2);
  EXPECT_FLOAT_EQ(trireme.speed, 8.5f);
  EXPECT_EQ(trireme.power, 1);
  EXPECT_EQ(trireme.artillery, 1);
  EXPECT_EQ(trireme.ram, 1);
  EXPECT_EQ(trireme.durability, 12);
  EXPECT_FLOAT_EQ(trireme.beam, 4.5f);

  struct CASE {
    const char* keyword;
    const char* line;
    float size, speed;
    int capacity, durability, armour, ship_type;
  } cases[] = {
      {"size", "size 75", 50.0f, 5.0f, 7, 9, 4, 2},
      {"speed", "speed -3", 10.0f, 0.0f, 7, 9, 4, 2},
      {"speed", "speed 25", 10.0f, 20.0f, 7, 9, 4, 2},
      {"carrying_capacity", "carrying_capacity 300", 10.0f, 5.0f, 20, 9, 4, 2},  // 300 & 255 = 44
      {"carrying_capacity", "carrying_capacity 256", 10.0f, 5.0f, 0, 9, 4, 2},
      {"durability", "durability 21", 10.0f, 5.0f, 7, 20, 4, 2},
      {"armour", "armour 276", 10.0f, 5.0f, 7, 9, 20, 2},
      {"ship_type", "ship_type galley", 10.0f, 5.0f, 7, 9, 4, 0},
      {"ship_type", "ship_type transport", 10.0f, 5.0f, 7, 9, 4, 1},
  };
  for (const CASE& c : cases) {
    ASSERT_TRUE(read_text(ship(c.keyword, c.line))) << c.line;
    const SHIP_TYPE& s = ship_db().at(0);
    EXPECT_STREQ(s.id.text(), "galley one");
    EXPECT_FLOAT_EQ(s.size, c.size) << c.line;
    EXPECT_FLOAT_EQ(s.speed, c.speed) << c.line;
    EXPECT_EQ(s.carrying_capacity, c.capacity) << c.line;
    EXPECT_EQ(s.durability, c.durability) << c.line;
    EXPECT_EQ(s.armour, c.armour) << c.line;
    EXPECT_EQ(s.ship_type, c.ship_type) << c.line;
  }
  EXPECT_TRUE(win_recorded_message_boxes().empty());
}

TEST_F(ShipDb, MalformedRecordsShowTheirBoxThenTheTableError) {
  const char* const read_error =
      "Generic Error:\n\nDATABASE_TABLE error found : error reading record from file ships.txt.\n";
  struct CASE {
    std::string text;
    const char* box;
  } cases[] = {
      {ship("type", ""), "ERROR in ship database.  Expecting ship id.\n"},
      {ship("ship_type", ""), "ERROR in ship database.  Expecting ship type.\n"},
      {ship("carrying_capacity", "carrying_capacity"),
       "ERROR in ship database.  Expecting carrying capacity.\n"},
      {ship("size", ""), "ERROR in ship database.  Expecting ship size.\n"},
      {ship("speed", ""), "ERROR in ship database.  Expecting ship speed.\n"},
      {ship("power", ""), "ERROR in ship database.  Expecting ship power.\n"},
      {ship("power", "power steam"), "ERROR in ship database. Invalid ship power type.\n"},
      {ship("artillery", ""), "ERROR in ship database.  Expecting ship artillery.\n"},
      {ship("artillery", "artillery fire"), "ERROR in ship database. Invalid ship artillery type.\n"},
      {ship("ram", ""), "ERROR in ship database.  Expecting ship ram.\n"},
      {ship("ram", "ram maybe"), "ERROR in ship database. Expected yes or no for prescence of ram.\n"},
      {ship("durability", ""), "ERROR in ship database. Expecting ship durability.\n"},
      {ship("armour", ""), "ERROR in ship database. Expecting ship armour.\n"},
      {ship("depth", ""), "ERROR in ship database. Expecting ship depth.\n"},
      {ship("beam", ""), "ERROR in ship database. Expecting ship beam.\n"},
      // Lines out of order fail at the first one out of place.
      {"type a\ncarrying_capacity 1\nship_type war\n", "ERROR in ship database.  Expecting ship type.\n"},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    win_recorded_message_boxes_clear();
    EXPECT_FALSE(read_text(c.text)) << c.text;
    EXPECT_EQ(last_box(), c.box) << c.text;
    EXPECT_STREQ(data_error_text(), read_error);
  }

  // A record that ends after its armour.
  data_error_reset();
  std::string cut = ship("depth", "");
  cut = cut.substr(0, cut.find("beam"));
  EXPECT_FALSE(read_text(cut));
  EXPECT_EQ(last_box(), "ERROR in ship database. Expecting ship depth.\n");

  // The same id twice; a 101st record.
  data_error_reset();
  EXPECT_FALSE(read_text(ship() + ship()));
  EXPECT_STREQ(
      data_error_text(),
      "Generic Error:\n\nDATABASE_TABLE error found : ids must be unique, non-unique entry galley one found "
      "in file ships.txt.\n");
  data_error_reset();
  std::string many;
  for (int i = 0; i <= SHIP_MAXIMUM; ++i) many += ship("type", "type s" + std::to_string(i));
  EXPECT_FALSE(read_text(many));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : max records exceeded from file ships.txt.\n");
  EXPECT_EQ(ship_db().get_count(), SHIP_MAXIMUM);
}
