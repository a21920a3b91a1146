#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/db/campaign/animal_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/geometry/shape_radius.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

bool load_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("descr_animals.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return load_animals_from(reader);
}

std::string animal(const std::string& type, const std::string& radii) {
  return "type " + type + "\nclass wardog\nmodel m\n" + radii + "height 1\nmass 2\n";
}

class AnimalDb : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override {
    unload_animal_database();
    set_model_db_names(nullptr, 0);
    data_error_reset();
  }
  SINE_TABLE_GUARD sines;  // ellipse tables read it
};

}  // namespace

TEST_F(AnimalDb, SampleAnimalsReadAndBindTheirModels) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  ASSERT_TRUE(load_animal_database()) << data_error_text();
  ANIMAL_DB& db = animal_db();
  ASSERT_EQ(db.get_count(), 3);  // "wardog" is the record the war-dog units take
  const ANIMAL_RECORD& dog = db.find("war dog");
  EXPECT_EQ(dog.animal_class, 0);
  EXPECT_STREQ(dog.model.text(), "wardog_model");
  EXPECT_FLOAT_EQ(dog.radius, 0.7f);
  EXPECT_FLOAT_EQ(dog.x_radius, 0.7f);
  EXPECT_FLOAT_EQ(dog.y_radius, 0.4f);
  EXPECT_GE(dog.shape_index, 0);
  const ANIMAL_RECORD& pig = db.find("war pig");
  EXPECT_EQ(pig.animal_class, 1);
  EXPECT_FLOAT_EQ(pig.x_radius, 0.6f);
  EXPECT_FLOAT_EQ(pig.y_radius, 0.6f);
  EXPECT_EQ(pig.shape_index, -1);
  EXPECT_FLOAT_EQ(pig.mass, 0.9f);
  EXPECT_EQ(pig.model_index, 0);  // not bound yet

  // Only the dog's model is in the model database.
  const char* models[] = {"other", "wardog_model"};
  set_model_db_names(models, 2);
  EXPECT_TRUE(db.bind_models());
  EXPECT_EQ(dog.model_index, 1);
  EXPECT_EQ(dog.model_entry, model_db_get_entry(1));
  EXPECT_EQ(pig.model_index, -1);
  EXPECT_EQ(pig.model_entry, nullptr);
  db.unbind_models();
  EXPECT_EQ(dog.model_entry, nullptr);
  EXPECT_FALSE(data_error_reported());
}

TEST_F(AnimalDb, EllipsesTakeTheLargerRadiusAndShareTablesOnlyForEqualRatios) {
  ASSERT_TRUE(load_text(animal("a", "radius 0.5\nx_radius 0.8\n") + animal("b", "radius 0.9\nx_radius 0.3\n") +
                        animal("c", "radius 1.0\nx_radius 1.6\n")))
      << data_error_text();
  const ANIMAL_RECORD& a = animal_db().find("a");
  EXPECT_FLOAT_EQ(a.radius, 0.8f);
  EXPECT_FLOAT_EQ(a.x_radius, 0.8f);
  EXPECT_FLOAT_EQ(a.y_radius, 0.5f);
  const ANIMAL_RECORD& b = animal_db().find("b");
  EXPECT_FLOAT_EQ(b.radius, 0.9f);
  EXPECT_FLOAT_EQ(b.x_radius, 0.3f);
  EXPECT_FLOAT_EQ(b.y_radius, 0.9f);
  EXPECT_GE(a.shape_index, 0);
  EXPECT_GE(b.shape_index, 0);
  EXPECT_NE(a.shape_index, b.shape_index);
  // 1.6 : 1.0 is 0.8 : 0.5 again.
  EXPECT_EQ(animal_db().find("c").shape_index, a.shape_index);
  EXPECT_EQ(a.shape_index, shape_radius_table_index(0, 0.8f, 0.5f));
}

TEST_F(AnimalDb, EmptyFileGivesAnEmptyTableAndAMissingFileFailsTheLoad) {
  EXPECT_TRUE(load_text(""));
  EXPECT_TRUE(load_text("; only a comment\n\n"));
  EXPECT_EQ(animal_db().get_count(), 0);
  SHELL_TEST_FOLDER folder;
  folder.make_folder("data");
  EXPECT_FALSE(load_animal_database());
  std::ofstream(folder.file("data/descr_animals.txt")) << "";
  EXPECT_TRUE(load_animal_database());
  EXPECT_FALSE(data_error_reported());
}

TEST_F(AnimalDb, FirstErrorOfEachKindWithLineAndColumn) {
  struct ROW {
    const char* what;
    std::string text;
    const char* message;
  };
  const std::string head = "type dog\nclass wardog\nmodel m\n";
  const ROW rows[] = {
      {"no type keyword", "class wardog\n", "line 1, column 1.\n\nExpecting animal type."},
      {"type without a name", "type\n", "line 1, column 5.\n\nExpecting animal type."},
      {"no class", "type dog\nmodel m\n", "line 2, column 1.\n\nExpecting mount class."},
      {"plural class", "type dog\nclass wardogs\n", "line 2, column 14.\n\nUnrecognised animal class 'wardogs'."},
      {"no model", "type dog\nclass pig\nradius 1\n", "line 3, column 1.\n\nExpecting model name."},
      {"no radius", head + "height 1\n", "line 4, column 1.\n\nExpecting radius for collision cylinder."},
      {"x radius without a number", head + "radius 1\nx_radius\n",
       "line 5, column 9.\n\nExpecting x radius for ellipse."},
      {"mass where the height stands", head + "radius 1\nmass 2\n",
       "line 5, column 1.\n\nExpecting height for collision cylinder."},
      {"height where the x radius may stand, then weight for mass", head + "radius 1\nheight 1\nweight 2\n",
       "line 6, column 1.\n\nExpecting mass for collision object."},
      {"a word for the mass", head + "radius 1\nheight 1\nmass heavy\n",
       "line 6, column 6.\n\nExpecting mass for collision object."},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    EXPECT_FALSE(load_text(row.text)) << row.what;
    EXPECT_EQ(std::string(data_error_text()), std::string("Script Error in descr_animals.txt, at ") + row.message)
        << row.what;
  }
}

TEST_F(AnimalDb, TableLimitsAndRepeatedTypes) {
  std::string text;
  for (int32_t i = 0; i < 100; ++i) text += animal("a" + std::to_string(i), "radius 1\n");
  EXPECT_TRUE(load_text(text)) << data_error_text();
  EXPECT_EQ(animal_db().get_count(), 100);
  EXPECT_FALSE(load_text(text + animal("one too many", "radius 1\n")));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : max records exceeded from file descr_animals.txt.\n");
  data_error_reset();
  EXPECT_FALSE(load_text(animal("dog", "radius 1\n") + animal("dog", "radius 2\n")));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : ids must be unique, non-unique entry dog found in "
               "file descr_animals.txt.\n");
}
