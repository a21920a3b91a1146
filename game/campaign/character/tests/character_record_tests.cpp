#include <gtest/gtest.h>

#include <memory>

#include "game/campaign/character/character.h"
#include "game/db/campaign/ancillary_db.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/trait_db.h"

namespace {

// A trait of two levels (thresholds 2 and 5).
TRAIT two_level_trait() {
  TRAIT trait;
  trait.level_count = 3;
  trait.levels[1].threshold = 2;
  trait.levels[2].threshold = 5;
  return trait;
}

}  // namespace

TEST(CharacterRecord, TraitsGoToMenNotOnTheMapAsGeneralsAtAClampedLevel) {
  const TRAIT trait = two_level_trait();
  CHARACTER_RECORD man;
  man.flags = CHARACTER_RECORD_ALIVE | CHARACTER_RECORD_MALE;
  ASSERT_TRUE(man.add_trait(&trait, 9, true));
  EXPECT_EQ(man.trait_level(&trait), 2);
  EXPECT_EQ(man.traits[0].points, 5);
  ASSERT_TRUE(man.add_trait(&trait, 1, false));  // a held trait takes the new level
  EXPECT_EQ(man.traits.size(), 1u);
  EXPECT_EQ(man.trait_level(&trait), 1);
  man.remove_trait(&trait);
  EXPECT_FALSE(man.has_trait(&trait));

  CHARACTER_RECORD woman;
  woman.flags = CHARACTER_RECORD_ALIVE;
  EXPECT_FALSE(woman.add_trait(&trait, 1, true));
  EXPECT_FALSE(woman.has_trait(&trait));

  CHARACTER_TYPE_ENTRY general_entry;
  general_entry.type = CHARACTER_TYPE_GENERAL;
  CHARACTER_RECORD captain;
  CHARACTER general(&captain, &general_entry);
  captain.flags = CHARACTER_RECORD_ALIVE | CHARACTER_RECORD_MALE;
  EXPECT_FALSE(captain.add_trait(&trait, 1, true));
}

TEST(CharacterRecord, AncillariesNeedAMapCharacterRoomAndNoExclusion) {
  CHARACTER_TYPE_ENTRY named_entry;
  named_entry.type = CHARACTER_TYPE_NAMED;
  ANCILLARY items[11];
  CHARACTER_RECORD record;
  EXPECT_FALSE(record.add_ancillary(&items[0]));  // not on the map
  CHARACTER character(&record, &named_entry);
  EXPECT_EQ(record.character, &character);
  // items[1] names items[2] as excluded: once held, items[2] is refused.
  items[1].excluded[0] = &items[2];
  items[1].excluded_count = 1;
  EXPECT_TRUE(record.add_ancillary(&items[1]));
  EXPECT_FALSE(record.add_ancillary(&items[1]));  // already held
  EXPECT_FALSE(record.add_ancillary(&items[2]));
  for (int32_t i = 3; i < 11; ++i) EXPECT_EQ(record.add_ancillary(&items[i]), i < 10) << i;
  EXPECT_EQ(record.ancillaries.size(), 8u);
  EXPECT_FALSE(record.has_ancillary(&items[10]));  // the ninth finds no room
}

TEST(CharacterRecord, RemoveTakesTheRecordOutOfItsFamily) {
  CHARACTER_RECORD father, mother, first, second, third, grandson;
  father.spouse = &mother;
  mother.spouse = &father;
  CHARACTER_RECORD* children[] = {&first, &second, &third};
  for (int32_t i = 0; i < 3; ++i) {
    father.children[i] = children[i];
    children[i]->inherit_from_father(father, CHARACTER_RELATION_FAMILY_CHILD);
  }
  father.child_count = 3;
  second.children[0] = &grandson;
  second.child_count = 1;
  grandson.inherit_from_father(second, CHARACTER_RELATION_FAMILY_CHILD);
  CHARACTER_TYPE_ENTRY named_entry;
  named_entry.type = CHARACTER_TYPE_NAMED;
  CHARACTER on_map(&second, &named_entry);

  second.remove();
  // The later child moves up; the count follows.
  EXPECT_EQ(father.children[0], &first);
  EXPECT_EQ(father.children[1], &third);
  EXPECT_EQ(father.children[2], nullptr);
  EXPECT_EQ(father.child_count, 2);
  EXPECT_EQ(grandson.father, nullptr);
  EXPECT_EQ(second.father, nullptr);
  EXPECT_EQ(on_map.record, nullptr);

  mother.remove();
  EXPECT_EQ(father.spouse, nullptr);
}

TEST(CharacterRecord, RecordAndMapCharacterForgetEachOtherWhicheverGoesFirst) {
  CHARACTER_TYPE_ENTRY named_entry;
  named_entry.type = CHARACTER_TYPE_NAMED;
  auto record = std::make_unique<CHARACTER_RECORD>();
  auto character = std::make_unique<CHARACTER>(record.get(), &named_entry);
  record.reset();
  EXPECT_EQ(character->record, nullptr);
  CHARACTER_RECORD kept;
  character = std::make_unique<CHARACTER>(&kept, &named_entry);
  character.reset();
  EXPECT_EQ(kept.character, nullptr);
}

TEST(CharacterRecord, FullNamesAndTheirMatches) {
  CHARACTER_RECORD record;
  EXPECT_EQ(record.full_name(), "");
  EXPECT_FALSE(record.name_equals(""));  // a nameless record is found by no name
  record.set_names("Aldo", nullptr, CHARACTER_TYPE_NAMED);
  EXPECT_TRUE(record.name_equals("Aldo"));
  record.set_names("Aldo", "de_Vere", CHARACTER_TYPE_NAMED);
  EXPECT_EQ(record.full_name(), "Aldo de_Vere");
  EXPECT_TRUE(record.name_equals("Aldo de_Vere"));
  EXPECT_FALSE(record.name_equals("Aldo"));
}
