// VEGETATION_DB: the battlefield vegetation database ("descr_vegetation.txt"
// with its ".db" cache), in its least form: the database loader creates it,
// loads it, and at unload clears and deletes it. No fields yet; the load is a
// stand-in that reads nothing, is named a stand-in by the loader and answers true.
// Main thread only.
#pragma once

#include <cstdint>

class VEGETATION_DB {
 public:
  bool load();
  void clear();
};
