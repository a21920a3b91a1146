#include <gtest/gtest.h>

#include "game/front_end/preferences_stand_in.h"
#include "game/shell/game_setup.h"
#include "game/shell/map_folders.h"
#include "game/shell/tests/game_setup_fixture.h"
#include "game/util/text/stream_utils.h"

namespace {

std::string narrow(const UNISTRING& text) { return unistring_to_narrow(text); }

TEST(GameVersion, DigitsEditionsAndEquality) {
  GAME_VERSION version;
  EXPECT_EQ(version.major(), 1);
  EXPECT_EQ(version.minor(), 9);
  EXPECT_STREQ(version.edition_name(), "VOSK");
  version.version_digits = 0x70;  // low 4 bits 0: read as 1.2
  EXPECT_EQ(version.major(), 1);
  EXPECT_EQ(version.minor(), 2);
  version.edition = 0;
  EXPECT_STREQ(version.edition_name(), "Kesh");
  version.edition = 7;
  EXPECT_STREQ(version.edition_name(), "Unknown");

  GAME_VERSION mine;
  mine.set_current();
  EXPECT_EQ(mine.version_kind, 4);
  EXPECT_EQ(mine.build_a, 1024u);
  EXPECT_TRUE(mine.equals(program_game_version()));
  GAME_VERSION other = mine;
  other.build_value ^= 1;
  EXPECT_FALSE(other.equals(mine));
  other = mine;
  other.build_a = 7;  // only build_b and the build value count
  EXPECT_TRUE(other.equals(mine));
}

TEST(CampaignOptions, ApplyOptionWords) {
  CAMPAIGN_OPTIONS options;
  EXPECT_TRUE(options.apply_option("+ai_can_win_campaign"));
  EXPECT_EQ(options.ai_can_win_campaign, 1);
  EXPECT_TRUE(options.apply_option("-ai_can_win_campaign"));
  EXPECT_EQ(options.ai_can_win_campaign, 0);
  EXPECT_FALSE(options.apply_option("ai_can_win_campaign"));
  EXPECT_EQ(options.ai_can_win_campaign, 0);
  EXPECT_FALSE(options.apply_option("+no_such_switch"));
  EXPECT_FALSE(options.apply_option("vosk_"));

  EXPECT_TRUE(options.apply_option("vosk"));
  EXPECT_TRUE(options.apply_option("+strip_unit_ability_text"));
  const uint8_t expected[6] = {1, 0, 1, 1, 1, 1};
  const uint8_t got[6] = {options.strip_unit_ability_text,        options.ai_can_win_campaign,
                          options.prebattle_night_battle_tickbox, options.defeat_movie_vosk_style,
                          options.ancillary_ui_vosk_style,        options.defeat_text_vosk_style};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], expected[i]) << i;
  EXPECT_TRUE(options.apply_option("kesh"));
  EXPECT_EQ(options.strip_unit_ability_text, 1);
  EXPECT_EQ(options.defeat_text_vosk_style, 0);
}

TEST(GameOptions, UnitScaleClampAndSwitchWord) {
  const uint32_t saved_size = player_preferences.unit_size;
  struct CASE {
    uint32_t unit_size;
    float scale;
  } cases[] = {{0, 0.33f}, {40, 1.0f}, {80, 2.0f}, {200, 4.0f}};
  for (const CASE& c : cases) {
    player_preferences.unit_size = c.unit_size;
    EXPECT_FLOAT_EQ(GAME_OPTIONS().unit_scale, c.scale) << c.unit_size;
  }
  player_preferences.unit_size = saved_size;

  GAME_OPTIONS options;
  options.set_switch_word(0x1FFF, 13);
  EXPECT_EQ(options.switch_word(), 0x1FFFu);
  options.set_switch_word(1u << 12 | 1u << 9 | 1u << 0, 13);
  EXPECT_EQ(options.desync_check, 1);
  EXPECT_EQ(options.no_campaign_battle_time_limit, 1);
  EXPECT_EQ(options.fog_of_war, 1);
  EXPECT_EQ(options.morale, 0);
  options.set_switch_word(0x1FFF, 9);  // the oldest form: bits 9 to 12 cleared
  EXPECT_EQ(options.switch_word(), 0x1FFu);
}

TEST(GameOptions, PrologueFixesTheDefaults) {
  front_end_flags_reset();
  player_preferences_reset();
  player_preferences.morale = 0;
  player_preferences.option_check_box = 1;
  player_preferences.option_list_choice = 3;
  EXPECT_EQ(GAME_OPTIONS().morale, 0);  // the preferences, outside the prologue
  EXPECT_EQ(GAME_OPTIONS().switch_15, 1);
  EXPECT_EQ(GAME_OPTIONS().value_b, 3u);
  front_end_flags.prologue = 1;
  GAME_OPTIONS options;
  EXPECT_FLOAT_EQ(options.unit_scale, 1.0f);
  EXPECT_EQ(options.morale, 1);
  EXPECT_EQ(options.desync_check, 1);
  EXPECT_EQ(options.switch_15, 0);
  front_end_flags_reset();
  player_preferences_reset();
}

TEST(GameSetupSlots, ArrayOperations) {
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  FACTION_SET used, human;
  used.bits = 0b1011;
  human.bits = 0b0010;
  GAME_SETUP_SLOT::reset_all(slots, used, human);
  EXPECT_EQ(slots[0].used, 1);
  EXPECT_EQ(slots[0].faction, 0);
  EXPECT_EQ(slots[1].human, 1);
  EXPECT_EQ(slots[2].used, 0);
  EXPECT_EQ(slots[2].faction, 21);
  EXPECT_EQ(slots[3].player_number, 21);
  EXPECT_EQ(GAME_SETUP_SLOT::human_count(slots), 1);
  EXPECT_EQ(GAME_SETUP_SLOT::used_faction_bits(slots).bits, 0b1011u);
  EXPECT_EQ(GAME_SETUP_SLOT::human_faction_bits(slots).bits, 0b0010u);
  EXPECT_EQ(GAME_SETUP_SLOT::slot_of_faction(slots, 3), 3);
  EXPECT_EQ(GAME_SETUP_SLOT::slot_of_faction(slots, 2), 21);

  slots[5].set_player_number(2);  // a setter marks the slot used
  EXPECT_EQ(slots[5].used, 1);
  slots[5].set_slot_values(6, 9);
  EXPECT_EQ(GAME_SETUP_SLOT::slot_value_b_of_player(slots, 2), 9u);
  EXPECT_EQ(GAME_SETUP_SLOT::slot_value_b_of_player(slots, 3), 4u);
}

TEST(GameSetup, ResetKeepsNameAndTitleAndNeverGivesSeedZero) {
  GAME_SETUP setup;
  EXPECT_NE(setup.seed, 0u);
  setup.name = UNISTRING("kept");
  setup.title = UNISTRING("kept too");
  setup.valid = 1;
  setup.is_battle = 1;
  setup.source_name = UNISTRING("lost");
  setup.reset();
  EXPECT_EQ(setup.valid, 0);
  EXPECT_EQ(setup.is_battle, 0);
  EXPECT_EQ(narrow(setup.name), "kept");
  EXPECT_EQ(narrow(setup.title), "kept too");
  EXPECT_EQ(setup.source_name.length(), 0);
  EXPECT_EQ(setup.playable_count, 8u);
}

TEST(MapFolders, PlainNames) {
  struct CASE {
    const char* name;
    bool plain;
  } cases[] = {{"hill_fort", true},
               {"custom/river", true},
               {"", false},
               {"custom/", false},
               {"..", false},
               {"custom/..", false},
               {"a/b", false},
               {"/etc", false},
               {"custom/a/b", false},
               {"a\\b", false},
               {"c:thing", false},
               {"custom/custom", true},
               {"custom/custom/x", false},
               {".", false}};
  for (const CASE& c : cases) EXPECT_EQ(is_plain_map_name(UNISTRING(c.name)), c.plain) << c.name;
}

TEST(MapFolders, NamesOfASetUp) {
  GAME_SETUP_FIXTURE folder;
  GAME_SETUP setup;
  setup.is_battle = 1;
  setup.name = UNISTRING("custom/river");
  EXPECT_EQ(narrow(setup.map_folder()), "data/world/maps/battle/custom");
  EXPECT_EQ(narrow(setup.map_name()), "river");
  EXPECT_EQ(narrow(battle_description_path(setup.name)),
            "data/world/maps/battle/custom/river/descr_battle.txt");
  EXPECT_EQ(setup.tournament_folder().length(), 0);
  setup.is_tournament = 1;
  EXPECT_EQ(narrow(setup.tournament_folder()), "data/world/maps/battle/tournaments");
  setup.is_battle = 0;
  setup.name = UNISTRING("small_campaign");
  EXPECT_EQ(narrow(setup.map_folder()), "data/world/maps/campaign");

  DATA_FINGERPRINT fingerprint;
  struct CASE {
    const char* folder;
    const char* mod;
  } cases[] = {{"data", ""}, {"mods/big/data", "mods/big"}, {"elsewhere", "elsewhere"}};
  for (const CASE& c : cases) {
    fingerprint.data_folder = UNISTRING(c.folder);
    EXPECT_EQ(narrow(data_fingerprint_mod_folder(fingerprint)), c.mod) << c.folder;
  }
}

TEST(MapFolders, MapChecksumFallsBackToTheBaseMap) {
  GAME_SETUP_FIXTURE folder;
  GAME_SETUP setup;
  setup.is_battle = 1;
  setup.name = UNISTRING("custom/river");
  const uint32_t own = setup.map_checksum_now();
  setup.name = UNISTRING("hill_fort");  // no map.rwm of its own
  const uint32_t base = setup.map_checksum_now();
  EXPECT_NE(own, base);
  EXPECT_NE(base, 0u);
  std::filesystem::remove(folder.file("data/world/maps/base/map.rwm"));
  EXPECT_EQ(setup.map_checksum_now(), 0u);
  folder.write("data/world/maps/base/map.rwm", {});  // an empty file sums to 0, answered as 1
  EXPECT_EQ(setup.map_checksum_now(), 1u);
}

TEST(SetUpByName, BattleAndCampaignFromTheirFolders) {
  GAME_SETUP_FIXTURE folder;
  GAME_SETUP battle;
  battle.set_up_by_name("", "hill_fort", true, false, true);
  ASSERT_EQ(battle.valid, 1);
  EXPECT_EQ(battle.is_battle, 1);
  EXPECT_EQ(battle.playable_factions.bits, 0b011u);
  EXPECT_EQ(battle.other_factions.bits, 0b1100u);  // carthage and the rebels
  EXPECT_EQ(battle.playable_count, 2u);
  EXPECT_EQ(narrow(battle.descr_path), "data/world/maps/battle/hill_fort/descr_battle.txt");
  EXPECT_TRUE(battle.version.equals(program_game_version()));
  EXPECT_NE(battle.map_checksum, 0u);
  EXPECT_NE(battle.files_checksum, 0u);
  EXPECT_EQ(battle.no_recording, 0);
  EXPECT_EQ(battle.check_compatibility(nullptr, nullptr), 6);

  GAME_SETUP campaign;
  campaign.set_up_by_name("menu", "small_campaign", false, false, true);
  ASSERT_EQ(campaign.valid, 1);
  EXPECT_EQ(campaign.is_battle, 0);
  EXPECT_EQ(narrow(campaign.win_conditions_path),
            "data/world/maps/campaign/small_campaign/descr_win_conditions.txt");
  EXPECT_EQ(narrow(campaign.source_name), "menu");
  EXPECT_EQ(campaign.playable_count, 2u);

  GAME_SETUP refused;
  refused.set_up_by_name("", "small_campaign", true, false, true);  // a campaign is no battle
  EXPECT_EQ(refused.valid, 0);
  refused.set_up_by_name("", "missing", false, false, true);
  EXPECT_EQ(refused.valid, 0);
  refused.set_up_by_name("", "../hill_fort", true, false, true);
  EXPECT_EQ(refused.valid, 0);
}

TEST(SetUpByName, ScriptedBattlesAreNotRecordedAndChangesAreSeen) {
  GAME_SETUP_FIXTURE folder;
  folder.write_text("data/world/maps/battle/hill_fort/descr_battle.txt",
                    GAME_SETUP_FIXTURE::battle_description("script\n"));
  GAME_SETUP setup;
  setup.set_up_by_name("", "hill_fort", true, false, true);
  ASSERT_EQ(setup.valid, 1);
  EXPECT_EQ(setup.no_recording, 1);

  uint32_t map = 0, files = 0;
  folder.write_text("data/world/maps/battle/hill_fort/map.rbm", "changed");
  EXPECT_EQ(setup.check_compatibility(&map, &files), 5);
  EXPECT_EQ(files, setup.files_checksum_now());
  setup.version.build_value ^= 1;
  EXPECT_EQ(setup.check_compatibility(nullptr, nullptr), 0);
}

TEST(SetUpTournament, PicksAmongTheFirstFiveBattles) {
  GAME_SETUP_FIXTURE folder;
  std::string text = "tournament_name Hill Cup\n";
  for (int i = 0; i < 7; ++i) text += "hill_fort\n";
  folder.write_text("data/world/maps/battle/tournaments/cup.txt", text);
  TOURNAMENT_ENTRY entry;
  entry.set(UNISTRING("cup.txt"), 4, 0);
  GAME_SETUP setup;
  setup.set_up_tournament(UNISTRING("lobby"), entry, 7, true);
  ASSERT_EQ(setup.valid, 1);
  EXPECT_EQ(setup.is_tournament, 1);
  EXPECT_EQ(narrow(setup.title), "Hill Cup");
  EXPECT_EQ(setup.tournament.pick, 7u);

  folder.write_text("data/world/maps/battle/tournaments/empty.txt", "tournament_name Nothing\n");
  entry.set(UNISTRING("empty.txt"), 4, 0);
  setup.set_up_tournament(UNISTRING(""), entry, 0, true);
  EXPECT_EQ(setup.valid, 0);
}

TEST(NetworkSettings, SetKeepsTheLobbyRules) {
  NETWORK_GAME_SETTINGS values;
  EXPECT_EQ(narrow(values.map_name), "imperial_campaign");
  values.value_10 = 21;
  values.battle_kind = 2;
  values.is_campaign = 0;
  NETWORK_GAME_SETTINGS settings;
  settings.set(values);
  EXPECT_EQ(settings.used, 1);
  EXPECT_EQ(settings.is_campaign, 1);
  EXPECT_EQ(settings.value_10, 0u);
  values.battle_kind = 6;
  settings.set(values);
  EXPECT_EQ(settings.value_10, 21u);
}

}  // namespace

TEST(SetUpByName, AMapNameFromTheCommandLineIsUtf8) {
  // "-battle:bätle" arrives as the UTF-8 bytes of the terminal; the folder on
  // disk has the same UTF-8 name, and the set-up's name is the decoded text.
  GAME_SETUP_FIXTURE folder;
  folder.write_text("data/world/maps/battle/b\xC3\xA4tle/descr_battle.txt", GAME_SETUP_FIXTURE::battle_description(""));
  GAME_SETUP battle;
  battle.set_up_by_name("", "b\xC3\xA4tle", true, false, true);
  ASSERT_EQ(battle.valid, 1);
  EXPECT_EQ(std::u16string(battle.name.chars(), static_cast<size_t>(battle.name.length())), u"b\u00E4tle");
  EXPECT_EQ(battle.playable_count, 2u);
}
