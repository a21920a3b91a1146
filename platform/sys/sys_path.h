// sys_path: file names as the engine hands them over (16-bit text, '\' or '/')
// turned into the UTF-8 paths Linux wants, and resolved case-insensitively.
//
// Data written for a case-insensitive file system names its files in any
// case ("DATA\Text\Foo.TXT" for data/text/foo.txt). A path is first tried
// exactly as given (one stat, nothing else: the common case costs nothing);
// only when that misses is it resolved one component at a time against the
// folder listings. Each listing is cached per absolute folder:
//   folder path -> case-folded name -> name on disk
// A cached listing is re-read when the folder's modification time changed,
// and once more when a lookup misses (the time may not have ticked). Files
// and folders created or removed through this layer drop their parent's
// listing at once.
//
// Case folding: ASCII letters, plus the upper/lower pairs of Latin-1,
// Latin Extended-A, basic Greek and basic Cyrillic; every other byte compares
// exactly. Two names on disk that differ only in case: the exact one wins,
// else the one that sorts first by bytes.
//
// Path grammar: '\' and '/' both separate; empty components and "." are
// dropped and ".." removes the component before it (names are taken
// lexically, as on the file systems the data was made for). A relative path
// is resolved against the working folder and stays relative in the result.
// A component that exists in no case ends the resolution: the result is the
// existing prefix as it is on disk followed by the rest as given, so that a
// new file inside "DATA/Text" lands in data/text.
//
// Conversion: 16-bit names are UTF-16; a surrogate pair becomes one code
// point, an unpaired surrogate becomes U+FFFD. Names read back from disk are
// UTF-8; a byte that starts no valid sequence (bad lead, truncated, overlong,
// surrogate or above U+10FFFF) becomes U+FFFD. A 16-bit unit 0 ends a name
// even when a length is given, as it would for the operating system.
//
// Thread safety: the listing cache is behind one mutex; every function here
// may be called from any thread.
#pragma once

#include <cstddef>
#include <string>

// Units before the terminating 0 (0 for null).
size_t sys_text16_length(const char16_t* text);

// UTF-16 -> UTF-8. Reads at most length units and stops early at a unit 0.
std::string sys_utf16_to_utf8(const char16_t* text, size_t length);
std::string sys_utf16_to_utf8(const char16_t* text);

// UTF-8 -> UTF-16. Reads at most length bytes and stops early at a byte 0.
std::u16string sys_utf8_to_utf16(const char* text, size_t length);
std::u16string sys_utf8_to_utf16(const char* text);
// True when the zero-terminated text is well-formed UTF-8 (null: true).
bool sys_utf8_is_valid(const char* text);

// A 16-bit file name as a UTF-8 path with every '\' turned into '/'.
// No resolution: the name is only converted.
std::string sys_path_to_utf8(const char16_t* name, size_t length);
std::string sys_path_to_utf8(const char16_t* name);

// The case-folded form of a UTF-8 name, the key of the listing cache.
std::string sys_path_fold(const std::string& name);

// A UTF-8 path ('/' separated; '\' is accepted too) as it exists on disk.
// Returns the path unchanged when it exists exactly; otherwise the resolved
// form described above (which may still not exist). Empty stays empty.
std::string sys_path_resolve(const std::string& path);
// The same for a 16-bit name.
std::string sys_path_resolve(const char16_t* name);

// The path made absolute against the working folder and normalised
// lexically ("." and empty components dropped, ".." applied); no resolution.
// Empty when the working folder cannot be read.
std::string sys_path_absolute(const std::string& path);

// Drops the cached listing of the folder that holds path: called after an
// entry was created, removed or renamed in it.
void sys_path_forget_parent(const std::string& path);

// Drops every cached listing.
void sys_path_cache_clear();
