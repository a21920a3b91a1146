// BUILDING_CONDITION: the node classes of the building requirement language
// (level requirements, upgrade and capability guards of
// "export_descr_buildings.txt"), built by BUILDING_DB::read_condition.
//
// Operations, in slot order: destroy (the destructor frees the operands),
// evaluate (settlement), resolve (after the whole file is read: building
// names become type and level indices; false, with the data error
// "Building descriptions:  unrecognised building name '%s' found at line %d
// column %d" or its level form, when a name is unknown), available_factions
// (the factions for which the condition can hold), explain (settlement, out
// text; 0 not met, 1 met, 2 met with text).
//
// Until settlements are built, evaluate and explain answer "not met" at the
// leaves and combine that through not, and, or; resolve and
// available_factions are real. available_factions: a factions node answers its
// set (cultures add their factions, negate takes the complement); not over a
// factions node the complement; and the intersection, or the union; every
// other node all factions.
//
// Nodes are allocated with new and owned by their parent (the root by the
// building record holding it). Main thread only.
#pragma once

#include <cstdint>

#include "game/util/faction_set.h"
#include "game/util/text/hashed_string.h"

class SETTLEMENT;
class UNISTRING;

enum BUILDING_CONDITION_KIND : int32_t {
  BUILDING_CONDITION_BUILDING_PRESENT,
  BUILDING_CONDITION_BUILDING_PRESENT_MIN_LEVEL,
  BUILDING_CONDITION_PORT,
  BUILDING_CONDITION_FACTIONS,
  BUILDING_CONDITION_BUILDING_FACTIONS,
  BUILDING_CONDITION_CAPABILITY,
  BUILDING_CONDITION_RESOURCE,
  BUILDING_CONDITION_HIDDEN_RESOURCE,
  BUILDING_CONDITION_MARIAN_REFORMS,
  BUILDING_CONDITION_NOT,
  BUILDING_CONDITION_AND_OR,
};

class BUILDING_CONDITION {
 public:
  explicit BUILDING_CONDITION(BUILDING_CONDITION_KIND kind_value) : kind(kind_value) {}
  virtual ~BUILDING_CONDITION() = default;
  BUILDING_CONDITION(const BUILDING_CONDITION&) = delete;
  BUILDING_CONDITION& operator=(const BUILDING_CONDITION&) = delete;

  virtual bool evaluate(const SETTLEMENT* settlement) const;
  virtual bool resolve() { return true; }
  virtual FACTION_SET available_factions() const;
  virtual int32_t explain(const SETTLEMENT* settlement, UNISTRING& text) const;

  const BUILDING_CONDITION_KIND kind;
};

// "factions" and "building_factions": the faction list record, also a type's
// and a plugin's availability.
class FACTIONS_CONDITION : public BUILDING_CONDITION {
 public:
  explicit FACTIONS_CONDITION(BUILDING_CONDITION_KIND kind_value = BUILDING_CONDITION_FACTIONS)
      : BUILDING_CONDITION(kind_value) {}
  FACTION_SET available_factions() const override;
  // The factions and cultures listed, then the complement when negate is set.
  FACTION_SET faction_set() const;
  // Makes the record hold every faction and every culture.
  void set_all();

  FACTION_SET factions;    // factions listed
  CULTURE_SET cultures;    // cultures listed (each adds its factions)
  bool negate = false;     // the set is the complement of the list
  bool by_default = true;  // set until a list is read
};

// "building_present" (level_name empty) and "building_present_min_level".
class BUILDING_PRESENT_CONDITION : public BUILDING_CONDITION {
 public:
  explicit BUILDING_PRESENT_CONDITION(BUILDING_CONDITION_KIND kind_value) : BUILDING_CONDITION(kind_value) {}
  bool resolve() override;

  int32_t line = 0, column = 0;  // place of the type name in the file
  int32_t type = -1;             // resolved type index, -1 until resolved
  int32_t level = -1;            // resolved level index (min_level form)
  HASHED_STRING type_name;
  HASHED_STRING level_name;  // empty for building_present
};

// "capability": holds when the settlement's value is above 0 and >= minimum.
class CAPABILITY_CONDITION : public BUILDING_CONDITION {
 public:
  CAPABILITY_CONDITION(int32_t index, int32_t minimum_value)
      : BUILDING_CONDITION(BUILDING_CONDITION_CAPABILITY), capability(index), minimum(minimum_value) {}
  int32_t capability;  // simple capability index 0..35
  int32_t minimum;     // >= 0
};

// "resource" (class 0..25) and "hidden_resource" (list position 0..63).
class RESOURCE_CONDITION : public BUILDING_CONDITION {
 public:
  RESOURCE_CONDITION(BUILDING_CONDITION_KIND kind_value, int32_t index)
      : BUILDING_CONDITION(kind_value), resource(index) {}
  int32_t resource;
};

class NOT_CONDITION : public BUILDING_CONDITION {
 public:
  explicit NOT_CONDITION(BUILDING_CONDITION* operand_node)
      : BUILDING_CONDITION(BUILDING_CONDITION_NOT), operand(operand_node) {}
  ~NOT_CONDITION() override { delete operand; }
  bool evaluate(const SETTLEMENT* settlement) const override { return !operand->evaluate(settlement); }
  bool resolve() override { return operand->resolve(); }
  FACTION_SET available_factions() const override;
  int32_t explain(const SETTLEMENT* settlement, UNISTRING& text) const override;

  BUILDING_CONDITION* operand;  // owned
};

class AND_OR_CONDITION : public BUILDING_CONDITION {
 public:
  AND_OR_CONDITION(BUILDING_CONDITION* left_node, bool or_flag, BUILDING_CONDITION* right_node)
      : BUILDING_CONDITION(BUILDING_CONDITION_AND_OR), left(left_node), is_or(or_flag), right(right_node) {}
  ~AND_OR_CONDITION() override {
    delete left;
    delete right;
  }
  bool evaluate(const SETTLEMENT* settlement) const override;
  bool resolve() override { return left->resolve() && right->resolve(); }
  FACTION_SET available_factions() const override;
  int32_t explain(const SETTLEMENT* settlement, UNISTRING& text) const override;

  BUILDING_CONDITION* left;   // owned
  bool is_or;                 // or rather than and
  BUILDING_CONDITION* right;  // owned
};
