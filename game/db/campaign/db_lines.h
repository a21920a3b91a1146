// The keyword lines of the campaign database readers: "keyword value ...",
// one keyword line at a time, over a SCRIPT_READER.
//
// A keyword is the first word of its line, matched exactly and
// case-sensitively. Values follow it on the same line: a word ends at a
// blank, tab, comma or colon, a field at a tab, comma or ';' (blanks belong
// to it), a number is a word with at least one digit. Each take_ answers
// null or false, with the cursor kept, when the line holds no such value,
// and otherwise moves the cursor past the value and the separators after
// it. Texts are cut in place in the reader's buffer and live as long as it.
// Main thread only.
#pragma once

#include <cstdint>

class MODEL_LOD_SET;
class SCRIPT_READER;

// Nothing more on the current line: a line end, a comment or the end of the data.
bool at_value_end(const SCRIPT_READER& reader);
// When the current word is keyword: moves past it and answers true.
bool take_keyword(SCRIPT_READER& reader, const char* keyword);
const char* take_word(SCRIPT_READER& reader);
const char* take_field(SCRIPT_READER& reader);
bool take_float(SCRIPT_READER& reader, float* value);
bool take_int(SCRIPT_READER& reader, int32_t* value);
// Reports message as a data-file error at the reader's position; false.
bool line_error(SCRIPT_READER& reader, const char* message);
// "keyword" followed by count numbers; the reader then moves to the next
// line. A missing keyword or number reports message (line_error): false.
bool require_numbers_line(SCRIPT_READER& reader, const char* keyword, float* values, int count, const char* message);
// Consecutive "keyword file [distance]" lines, each a level of set: the
// distance squared, or 1000000.0 (1000 metres) when no number follows (a
// word beginning with '.' is no number). False when there is none.
bool read_level_lines(SCRIPT_READER& reader, const char* keyword, MODEL_LOD_SET& set);
// A file may open with an empty line, on whose end the reader then stands:
// moves on to the first line with a word.
void skip_opening_blank_line(SCRIPT_READER& reader);
