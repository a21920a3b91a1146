// make_string_table: a string-table file from UTF-8 source text: U+FEFF, then
// every character as one 16-bit little-endian unit (characters above U+FFFF
// as a surrogate pair). The source's layout is kept as written: bracketed
// ("¬{KEY}text") or plain (key, tab, text, CR LF per line). False, with the
// byte offset of the fault in error_offset, when the source is not UTF-8 (bad
// lead or continuation byte, overlong form, surrogate code point, past
// U+10FFFF, cut sequence).
//
// Owns no state.
#pragma once

#include <cstdint>
#include <string>

bool make_string_table(const std::string& utf8, std::string& out, uint32_t& error_offset);
