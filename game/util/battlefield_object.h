// BATTLEFIELD_OBJECT: an object a battlefield owns from its open to its
// close (a display, a set of models, an effect), in the least form its
// subsystem gives it until that subsystem is built: it keeps its name and
// counts what the battlefield asks of it. Each operation notes
// "NAME::operation" in the step trace (game/util/step_trace.h). The
// battlefield makes it with HF_NEW and deletes it with HF_DELETE, so the
// tracked allocator sees its life.
//
// Fields, in order:
//   name      the type's name
//   acquired  display acquires minus releases
//   opened    opens minus closes
//   ticks, frames  per-tick and per-frame passes so far
//
// BATTLEFIELD_OBJECT_STAND_IN(TYPE) declares TYPE, a BATTLEFIELD_OBJECT named
// after itself; BATTLE_BLOCK_OBJECT_STAND_IN(TYPE) one that is also a member
// of a static block, noting its construction and destruction in the block
// trace (game/util/block_trace.h). Main thread only.
#pragma once

#include <cstdint>

#include "game/util/block_trace.h"

class BATTLEFIELD_OBJECT {
 public:
  explicit BATTLEFIELD_OBJECT(const char* object_name) : name(object_name) {}
  BATTLEFIELD_OBJECT(const BATTLEFIELD_OBJECT&) = delete;
  BATTLEFIELD_OBJECT& operator=(const BATTLEFIELD_OBJECT&) = delete;

  void open();
  void close();
  void acquire();
  void release();
  void tick();
  void frame();
  // Any other named pass of the object (noted only).
  void pass(const char* operation) const { note(operation); }

  const char* name;
  int32_t acquired = 0;
  int32_t opened = 0;
  int32_t ticks = 0;
  int32_t frames = 0;

 private:
  void note(const char* operation) const;
};

#define BATTLEFIELD_OBJECT_STAND_IN(TYPE)                 \
  struct TYPE : BATTLEFIELD_OBJECT {                      \
    TYPE() : BATTLEFIELD_OBJECT(#TYPE) {}                 \
  }

#define BATTLE_BLOCK_OBJECT_STAND_IN(TYPE)                                               \
  inline constexpr char TYPE##_TRACE_NAME[] = #TYPE;                                     \
  struct TYPE : TRACED_BLOCK_MEMBER<TYPE##_TRACE_NAME>, BATTLEFIELD_OBJECT {             \
    TYPE() : BATTLEFIELD_OBJECT(#TYPE) {}                                                \
  }
