// The block trace: a record of the big singletons' lives, so that tests can
// see in which order the static blocks build and tear down their members
// while most members are still empty stand-ins in their subsystems' folders.
//
// One text per event, in order: "+NAME" when a member is built, "-NAME" when
// it is destroyed, "=NAME" for a step another subsystem is asked to run while
// a campaign is cleared or loaded. Nothing in the game reads it back.
//
// TRACED_BLOCK_MEMBER<NAME>: an empty base that notes its construction and
// destruction under NAME. BLOCK_MEMBER_STAND_IN(TYPE) declares an empty
// member class TYPE traced under its own name; BLOCK_MEMBER_HANDLE(TYPE,
// TARGET) one that holds a TARGET's address (null by default).
// Main thread only.
#pragma once

#include <string>
#include <vector>

// The trace; tests clear it.
std::vector<std::string>& static_block_trace();
// Appends event (one of "+", "-", "=") followed by name.
void static_block_trace_note(const char* event, const char* name);

template <const char* NAME>
class TRACED_BLOCK_MEMBER {
 public:
  TRACED_BLOCK_MEMBER() { static_block_trace_note("+", NAME); }
  ~TRACED_BLOCK_MEMBER() { static_block_trace_note("-", NAME); }
  TRACED_BLOCK_MEMBER(const TRACED_BLOCK_MEMBER&) = delete;
  TRACED_BLOCK_MEMBER& operator=(const TRACED_BLOCK_MEMBER&) = delete;
};

#define BLOCK_MEMBER_STAND_IN(TYPE)                  \
  inline constexpr char TYPE##_TRACE_NAME[] = #TYPE; \
  class TYPE : public TRACED_BLOCK_MEMBER<TYPE##_TRACE_NAME> {}

#define BLOCK_MEMBER_HANDLE(TYPE, TARGET)                                     \
  inline constexpr char TYPE##_TRACE_NAME[] = #TYPE;                          \
  class TYPE : public TRACED_BLOCK_MEMBER<TYPE##_TRACE_NAME> {                \
   public:                                                                    \
    explicit TYPE(TARGET* target_object = nullptr) : object(target_object) {} \
    TARGET* object;                                                           \
  }
