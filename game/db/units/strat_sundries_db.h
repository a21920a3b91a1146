// STRAT_SUNDRIES_DB: the sundry types of "descr_strat_sundries.txt", the
// small marker models of the campaign map (selection and hover markers,
// highlights, rally points), each with its model file and display settings.
// Read once at start-up; the models are made when the campaign map sets up
// its display; the strategy map's sundry manager makes marker objects of a
// type by name (game/campaign/strategy_map/sundry.h).
//
// The file: a "type" line (the name is the field after it: blanks belong to
// it, a tab, comma or line end ends it), then one "model_rigid" line: the
// model file as a field (so a tab or comma must set off what follows), then
// one word passed over unless it is "opacity" with its value, then in this
// order "pulse", "z_buffered", "texture_no_resize", each optional. A file
// whose first word is not "type" holds no types; any other line ends the
// reading, keeping what was read. Errors (data-file errors in the script
// form, the load fails):
//   a 14th type: "Too many SUNDRY types specified in descr_SUNDRY. The
//     current maximum is 13.\nChange it in strat_sundries_db";
//   a second model_rigid line under one type: "SUNDRY type %s has more than
//     one model_rigid line" (such a line would leave the next record empty
//     and could count past the 13 records).
//
// SUNDRY_TYPE fields, in order:
//   name              the type name
//   model             made by create_models; null before
//   model_file        the model's file
//   has_opacity       1 when an opacity was given
//   opacity           the value given; 1.0 when none (0.0 before reading)
//   pulse             1: the marker's glow pulses
//   z_buffered        1: drawn with the depth test
//   texture_resize    1 unless texture_no_resize
//   model_count       model_rigid lines read for the type
// STRAT_SUNDRIES_DB fields: types (13), count, serial (numbers the markers
// made; create_models sets it to the type count).
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

class MODEL;
class SCRIPT_READER;
class STRAT_SUNDRY;
class SUNDRY;

constexpr int32_t STRAT_SUNDRY_TYPE_MAXIMUM = 13;
// model_db_create_model flags of a sundry model: always, with an opacity, z_buffered.
constexpr int32_t SUNDRY_MODEL_FLAGS = 0x904;
constexpr int32_t SUNDRY_MODEL_OPACITY_FLAGS = 0x60;
constexpr int32_t SUNDRY_MODEL_Z_BUFFER_FLAGS = 0x18;

struct SUNDRY_TYPE {
  HASHED_STRING name;
  MODEL* model = nullptr;
  HASHED_STRING model_file;
  uint8_t has_opacity = 0;
  float opacity = 0.0f;
  uint8_t pulse = 0;
  uint8_t z_buffered = 0;
  uint8_t texture_resize = 1;
  int32_t model_count = 0;
};

class STRAT_SUNDRIES_DB {
 public:
  // Reads "descr_strat_sundries.txt" (data-file rule); false when the file
  // cannot be read or the read fails.
  bool load();
  // The types over an open reader (tests, fuzzing); the count starts at 0.
  bool read(SCRIPT_READER& reader);
  // The model of every type (model_db_create_model); true.
  bool create_models();
  // A new marker of the first type named name, numbered by the serial
  // counter; null when none. The caller owns it. The linked form is a rally
  // point (STRAT_SUNDRY, path display -1).
  SUNDRY* create_marker(const HASHED_STRING& name);
  STRAT_SUNDRY* create_linked_marker(const HASHED_STRING& name);
  // Names and model files emptied, count 0; the models stay with the model
  // database.
  void unload();

  int32_t type_count() const { return count; }
  const SUNDRY_TYPE& type(int32_t index) const { return types[index]; }
  int32_t serial_counter() const { return serial; }

 private:
  const SUNDRY_TYPE* find(const HASHED_STRING& name) const;

  SUNDRY_TYPE types[STRAT_SUNDRY_TYPE_MAXIMUM];
  int32_t count = 0;
  int32_t serial = 0;
};

STRAT_SUNDRIES_DB& strat_sundries_db();
// The database loader's steps.
bool load_strat_sundries();
bool load_strat_sundry_models();
void unload_strat_sundries();
