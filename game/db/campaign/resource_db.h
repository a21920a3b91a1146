// RESOURCE_DB: the trade resources that stand on the campaign map, from
// "descr_sm_resources.txt": the mine's model, then one block per resource
// class (the classes of the regions database, gold .. pigs):
//   mine <model path>        required first line
//   type <class name>        "fine_timber" fills class 5 under that name
//   trade_value <n>          required
//   item <model path>        any number; the last path stays, each stores
//                            the trade value (so none leaves it 0)
//   icon <picture path>      required; a path no readable file has becomes
//                            "data/ui/resources/resource_gold.tga"
// The read ends with true at the end of the data or at the first line after
// a block that is not "type"; a later block of a class fills it again. A
// missing mine line, an unknown class, a missing trade_value or icon line
// stop it with false (messages in resource_db.cpp).
//
// RESOURCE_DESCRIPTION fields, in order:
//   type_name    as written after "type"; empty: the class is not described
//   model        made from item by load_models; null before
//   item         model file path
//   index        the class index, set when a resource is made from it
//   trade_value  16 bits
//   icon         icon picture path
// RESOURCE_DB: mine path, mine model, 26 descriptions by class. Main thread
// only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

class MODEL;
class RESOURCE;
class SCRIPT_READER;

constexpr int32_t RESOURCE_CLASS_COUNT = 26;
inline constexpr char RESOURCE_DEFAULT_ICON[] = "data/ui/resources/resource_gold.tga";

struct RESOURCE_DESCRIPTION {
  HASHED_STRING type_name;
  MODEL* model = nullptr;
  HASHED_STRING item;
  int32_t index = 0;
  int16_t trade_value = 0;
  HASHED_STRING icon;
};

class RESOURCE_DB {
 public:
  // Reads "descr_sm_resources.txt" (data-file rule); false when the file
  // cannot be read or the read stops.
  bool load();
  bool read(SCRIPT_READER& reader);
  // The mine model (none before a mine line is read), then the model of
  // every description with an item path (options 2332, 2, 1, 1, 1; the mine
  // model's flag set); true.
  bool load_models();
  // Mine path, type names and item paths cleared.
  void unload();
  // A new resource of the description's class and value, pointing at the
  // description (whose index becomes class_index); null outside 0..25. The
  // caller owns it.
  RESOURCE* create_resource(int32_t class_index, int32_t value);
  // create_resource for the first description, in class order, whose type
  // name is equal; null when none.
  RESOURCE* create_resource_by_name(const HASHED_STRING& type_name, int32_t value);
  // The same for the class's own name ("timber" for 5).
  RESOURCE* create_resource_of_class(int32_t resource_class, int32_t value);
  // Empty outside 0..25.
  const char* icon_path(int32_t class_index) const;
  bool is_defined(int32_t class_index) const;
  const RESOURCE_DESCRIPTION* description(int32_t class_index) const;
  const HASHED_STRING& mine() const { return mine_path; }
  MODEL* get_mine_model() const { return mine_model; }

 private:
  HASHED_STRING mine_path;
  MODEL* mine_model = nullptr;
  RESOURCE_DESCRIPTION descriptions[RESOURCE_CLASS_COUNT];
};

// The one resource database.
RESOURCE_DB& resource_db();

// The database loader's steps.
bool load_resources();
void unload_resources();
