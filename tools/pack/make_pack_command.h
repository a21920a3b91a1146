// make_pack: the pack-writing command, kept in the tool library so that its
// argument handling and file gathering are tested like the writer itself.
//
//   make_pack [-v0|-v1] [-align N] [-key K] [-root DIR] [-list FILE] out.pak [path ...]
//
// Every file below each folder path, and each file path, is packed under its
// path relative to the root (default: the current folder), stored the way
// lookups use it: data/text/x.txt becomes DATA\TEXT\X.TXT. -list FILE adds
// the paths named in FILE, one per line (blank lines skipped). Entries are
// written in the order of their stored names, so the same tree always gives
// the same bytes. Defaults: version 1, alignment 1, key 0 (plain index).
//
// Refused, with a message and no pack written: bad or missing arguments
// (usage, exit 2); a path that does not exist or lies outside the root, two
// files whose stored names are equal, a name longer than 255 units, a pack
// past 4 GB, or any read or write failure (exit 1). The pack is written to a
// temporary file and renamed over out.pak only when complete.
#pragma once

#include <cstdio>

// Runs the command with its arguments (argv[0] is the program name); messages
// go to out and err. Returns the process exit code: 0, 1 failure, 2 usage.
int make_pack_run(int argc, const char* const* argv, FILE* out, FILE* err);
