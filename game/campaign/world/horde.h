// HORDE: the horde state of one faction. A faction whose descriptor allows
// it does not die when it loses its last settlement: it raises units drawn
// from its descriptor's "horde_unit" list, gathers them in armies at one
// tile, pays no wages and wanders until it takes a settlement again, when
// part of the horde disbands. Every FACTION owns one (field horde); the
// faction's is_horde byte tells whether it is a horde now.
//
// Fields, in order:
//   faction              the owner (not owned)
//   taken_by_faction     faction that took the last settlement, 21 none
//   position_x, position_y  tile where the horde gathers; (0, 0) not chosen
//   units_to_raise       working count of horde units still to raise
//   surrendered_this_turn  1: the last settlement was given away this turn
//   times_horded         formings so far
//   hordes_in_territory  indices of foreign hordes already reported inside
//                        this faction's regions (capacity 8 at start)
//   has_horde_units      1: horde units remain to disband on settling
//   unit_cap             bound on the units of one forming; 0 not set yet
//
// Saved record "HORDE" (version 5), 32-bit little-endian words except the
// two bytes: position x, y; units_to_raise; surrendered_this_turn (u8);
// times_horded; the list count and entries; has_horde_units (u8);
// unit_cap; taken_by_faction. read follows the saved version (below 4 a
// dropped word list before the list; below 2 no has_horde_units; below 3
// no unit_cap; below 5 no taken_by_faction) and refuses a list count that
// the bytes left cannot hold. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class ARMY;
class FACTION;
class INPUT_STREAM;
class OUTPUT_FILE;
struct MAP_REGION;
class SETTLEMENT;
class UNIT;
class VERSION_REGISTRY;
struct FACTION_DESCRIPTOR;

// HORDE::status answers.
constexpr int32_t HORDE_STATUS_ALLOWED = 0;
constexpr int32_t HORDE_STATUS_NOT_ONE_SETTLEMENT = 2;
constexpr int32_t HORDE_STATUS_SURRENDERED = 3;
constexpr int32_t HORDE_STATUS_EXHAUSTED = 4;

// A full army holds 20 units; horde armies are a percentage of it.
constexpr int32_t HORDE_FULL_ARMY = 20;

class HORDE {
 public:
  explicit HORDE(FACTION* owner);
  HORDE(const HORDE&) = delete;
  HORDE& operator=(const HORDE&) = delete;

  // Units of the faction's armies whose type carries the horde-unit flag.
  int32_t count_horde_units() const;
  // times_horded x "horde_max_units_reduction_every_horde" for a player's
  // faction; 0 for a computer faction.
  int32_t unit_cap_reduction() const;
  // Whether the faction may abandon its settlement for a horde now: 0
  // allowed, 2 not exactly one settlement, 3 gave one away this turn, 4 the
  // reduction has reached "horde_max_units".
  int32_t status() const;
  void set_surrendered() { surrendered_this_turn = 1; }
  // Units of one horde army for "horde_max_percent_army_stack": a fifth of
  // the percentage, 2 to 20.
  static int32_t army_size(int32_t max_percent_army_stack);

  // Raises the horde (FACTION::become_horde calls it).
  void form();
  // A character of the faction near position, with its own army (type 4
  // general, 5 named character) or alone (agents); null when it cannot be
  // made (for an army character also when its own unit cannot be made).
  ARMY* spawn_army_character(int32_t type);
  void spawn_agent(int32_t type);

  // After the faction gained captured (FACTION::settle has run): part of
  // the horde disbands by the descriptor's percentage for its settlement
  // count (all of it past the list's end or at 100): peasants outside
  // garrisons first, then the units of the armies nearest the settlement
  // (weakest first), then any in list order. A computed count of 0
  // disbands nothing. Between the peasants and the nearest armies, the
  // garrison of captured gives up its surplus over what the controller
  // wants there.
  void disband_on_settlement_capture(const SETTLEMENT* captured);
  void disband_peasants(int32_t& count);
  // With the controller's strategy and a garrison in captured: the
  // garrison's horde units, strongest first, while its strength exceeds
  // what the controller wants there.
  void disband_garrison_surplus(int32_t& count, const SETTLEMENT* captured);
  void disband_nearest(int32_t& count, const SETTLEMENT* captured);

  // Turn start: the surrender flag clears; a player's faction notes foreign
  // hordes entering its regions and forgets those that left.
  void watch_territory();

  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);

  FACTION* faction;
  int32_t taken_by_faction = 21;
  int32_t position_x = 0;
  int32_t position_y = 0;
  int32_t units_to_raise = 0;
  uint8_t surrendered_this_turn = 0;
  int32_t times_horded = 0;
  std::vector<int32_t> hordes_in_territory;
  uint8_t has_horde_units = 0;
  int32_t unit_cap = 0;

  // Horde-in-territory reports raised so far (faction index, region index),
  // until the message builder takes them (tests read them).
  struct TERRITORY_REPORT {
    int32_t horde_faction;
    int32_t region;
  };
  std::vector<TERRITORY_REPORT> territory_reports;

 private:
  const FACTION_DESCRIPTOR* settings() const;
  // Fills army from the back of names up to size units; names the unit
  // database refuses are dropped.
  void fill_army(ARMY* army, std::vector<const char*>& names, int32_t size);
  // Every character on a settlement's tile leaves it.
  void leave_settlements();
  // The last step of a forming: a player's characters leave their
  // settlements; a computer faction's get their full movement and, from a
  // settlement at position, head away from a much stronger player's armies
  // (find_escape_tile), else towards the strategy's region or a land
  // neighbour the target does not hold, else out of the settlements.
  void move_off(const MAP_REGION* region);
  // The tile the named character in a settlement reaches that no army of
  // target reaches, farthest in sum from target's armies; false when none.
  bool find_escape_tile(const FACTION& target, int32_t& out_x, int32_t& out_y) const;
  // The horde units of the faction's armies, fleets and carried armies left
  // out, in army and unit order.
  std::vector<std::pair<ARMY*, UNIT*>> horde_units_on_land() const;
};

// The program-wide switch that keeps every faction from becoming a horde
// (0 at start; FACTION::can_form_horde reads it).
uint8_t& horde_formation_disabled();

// Registers "HORDE" 5.
void horde_register_versions(VERSION_REGISTRY& registry);
