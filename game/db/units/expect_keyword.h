// expect_keyword: the keyword test of the database readers.
//
// True when the word at the reader's cursor is keyword (case-sensitive);
// otherwise the fatal data error "Expected %s, found %s" (keyword, the word)
// and false. The cursor stays either way. Main thread only.
#pragma once

class SCRIPT_READER;

bool expect_keyword(SCRIPT_READER& reader, const char* keyword);
