// The registry store: small text values kept by key path and value name, the
// settings a program keeps for its user between runs (the display library's
// progress bars keep their section timings here).
//
// Values live in one file, $XDG_CONFIG_HOME/valdrec/registry.txt (default
// ~/.config/valdrec/registry.txt), one line per value:
//   <key path>\<value name>=<text>
// where both sides escape '\' as "\\", newline as "\n", carriage return as
// "\r" and '=' as "\=" (so the separators of the key path appear as "\\").
// Key paths and value names compare without regard to the case of A-Z, as
// registry keys do; a write keeps the spelling first stored.
//
// Every write replaces the whole file atomically (a temporary file in the same
// folder, flushed to disk, then renamed over the old one), so a crash leaves
// either the old or the new store, never a mixture.
//
// Key paths are names inside the store, never file paths; still, a key path
// that looks like it leaves the store (a ".." component, a leading '\' or '/',
// a drive prefix "X:", an embedded NUL) is refused: reads find nothing and
// writes fail.
//
// Main thread only; nothing here is locked. Two processes writing at once
// each write a complete file; the later rename wins.
#pragma once

#include <cstddef>
#include <string_view>

// False for key paths refused as described above.
bool sys_registry_key_path_allowed(std::string_view key_path);

// Copies the text of value_name under key_path, zero-terminated, into out.
// False (out set to the empty text) when the key path or name is refused, the
// value is absent, or text plus terminator does not fit capacity bytes.
bool sys_registry_read(std::string_view key_path, std::string_view value_name, char* out,
                       size_t capacity);

// Stores text (no NUL inside) as value_name under key_path, creating the
// store's folder (mode 0700) when needed. True when the new store is on disk.
bool sys_registry_write(std::string_view key_path, std::string_view value_name,
                        std::string_view text);

// Full name of the store file as zero-terminated UTF-8; false when neither
// XDG_CONFIG_HOME (absolute) nor a home folder is known, or it does not fit.
bool sys_registry_store_path(char* out, size_t capacity);
