// Win conditions: what a campaign faction must achieve, tested on its behalf
// each campaign tick, shown as goal and progress texts and saved inside its
// faction's record. The first faction whose condition is met and that is
// played by a human (or any faction while the campaign options' byte 1,
// ai_can_win_campaign, is set) wins: the victory state records winner and
// campaign turn, the interface is notified, and a human victory rewrites
// "unlocked.txt" of the campaign map with every faction of the database.
//
// WIN_CONDITION fields, in order:
//   kind       save kind number (below), written first in every record
//   title_id   the condition's title in the campaign text table
// Kinds (kind number, title, fields after the title):
//   0 IMPERATOR                  999  two reserved bytes (0), warned
//   1 SETTLEMENT_COUNT_CONDITION 1001 target (settlements held)
//   2 INCOME_CONDITION           1003 target (income of a turn)
//   3 TURN_LIMIT_CONDITION       1005 turn (campaign turn of the ranking)
//   4 OUTLIVE_FACTIONS           1007 factions, settlements_needed, warned
//   5 TAKE_KESH                  999  target (settlements), warned
//   6 HOLD_REGIONS               1001 regions (names), factions,
//                                     regions_needed, a byte (0)
//   7 OSTMERE_CONDITION          1001 regions, regions_needed, survivor,
//                                     script_file, script (owned), done
// warned is set once the rival message went out and cleared when the
// remaining count rises above 10.
//
// Save record (little-endian): u32 kind; the base part by the saved
// "WIN_CONDITION" version (3: none; 1: one byte; 2: three u32, under load
// mode 2 followed by a step back of 3 bytes; load mode 1: none); the kind's
// fields: 0 two bytes, warned ("IMPERATOR" >= 1); 1..3 u32; 4 u32
// settlements_needed, u32 factions, warned ("OUTLIVE_FACTIONS" >= 1); 5 u32
// target (60 when the save lacks "TAKE_KESH"), warned ("TAKE_KESH" >= 2);
// 6 u32 count, count x u32 region index, u32 factions, u32 regions_needed,
// one byte; 7 u32 count, count x u32 region index, u32 regions_needed,
// survivor and script_file as HASHED_STRINGs. Saved records are outside
// input: a count the bytes left cannot hold and a region index outside the
// world map's regions fail the read (no condition).
//
// Victory state (one per program): campaign_won, winning_faction (21 none),
// winning_turn (-1 none), result_notice_pending (every condition constructor
// clears it). Its save form: u8, i32, i32. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/faction_set.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class FACTION;
class INPUT_STREAM;
class OUTPUT_FILE;
class SCRIPT;
class SCRIPT_READER;
class VERSION_REGISTRY;

enum WIN_CONDITION_KIND : int32_t {
  WIN_IMPERATOR = 0,
  WIN_SETTLEMENT_COUNT = 1,
  WIN_INCOME = 2,
  WIN_TURN_LIMIT = 3,
  WIN_OUTLIVE_FACTIONS = 4,
  WIN_TAKE_KESH = 5,
  WIN_HOLD_REGIONS = 6,
  WIN_OSTMERE = 7,
};

class WIN_CONDITION {
 public:
  WIN_CONDITION(int32_t kind_number, int32_t title);
  WIN_CONDITION(const WIN_CONDITION&) = delete;
  WIN_CONDITION& operator=(const WIN_CONDITION&) = delete;
  virtual ~WIN_CONDITION() = default;

  // Sight circles of radius 2 on the faction's fog table at the listed
  // regions' settlements (HOLD_REGIONS, OSTMERE_CONDITION).
  virtual void reveal_targets(FACTION& faction);
  virtual void evaluate(FACTION& faction);
  virtual void evaluate_income(FACTION& faction);
  // Unless the campaign is won: the time-up notice when the calendar's
  // current date equals its end date.
  virtual void check_time_limit();
  int32_t title() const { return title_id; }
  virtual UNISTRING progress_text(const FACTION& faction) const = 0;
  virtual UNISTRING goal_text() const = 0;
  // The save record (kind number, then the kind's fields).
  virtual bool write(OUTPUT_FILE& file) const = 0;
  // Appends the listed regions' indices; false for kinds without regions.
  virtual bool target_regions(std::vector<int32_t>& out) const;

  const int32_t kind;
  int32_t title_id;

 protected:
  bool write_kind(OUTPUT_FILE& file) const;
};

class IMPERATOR : public WIN_CONDITION {
 public:
  IMPERATOR() : WIN_CONDITION(WIN_IMPERATOR, 999) {}
  void evaluate(FACTION& faction) override;
  UNISTRING progress_text(const FACTION& faction) const override;
  UNISTRING goal_text() const override;
  bool write(OUTPUT_FILE& file) const override;

  uint8_t reserved[2] = {0, 0};
  uint8_t warned = 0;
};

// The kinds that only saves make: a settlement count, an income and a turn.
class SETTLEMENT_COUNT_CONDITION : public WIN_CONDITION {
 public:
  explicit SETTLEMENT_COUNT_CONDITION(uint32_t settlements)
      : WIN_CONDITION(WIN_SETTLEMENT_COUNT, 1001), target(settlements) {}
  void evaluate(FACTION& faction) override;
  UNISTRING progress_text(const FACTION& faction) const override;
  UNISTRING goal_text() const override;
  bool write(OUTPUT_FILE& file) const override;

  uint32_t target;
};

class INCOME_CONDITION : public WIN_CONDITION {
 public:
  explicit INCOME_CONDITION(uint32_t income) : WIN_CONDITION(WIN_INCOME, 1003), target(income) {}
  void evaluate_income(FACTION& faction) override;
  UNISTRING progress_text(const FACTION& faction) const override;
  UNISTRING goal_text() const override;
  bool write(OUTPUT_FILE& file) const override;

  uint32_t target;
};

class TURN_LIMIT_CONDITION : public WIN_CONDITION {
 public:
  explicit TURN_LIMIT_CONDITION(uint32_t last_turn) : WIN_CONDITION(WIN_TURN_LIMIT, 1005), turn(last_turn) {}
  // At the world's turn number equal to turn: the faction with the highest
  // latest ranking score above 0.0 (the first of equals, rebels left out)
  // wins; nobody when none scores above 0.0.
  void check_time_limit() override;
  UNISTRING progress_text(const FACTION& faction) const override;
  UNISTRING goal_text() const override;
  bool write(OUTPUT_FILE& file) const override;

  uint32_t turn;
};

class OUTLIVE_FACTIONS : public WIN_CONDITION {
 public:
  OUTLIVE_FACTIONS(uint32_t faction_bits, int32_t settlements)
      : WIN_CONDITION(WIN_OUTLIVE_FACTIONS, 1007), settlements_needed(settlements) {
    factions.bits = faction_bits;
  }
  void evaluate(FACTION& faction) override;
  UNISTRING progress_text(const FACTION& faction) const override;
  UNISTRING goal_text() const override;
  bool write(OUTPUT_FILE& file) const override;

  FACTION_SET factions;
  int32_t settlements_needed;
  uint8_t warned = 0;
};

class TAKE_KESH : public WIN_CONDITION {
 public:
  explicit TAKE_KESH(uint32_t settlements) : WIN_CONDITION(WIN_TAKE_KESH, 999), target(settlements) {}
  void evaluate(FACTION& faction) override;
  UNISTRING progress_text(const FACTION& faction) const override;
  UNISTRING goal_text() const override;
  bool write(OUTPUT_FILE& file) const override;

  uint32_t target;
  uint8_t warned = 0;
};

class HOLD_REGIONS : public WIN_CONDITION {
 public:
  HOLD_REGIONS() : WIN_CONDITION(WIN_HOLD_REGIONS, 1001) {}
  void reveal_targets(FACTION& faction) override;
  void evaluate(FACTION& faction) override;
  UNISTRING progress_text(const FACTION& faction) const override;
  UNISTRING goal_text() const override;
  bool write(OUTPUT_FILE& file) const override;
  bool target_regions(std::vector<int32_t>& out) const override;

  std::vector<HASHED_STRING> regions;
  FACTION_SET factions;
  uint32_t regions_needed = 0;
  uint8_t spare = 0;
};

class OSTMERE_CONDITION : public WIN_CONDITION {
 public:
  OSTMERE_CONDITION() : WIN_CONDITION(WIN_OSTMERE, 1001) {}
  ~OSTMERE_CONDITION() override;
  void reveal_targets(FACTION& faction) override;
  // Unless done: the defeat notice once the leader lacks the trait
  // "Immortal"; else, holding the regions, the ending script is handed to
  // the world as a monitor whose finish goes to the front end.
  void evaluate(FACTION& faction) override;
  // The time-up notice once the end date is not after the current date.
  void check_time_limit() override;
  UNISTRING progress_text(const FACTION& faction) const override;
  UNISTRING goal_text() const override;
  bool write(OUTPUT_FILE& file) const override;
  bool target_regions(std::vector<int32_t>& out) const override;

  std::vector<HASHED_STRING> regions;
  uint32_t regions_needed = 0;
  HASHED_STRING survivor;
  HASHED_STRING script_file;
  SCRIPT* script = nullptr;
  uint8_t done = 0;
};

// The reader of one condition from the win-conditions lines: reader on the
// condition's line ("hold_regions", "imperator", "take_kesh",
// "outlive_factions", "ostmere"); the new condition, reader past its lines,
// or null (a faction name that is no faction, any other line).
WIN_CONDITION* read_win_condition(SCRIPT_READER& reader);

// The saved versions a condition record is read by (-1: the save lacks the
// key) and the save reader's load mode (0 normal, 1 and 2 older layouts).
struct WIN_CONDITION_SAVED_FORM {
  int32_t win_condition = 3;
  int32_t imperator = 1;
  int32_t take_kesh = 2;
  int32_t outlive_factions = 1;
  int32_t load_mode = 0;
};
// The form of the save being read (version registry and load mode).
WIN_CONDITION_SAVED_FORM saved_win_condition_form();
// A condition read from a save record; null for another kind number, a
// record cut short or damaged (see above).
WIN_CONDITION* read_saved_win_condition(INPUT_STREAM& stream);
WIN_CONDITION* read_saved_win_condition(INPUT_STREAM& stream, const WIN_CONDITION_SAVED_FORM& form);

// What ends the campaign towards the front end once an ending script has
// finished (the shell installs it: the loading screen, then the front end).
void set_campaign_end_service(void (*service)());

// The record keys "IMPERATOR" 1, "TAKE_KESH" 2, "OUTLIVE_FACTIONS" 1 and
// "WIN_CONDITION" 3.
void win_conditions_register_versions(VERSION_REGISTRY& registry);

extern uint8_t campaign_won;
extern int32_t winning_faction;
extern int32_t winning_turn;
extern uint8_t result_notice_pending;

// 0, 21, -1, 0.
void reset_victory_state();
uint8_t victory_notice_pending();
bool write_victory_state(OUTPUT_FILE& file);
// All three or nothing changed.
bool read_victory_state(INPUT_STREAM& stream);

// The unlock file beside a campaign file: the path up to its last '/' (or,
// without one, its last '\') joined with "/unlocked.txt" ("unlocked.txt" in
// the current folder for a bare name); true when it has at least 4 bytes,
// which give the set (little-endian); the set is untouched otherwise.
bool read_unlocked_factions(const UNISTRING& campaign_file, FACTION_SET& out);
// Unless the world's prologue is active: the faction's bit added to
// "unlocked.txt" of the campaign map's folder (made when missing).
void add_unlocked_faction(const FACTION& faction);
