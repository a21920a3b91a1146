// Line and block helpers shared by the readers of the building database's
// files (building_db.cpp, building_battle.cpp). All report through the data
// error reporter with the reader's place; the texts are the database's own.
// Main thread only.
#pragma once

#include <cstdint>

class SCRIPT_READER;

// "Expected '%s', found '%s'"-style report: format with up to two texts.
void building_report(SCRIPT_READER& reader, const char* format, const char* a = nullptr,
                     const char* b = nullptr);
// The same with one %d.
void report_number(SCRIPT_READER& reader, const char* format, int32_t value);
// The cursor stands on the end of the data.
bool at_data_end(const SCRIPT_READER& reader);
// The word at the cursor is word (exact); else "Expected '%s', found '%s'".
bool expect_word(SCRIPT_READER& reader, const char* word);
// A line holding only brace ("{" or "}"), then the next line.
bool expect_brace_line(SCRIPT_READER& reader, const char* brace);
// The word at the cursor is "}".
bool at_block_close(const SCRIPT_READER& reader);
