// The action details a character is handed to plan a move, in their least
// form: plain objects that name their target and describe themselves, until
// the agent actions are built here under the same names.
//
// CHARACTER_ACTION_DETAILS fields, in order:
//   movement_mode  the mode the move is planned with (0 for every action the
//                  faction's unit group orders make)
//   path_steps     steps of the path planned for it (CHARACTER::carry_out_action
//                  and CHARACTER::order_move set it); 0 nothing planned
//   special_step   1 when a planned step has a step kind other than 1
//   target_x, target_y  the tile order_move planned towards, -1 none
//
// The eight kinds and what each holds (targets not owned):
//   CHARACTER_ACTION_MOVING_NORMAL            "Moving normal"; nothing
//   CHARACTER_ACTION_ATTACK                   "Attack"; the character, its
//                                             faction index and a byte
//   CHARACTER_ACTION_ATTACK_SETTLEMENT        "Attack settlement"; the settlement
//   CHARACTER_ACTION_ATTACK_FORT              "Attack fort"; the fort
//   CHARACTER_ACTION_BLOCKADE_PORT            "Blockade port attached to
//                                             settlement"; the port
//   CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER  "Exchange with character"; the
//                                             other stack's leader
//   CHARACTER_ACTION_EXCHANGE_AT_SETTLEMENT   "Exchange at settlement"; the
//                                             settlement
//   CHARACTER_ACTION_EXCHANGE_AT_FORT         "Exchange at fort"; the fort
// clone makes the copy CHARACTER::set_action keeps. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

class CHARACTER;
class FORT;
class PORT;
class SETTLEMENT;

class CHARACTER_ACTION_DETAILS {
 public:
  virtual ~CHARACTER_ACTION_DETAILS() = default;
  virtual const char* description() const = 0;
  virtual std::unique_ptr<CHARACTER_ACTION_DETAILS> clone() const = 0;
  // A planned step of a kind other than 1.
  bool has_special_step() const { return special_step != 0; }

  int32_t movement_mode = 0;
  int32_t path_steps = 0;
  uint8_t special_step = 0;
  int32_t target_x = -1;
  int32_t target_y = -1;

 protected:
  CHARACTER_ACTION_DETAILS() = default;
  CHARACTER_ACTION_DETAILS(const CHARACTER_ACTION_DETAILS&) = default;
  CHARACTER_ACTION_DETAILS& operator=(const CHARACTER_ACTION_DETAILS&) = default;
};

#define CHARACTER_ACTION_KIND_BODY(NAME, TEXT)              \
  const char* description() const override { return TEXT; } \
  std::unique_ptr<CHARACTER_ACTION_DETAILS> clone() const override { return std::make_unique<NAME>(*this); }

class CHARACTER_ACTION_MOVING_NORMAL : public CHARACTER_ACTION_DETAILS {
 public:
  CHARACTER_ACTION_KIND_BODY(CHARACTER_ACTION_MOVING_NORMAL, "Moving normal")
};

class CHARACTER_ACTION_ATTACK : public CHARACTER_ACTION_DETAILS {
 public:
  CHARACTER_ACTION_ATTACK(CHARACTER* target_character, int32_t target_faction, uint8_t flag)
      : target(target_character), faction(target_faction), byte(flag) {}
  CHARACTER_ACTION_KIND_BODY(CHARACTER_ACTION_ATTACK, "Attack")
  CHARACTER* target;
  int32_t faction;
  uint8_t byte;
};

class CHARACTER_ACTION_ATTACK_SETTLEMENT : public CHARACTER_ACTION_DETAILS {
 public:
  explicit CHARACTER_ACTION_ATTACK_SETTLEMENT(SETTLEMENT* target_settlement) : target(target_settlement) {}
  CHARACTER_ACTION_KIND_BODY(CHARACTER_ACTION_ATTACK_SETTLEMENT, "Attack settlement")
  SETTLEMENT* target;
};

class CHARACTER_ACTION_ATTACK_FORT : public CHARACTER_ACTION_DETAILS {
 public:
  explicit CHARACTER_ACTION_ATTACK_FORT(FORT* target_fort) : target(target_fort) {}
  CHARACTER_ACTION_KIND_BODY(CHARACTER_ACTION_ATTACK_FORT, "Attack fort")
  FORT* target;
};

class CHARACTER_ACTION_BLOCKADE_PORT : public CHARACTER_ACTION_DETAILS {
 public:
  explicit CHARACTER_ACTION_BLOCKADE_PORT(PORT* target_port) : target(target_port) {}
  CHARACTER_ACTION_KIND_BODY(CHARACTER_ACTION_BLOCKADE_PORT, "Blockade port attached to settlement")
  PORT* target;
};

class CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER : public CHARACTER_ACTION_DETAILS {
 public:
  explicit CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER(CHARACTER* other) : target(other) {}
  CHARACTER_ACTION_KIND_BODY(CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER, "Exchange with character")
  CHARACTER* target;
};

class CHARACTER_ACTION_EXCHANGE_AT_SETTLEMENT : public CHARACTER_ACTION_DETAILS {
 public:
  explicit CHARACTER_ACTION_EXCHANGE_AT_SETTLEMENT(SETTLEMENT* target_settlement)
      : target(target_settlement) {}
  CHARACTER_ACTION_KIND_BODY(CHARACTER_ACTION_EXCHANGE_AT_SETTLEMENT, "Exchange at settlement")
  SETTLEMENT* target;
};

class CHARACTER_ACTION_EXCHANGE_AT_FORT : public CHARACTER_ACTION_DETAILS {
 public:
  explicit CHARACTER_ACTION_EXCHANGE_AT_FORT(FORT* target_fort) : target(target_fort) {}
  CHARACTER_ACTION_KIND_BODY(CHARACTER_ACTION_EXCHANGE_AT_FORT, "Exchange at fort")
  FORT* target;
};

#undef CHARACTER_ACTION_KIND_BODY
