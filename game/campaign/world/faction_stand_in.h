// The campaign factions, in the least form the world's turn cycle, the
// character factory, the mercenary pools and the settlement reader use. The
// faction object of the campaign world model replaces them here, under the
// same names. Made by FACTION_DB::create_faction and owned by the world.
//
// FACTION fields, in order:
//   index      faction index 0..20
//   descriptor its FACTION_DESCRIPTOR in the faction database (not owned)
//   culture    culture index, 7 none
//   state      0 alive, 1 being destroyed, 2 destroyed, 3 dormant
//   controlled_by_player  1 player-controlled, 0 computer-controlled
//   win_condition  its WIN_CONDITION (owned), null none
//   leader, heir   character records of the faction (not owned), null none;
//              only family-tree records take either title
//   superfaction   faction index of its superfaction, 21 none
//   subfactions    FACTION_SET of its members when it is a superfaction
//   fog_of_war     its FOG_OF_WAR_TABLE, shared by a superfaction group;
//                  null until create_fog_of_war
//   horde          1 while the faction is a horde
//   reformed       1 once the reform applied
//   economics  its FACTION_ECONOMICS (faction_economics.h)
//   records    character records taken from the faction (owned)
//   armies     armies handed to the faction (owned, tracked allocation)
//   characters characters handed to the faction (owned, tracked allocation)
//   settlements  settlements the faction holds (not owned)
//   capital    its capital settlement (not owned), null none
//   ranking_score  its latest ranking score, 0.0 until rankings are kept
//   emergence_x, emergence_y, emergence_strength  where and how it emerged
//   economic_ai_label  0 balanced, 1 religious, 2 trader, 3 comfortable,
//              4 bureaucrat, 5 craftsman, 6 sailor, 7 fortified
//   military_ai_label  0 tarvel, 1 quennor, 2 brodask, 3 vemmar, 4 lindrove,
//              5 calvet, 6 durmont
//   ai_do_not_attack  the faction its computer player never attacks, 21 none
//   re_emergent 1: the faction may come back after its destruction
//   turn_starts .. neighbour_updates  calls of the turn hooks (the least
//              form only records them; not saved)
//   save_id    the id a save links it by (game/util/save_id.h)
//   saved_links  the link ids its record read, kept until resolve_pointers
//
// SETTLEMENT_LIST: the world's settlements in the order they were added;
// the list owns them and deletes them when it is cleared or destroyed (a
// moved-from list is empty). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/campaign/character/character.h"
#include "game/campaign/world/faction_economics.h"
#include "game/util/save_id.h"

class ARMY;
class FOG_OF_WAR_TABLE;
class INPUT_STREAM;
class OUTPUT_FILE;
class SETTLEMENT;
class WIN_CONDITION;
struct MAP_REGION;
struct FACTION_DESCRIPTOR;

class FACTION {
 public:
  // Index and culture (from the faction database); lists empty.
  explicit FACTION(int32_t faction_index);
  FACTION(const FACTION&) = delete;
  FACTION& operator=(const FACTION&) = delete;
  ~FACTION();

  // One campaign tick; false while work remains (the least form has none).
  bool update() { return true; }
  // Whether the faction's turn may end; always true here.
  bool may_end_turn(bool campaign_turn_complete) const {
    (void)campaign_turn_complete;
    return true;
  }
  // Every character idle; always true here.
  bool characters_idle() const { return true; }
  void start_turn() { ++turn_starts; }
  void end_turn() { ++turn_ends; }
  void start_cycle() { ++cycle_starts; }
  void end_cycle() { ++cycle_ends; }
  // The two start-of-campaign preparations, in this order.
  void begin_campaign() { ++campaign_begins; }
  void update_neighbours();
  // The map's regions it holds, recorded with their values' running total.
  void add_region(MAP_REGION* region);
  void remove_region(MAP_REGION* region);
  // Its stance towards the other in the world's diplomacy table is war
  // (600); false without a world or another faction.
  bool is_at_war_with(const FACTION* other) const;
  // kind 1: played by a player; 0: by the computer.
  // Its fog-of-war table: a faction of a superfaction group (a superfaction
  // or a member of one) shares the first table of its group's factions in
  // the world's turn order; any other faction gets a table of its own.
  void create_fog_of_war();
  void set_controller(int32_t kind) { controlled_by_player = static_cast<uint8_t>(kind == 1 ? 1 : 0); }
  // Starts the removal: state 1.
  void on_defeated() { state = 1; }
  // Leaves play once no characters remain: state 2.
  void finish_destruction() { state = 2; }
  // Whether the faction may become a horde; the least form has no horde
  // settings applied and answers false.
  bool can_form_horde() const { return false; }
  void set_horde_mode(bool on) { horde = on ? 1 : 0; }
  // The reform condition; never met in the least form.
  bool meets_reform_condition() const { return false; }
  void apply_reform() { reformed = 1; }
  // Replaces (destroys) the previous condition; owned from now on.
  void set_win_condition(WIN_CONDITION* condition);
  // The first character whose forename is name; null when none.
  CHARACTER* find_character(const char* name) const;
  // The first record whose full name is name; null when none.
  CHARACTER_RECORD* find_record(const char* name) const;
  // A new record of this faction (alive, male), owned by it.
  CHARACTER_RECORD* new_record();
  // Battle set-up: the army led by the faction's first character whose
  // record's full name is name; null when none leads one.
  ARMY* find_army_led_by(const char* name) const;
  // Takes the record out of its family (CHARACTER_RECORD::remove), clears
  // the leader or heir it was, and deletes it: the last record moves into
  // its place in the list.
  void remove_character_record(CHARACTER_RECORD* record);
  // Ignored for a record outside the family tree; null clears the title.
  // The current holder gets "CeasedFactionLeader" ("CeasedFactionHeir"); a
  // given record gets the leader (heir) flag and "BecomesFactionLeader"
  // ("BecomesFactionHeir").
  void set_leader(CHARACTER_RECORD* record);
  void set_heir(CHARACTER_RECORD* record);
  // The current heir loses the flag ("CeasedFactionHeir"); then record
  // becomes the heir, or without one the best of the characters in list
  // order whose records are alive family-tree members without the leader
  // flag: ratings clamped to 0..10, a candidate replacing the best when the
  // best's rating is 0 or below its own (the first of equal positive ones,
  // the last of zeros).
  void choose_heir(CHARACTER_RECORD* record = nullptr);
  // Takes an army (made with HF_NEW) into the faction, which owns it.
  void add_army(ARMY* army) { armies.push_back(army); }
  // Takes a character (made with HF_NEW) into the faction, which owns it.
  void add_character(CHARACTER* character) { characters.push_back(character); }
  // Characters of the faction of that type (CHARACTER_TYPE values).
  int32_t count_characters_of_type(int32_t type) const;
  void set_capital(SETTLEMENT* settlement) { capital = settlement; }
  // Its settlements and those of the living factions that are its
  // protectorates (no protectorates are kept yet).
  int32_t settlements_with_protectorates() const { return static_cast<int32_t>(settlements.size()); }
  // A dormant faction emerges at a tile with a strength: the emergence
  // record keeps them; state 3 becomes 0.
  void emerge(int32_t x, int32_t y, int32_t strength);
  SETTLEMENT* get_capital() const { return capital; }
  // ---- economics (faction_economics.cpp) ----
  // The settlements' tax levels (0 low .. 3 extortionate): the median is the
  // value at count / 2 of the sorted levels (the upper middle one for an
  // even count), the mode the most frequent level (a tie to the lower);
  // both 0 without settlements.
  int32_t median_tax_level() const;
  int32_t mode_tax_level() const;

  // Load repairs and the uprising (faction_stand_in.cpp):
  // create_army: a new army led by leader (HF_NEW, owned by the faction),
  // the leader's army, in the region under it. hand_over_army: the army
  // leaves this faction's list for to's and takes to as its faction.
  // re_emerge: a dormant faction (state 3) comes alive with a computer
  // controller and the character's record as leader when it has none;
  // "keshano_british" becomes a horde when no settlement or fort stands on
  // the character's tile; the emergence message is posted.
  ARMY* create_army(CHARACTER* leader);
  void hand_over_army(ARMY* army, FACTION* to);
  void re_emerge(CHARACTER* character);

  int32_t index = 21;
  const FACTION_DESCRIPTOR* descriptor = nullptr;
  int32_t culture = 7;
  int32_t state = 0;
  uint8_t controlled_by_player = 0;
  WIN_CONDITION* win_condition = nullptr;
  CHARACTER_RECORD* leader = nullptr;
  CHARACTER_RECORD* heir = nullptr;
  int32_t superfaction = 21;
  uint32_t subfactions = 0;
  std::shared_ptr<FOG_OF_WAR_TABLE> fog_of_war;
  uint8_t horde = 0;
  uint8_t reformed = 0;
  FACTION_ECONOMICS economics;
  std::vector<std::unique_ptr<CHARACTER_RECORD>> records;
  std::vector<ARMY*> armies;
  std::vector<CHARACTER*> characters;
  std::vector<SETTLEMENT*> settlements;
  SETTLEMENT* capital = nullptr;
  float ranking_score = 0.0f;  // latest ranking score (its history's first value)
  int32_t emergence_x = -1, emergence_y = -1, emergence_strength = 0;
  int32_t economic_ai_label = 0;
  int32_t military_ai_label = 0;
  int32_t ai_do_not_attack = 21;
  uint8_t re_emergent = 0;
  uint32_t turn_starts = 0;
  uint32_t turn_ends = 0;
  uint32_t cycle_starts = 0;
  uint32_t cycle_ends = 0;
  uint32_t campaign_begins = 0;
  uint32_t neighbour_updates = 0;
  std::vector<int32_t> regions;
  int32_t region_value_total = 0;

  // Saved record (key "FACTION"; the world writes the faction index before
  // it): its own fields, its character records, characters and armies with
  // their units, each object with its save id and its links as save ids.
  // read fills a faction just made for the index (lists empty), registers
  // it and every object it makes with SAVE_POINTER_MAP and keeps the links
  // it read for resolve_pointers; false for a damaged or truncated record.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  // The links of the faction and of its records, characters, armies and
  // units, from the ids read to the objects of this load (unknown: null).
  void resolve_pointers();
  // The two passes after the world's repairs: what the record does not keep
  // is rebuilt from what it does.
  void post_load_pass_1();
  void post_load_pass_2();
  uint32_t save_id = new_save_id();
  struct SAVED_LINKS {
    uint32_t leader = 0;
    uint32_t heir = 0;
    uint32_t capital = 0;
    std::vector<uint32_t> settlements;
  } saved_links;
};

// The neighbour scans of every faction in the order they ran, by faction
// index (tests read and clear it).
std::vector<int32_t>& faction_neighbour_scans();

// The world's faction of an index; null outside 0..20, without a world or
// for an empty slot.
FACTION* get_faction(int32_t index);

// The settlement list's saved record (settlement_save.cpp).
class INPUT_STREAM;
class OUTPUT_FILE;

class SETTLEMENT_LIST {
 public:
  SETTLEMENT_LIST() = default;
  SETTLEMENT_LIST(SETTLEMENT_LIST&& other) noexcept;
  SETTLEMENT_LIST& operator=(SETTLEMENT_LIST&& other) noexcept;
  SETTLEMENT_LIST(const SETTLEMENT_LIST&) = delete;
  SETTLEMENT_LIST& operator=(const SETTLEMENT_LIST&) = delete;
  ~SETTLEMENT_LIST() { clear(); }

  void add(SETTLEMENT* settlement) { items.push_back(settlement); }
  uint32_t count() const { return static_cast<uint32_t>(items.size()); }
  SETTLEMENT* at(uint32_t index) const { return index < items.size() ? items[index] : nullptr; }
  // The settlement standing on the tile, or null.
  SETTLEMENT* find_at(int32_t x, int32_t y) const;
  void clear();

  // Saved record of the settlement manager (game/campaign/settlement/
  // settlement_save.cpp): the settlements in list order. read appends the
  // settlements it makes, each placed back on its tile and registered as the
  // description reader registers them; false on a short or damaged record.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  // The saved links of every settlement become objects.
  void resolve_pointers();

 private:
  std::vector<SETTLEMENT*> items;  // owned
};
