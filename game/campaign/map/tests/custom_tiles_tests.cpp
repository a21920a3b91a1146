#include <gtest/gtest.h>

#include <string>

#include "game/campaign/map/custom_tiles.h"
#include "game/campaign/map/world_map.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

bool read_text(CUSTOM_TILES_DB& table, const std::string& text) {
  SCRIPT_READER reader(UNISTRING("custom_tiles_db.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return table.read_all(reader);
}

std::string many_lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "tile" + std::to_string(i) + "," + std::to_string(i) + " 0,f.rbm\n";
  return text;
}

TEST(CustomTiles, ReadsFieldsWithBlanksCommentsAndBothSeparators) {
  data_error_reset();
  CUSTOM_TILES_DB table;
  ASSERT_TRUE(read_text(table, "\n; custom battlefields\nford\\west,12 -3,ford west.rbm\r\n"
                               "hill\t7:8\tsub/hill.rbm ; the hill fort\n\n"));
  EXPECT_FALSE(data_error_reported());
  ASSERT_EQ(table.get_count(), 2);
  const CUSTOM_TILE& ford = table.at(0);
  EXPECT_STREQ(ford.id_text(), "ford/west");
  EXPECT_EQ(ford.x, 12);
  EXPECT_EQ(ford.z, -3);
  EXPECT_STREQ(unistring_to_narrow(ford.file), "ford west.rbm");
  const CUSTOM_TILE& hill = table.at(1);
  EXPECT_EQ(hill.x, 7);
  EXPECT_EQ(hill.z, 8);
  EXPECT_STREQ(unistring_to_narrow(hill.file), "sub/hill.rbm");
  EXPECT_EQ(table.index_of("ford/west"), 0);

  table.clear();
  EXPECT_EQ(table.get_count(), 0);
  EXPECT_EQ(table.index_of("ford/west"), -1);
  EXPECT_TRUE(read_text(table, ""));
  EXPECT_EQ(table.get_count(), 0);
}

// Each bad file fails with the first error's exact text.
TEST(CustomTiles, ErrorsReportTheirExactTexts) {
  struct CASE {
    const char* name;
    std::string text;
    const char* error;
  };
  const CASE cases[] = {
      {"id and one number", "ok,1 1,a.rbm\ntile_a,5\n",
       "Script Error in custom_tiles_db.txt, at line 2, column 9.\n\nExpecting z ordinate."},
      {"blanks only after the id", "tile_a 5 6 a.rbm\n",
       "Script Error in custom_tiles_db.txt, at line 1, column 17.\n\nExpecting x ordinate."},
      {"no file name", "tile_a,5,6\n",
       "Script Error in custom_tiles_db.txt, at line 1, column 11.\n\nExpecting rbm filename."},
      {"no file name before a comment", "tile_a,5,6 ; none\n",
       "Script Error in custom_tiles_db.txt, at line 1, column 12.\n\nExpecting rbm filename."},
      {"repeated id", "a,1 2,f\nb,3 4,g\na,5 6,h\n",
       "Generic Error:\n\nDATABASE_TABLE error found : ids must be unique, non-unique entry a found in file "
       "custom_tiles_db.txt.\n"},
      {"ids equal once normalised", "a\\b,1 2,f\na//b,3 4,g\n",
       "Generic Error:\n\nDATABASE_TABLE error found : ids must be unique, non-unique entry a/b found in file "
       "custom_tiles_db.txt.\n"},
      {"101 records", many_lines(101),
       "Generic Error:\n\nDATABASE_TABLE error found : max records exceeded from file custom_tiles_db.txt.\n"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    data_error_reset();
    CUSTOM_TILES_DB table;
    EXPECT_FALSE(read_text(table, c.text));
    EXPECT_STREQ(data_error_text(), c.error);
  }
  data_error_reset();
  CUSTOM_TILES_DB full;
  EXPECT_TRUE(read_text(full, many_lines(100)));
  EXPECT_EQ(full.get_count(), 100);

  // After a first error, a later one keeps the first text.
  CUSTOM_TILES_DB table;
  EXPECT_FALSE(read_text(table, "tile_a,5\n"));
  const std::string first = data_error_text();
  EXPECT_FALSE(read_text(table, "x\n"));
  EXPECT_EQ(data_error_text(), first);
  data_error_reset();
}

TEST(CustomTiles, PathOfATileIsTheFirstRecordOnIt) {
  data_error_reset();
  WORLD_MAP map;
  map.map_folder = UNISTRING("campaign/fen");
  ASSERT_TRUE(read_text(map.custom_tiles, "first,4 5,one.rbm\nsecond,4 5,two.rbm\nthird,5 4,three.rbm\n"));
  UNISTRING path("unchanged");
  EXPECT_TRUE(map.custom_tile_path(4, 5, path));
  EXPECT_STREQ(unistring_to_narrow(path), "data/world/maps/campaign/fen/custom_tiles/one.rbm");
  EXPECT_TRUE(map.custom_tile_path(5, 4, path));
  EXPECT_STREQ(unistring_to_narrow(path), "data/world/maps/campaign/fen/custom_tiles/three.rbm");
  path = UNISTRING("unchanged");
  EXPECT_FALSE(map.custom_tile_path(5, 5, path));
  EXPECT_STREQ(unistring_to_narrow(path), "unchanged");
}

}  // namespace
