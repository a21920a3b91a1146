// ANIMAL_DB: the animals that fight beside soldiers in battle (war dogs and
// war pigs), read once at start-up from "descr_animals.txt".
//
// A DATABASE_TABLE of at most 100 ANIMAL_RECORDs keyed by type name. A record
// is six or seven lines in this fixed order, each keyword the first word of
// its line (exact case): "type" <name, a field>, "class" wardog|pig, "model"
// <name, a field>, "radius" <float>, optionally "x_radius" <float>, "height"
// <float>, "mass" <float>. The first error is reported in the script-error
// form ("Expecting animal type.", "Expecting mount class.", "Unrecognised
// animal class '%s'.", "Expecting model name.", "Expecting radius for
// collision cylinder.", "Expecting x radius for ellipse.", "Expecting height
// for collision cylinder.", "Expecting mass for collision object.").
//
// A missing file fails the load ("Error loading animal database." in the
// OK-only message box): war dogs without their file would silently vanish
// from the units that bring them. An empty file gives an empty table.
//
// ANIMAL_RECORD fields in order:
//   type         id, the animal type name
//   animal_class 0 "wardog", 1 "pig"; 2 while never read
//   model        model name in the model database
//   model_entry  the model database's entry; null until bound, and when absent
//   model_index  index in the model database, -1 when absent; 0 until bound
//   radius       collision cylinder radius; the larger radius of an ellipse
//   x_radius     first ellipse radius; radius for a circle
//   y_radius     second ellipse radius (the "radius" line); radius for a circle
//   height       collision cylinder height
//   mass         collision body mass
//   shape_index  shared ellipse table (shape_radius_table_index, kind 0), -1
//                for a circle
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/database_table.h"
#include "game/util/text/hashed_string.h"

struct MODEL_DB_ENTRY;
class SCRIPT_READER;

constexpr int32_t ANIMAL_RECORD_MAXIMUM = 100;

struct ANIMAL_RECORD {
  HASHED_STRING type;                      // id
  int32_t animal_class = 2;                // 0 wardog, 1 pig, 2 unread
  HASHED_STRING model;                     // model database name
  MODEL_DB_ENTRY* model_entry = nullptr;   // bound model, null when absent
  int32_t model_index = 0;                 // -1 when absent
  float radius = 0.0f;                     // cylinder radius
  float x_radius = 0.0f;                   // ellipse radius across
  float y_radius = 0.0f;                   // ellipse radius along
  float height = 0.0f;                     // cylinder height
  float mass = 0.0f;                       // body mass
  int32_t shape_index = -1;                // ellipse table, -1 circle

  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return type.text(); }
};

class ANIMAL_DB : public DATABASE_TABLE<ANIMAL_RECORD, ANIMAL_RECORD_MAXIMUM> {
 public:
  // Binds every record's model through the model database; always true.
  bool bind_models();
  // Forgets every bound model entry (the battlefield closes).
  void unbind_models();
};

ANIMAL_DB& animal_db();
// Reads "descr_animals.txt" (data-folder rule) into the cleared table.
bool load_animal_database();
// The same from a reader (tests, fuzzing); no message box.
bool load_animals_from(SCRIPT_READER& reader);
void unload_animal_database();
