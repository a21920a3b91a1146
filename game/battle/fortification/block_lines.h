// The block lines of the block-structured data files (walls, buildings,
// cultures): a line holding only "{" opens a block, one holding only "}"
// closes it.
//
// Both test the word at the reader's cursor: a different word is the fatal
// data error "Expected %s, found %s" ("{" or "}", the word); text after the
// brace on the same line is "Expected empty line after '{'" (or '}'). On
// success the cursor moves to the next line and the answer is true.
// Main thread only.
#pragma once

class SCRIPT_READER;

bool expect_block_open_line(SCRIPT_READER& reader);
bool expect_block_close_line(SCRIPT_READER& reader);
