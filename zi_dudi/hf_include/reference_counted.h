// REFERENCE_COUNTED: base of heap bodies shared by counted handles.
//
// A body starts with no references; every handle that keeps it takes one
// (add_reference) and gives it back (release_reference). Giving back the last
// one destroys the body through its virtual destructor, so a body must have
// been made with HF_NEW (core_memory.h) unless it is never shared. A body
// that is not shareable belongs to its maker alone: whoever wants to keep it
// takes a shareable copy instead (the owning type decides how to copy).
//
// Fields, in order (after the virtual table):
//   reference_count  handles holding the body; 0 after construction
//   shareable        1: handles may share the body; 0: private to its maker
#pragma once

#include <cstdint>

class REFERENCE_COUNTED {
 public:
  REFERENCE_COUNTED() = default;
  REFERENCE_COUNTED(const REFERENCE_COUNTED&) = delete;
  REFERENCE_COUNTED& operator=(const REFERENCE_COUNTED&) = delete;
  virtual ~REFERENCE_COUNTED() = default;

  void add_reference() { ++reference_count; }
  // One reference less; the body destroys itself when that was the last.
  // Returns true when the body was destroyed.
  bool release_reference();

  int32_t references() const { return reference_count; }
  bool is_shareable() const { return shareable != 0; }
  void set_shareable(bool value) { shareable = value ? 1 : 0; }

 protected:
  int32_t reference_count = 0;
  uint8_t shareable = 1;
};

#include "zi_dudi/core/core_memory.h"

inline bool REFERENCE_COUNTED::release_reference() {
  if (reference_count-- != 1) return false;
  HF_DELETE(this);
  return true;
}
