// GROUP_FORMATION_PARSER: reads the group-formation files
// ("descr_formations.txt", "descr_formations_ai.txt") formation by formation
// into GROUP_FORMATION_DEFINITIONs (game/db/units/unit_group_formation_db.h).
//
// The file is a text data file read by a SCRIPT_READER in plain mode: one
// keyword first on each line, values after it, lines in a fixed order
// (optional lines may be left out, none moved). This reader takes the
// normalised-position form:
//   begin_formation name
//   [general_order voice]                      passed over
//   [role] ...                                 "attack", "defend" ...: purpose bits
//   [ai_priority x]                            default 1.0
//   [supported_factions id id ...]             default every faction
//   begin_block i                              i = 0, 1, 2 ... in order
//     [min_units n] [max_units n] [not_general]
//     unit_type selector ... priority          one line or more (kinds 0..14)
//     [default_melee_state ...] [unit_formation ...] [unit_density ...]
//     [min_unit_width n] [max_unit_width n]    passed over
//     block_formation square|column|line
//     normalised_pos x y                       each 0.0..1.0
//     normalised_rot degrees                   0 to below 360, kept as 65536 a turn
//     inter_unit_spacing gap
//     priority value
//   end_block
//   ... more blocks
//   end_formation
// Relative positions (block_relative_pos, begin_dummy_block) are not read:
// such a block ends the formation's blocks and the formation fails.
//
// Errors go through the data-error reporter ("Script Error in %s, at line
// %i, column %i.\n\n" then "Group Formation script error: ..."); only the
// first of the run is kept. A failed block ends its formation's blocks and
// the formation then fails at its end_formation test; a failed formation
// ends the file (the ones read before stay). A formation that does not cover
// every unit type is reported and kept.
//
// Fields: the reader (owned) while open. Main thread only.
#pragma once

#include <cstdint>

class GROUP_FORMATION_DEFINITION;
class SCRIPT_READER;
struct GROUP_FORMATION_BLOCK;

class GROUP_FORMATION_PARSER {
 public:
  GROUP_FORMATION_PARSER() = default;
  GROUP_FORMATION_PARSER(const GROUP_FORMATION_PARSER&) = delete;
  GROUP_FORMATION_PARSER& operator=(const GROUP_FORMATION_PARSER&) = delete;
  ~GROUP_FORMATION_PARSER() { close(); }

  // Opens the file (mounted packs first, then disk); false when it cannot
  // be read.
  bool open(const char* file_name);
  // Over text in memory (copied); file_name is for messages.
  bool open(const char* file_name, const void* bytes, uint32_t size);
  // The next formation (HF_NEW, the caller owns it); null at the end of the
  // formations or after an error that ends the file.
  GROUP_FORMATION_DEFINITION* read_formation();
  // One block into work; mode gets its position mode. False without a word
  // when no block starts on the current line or it has no unit_type line,
  // false after a reported error.
  bool read_block(GROUP_FORMATION_BLOCK& work, int32_t& mode, int32_t expected_index);
  void close();

 private:
  // Steps over a first empty line; false when the reader has no text.
  bool start();
  bool read_header(GROUP_FORMATION_DEFINITION& definition);
  void read_preference(GROUP_FORMATION_BLOCK& work);
  bool read_position(GROUP_FORMATION_BLOCK& work, int32_t& mode);
  bool read_value_line(const char* keyword, const char* missing, float& value);
  void error(const char* message);

  SCRIPT_READER* reader = nullptr;
};
