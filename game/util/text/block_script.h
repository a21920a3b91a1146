// BLOCK_SCRIPT: a text data file read as a tree of blocks.
//
// A block is opened by a line whose first word is "{", titled by the line just
// before it, holds lines of words and further blocks, and is closed by a line
// whose first word is "}":
//
//   climate temperate          <- title of the block
//   {
//       colour 120, 200, 90    <- a line of the block: colour 120 200 90
//       season summer          ; comments and blank lines are no lines
//       {  ...  }              <- an untitled "{" opens no block
//   }
//
// The whole file is parsed at once (words as SCRIPT_READER cuts them: blank,
// tab, CR, ',' and ':' separate, ';' starts a comment) and the caller walks
// the tree by index; an index past the end gives a shared empty object whose
// counts are 0 and whose token text is "". The readers report their own
// errors (data_error.h).
//
// BLOCK_SCRIPT fields, in order:
//   opened         1 once open or open_wide ran
//   reader         owned SCRIPT_READER of the file; null before opening
//   root           owned untitled root block; null before parsing
//   nesting_depth  2 per block entered, less 2 per closing line; kept for
//                  diagnostics, read by nothing here
// BLOCK_SCRIPT_BLOCK fields: title (owned line, null for the root), sibling
// links, children (owned blocks, file order), lines (owned lines, file order).
// BLOCK_SCRIPT_LINE fields: tokens (owned, in order), sibling links.
// BLOCK_SCRIPT_TOKEN fields: data (one reference to a SHARED_WIDE_STRING
// holding the word widened to 16 bits), sibling links.
// Every part comes from the tracked allocator. Main thread only; text()
// returns one static buffer shared by all tokens.
#pragma once

#include <cstdint>

#include "zi_dudi/hf_include/hf_list.h"

class SCRIPT_READER;
class SHARED_WIDE_STRING;
class UNISTRING;

struct BLOCK_SCRIPT_TOKEN {
  SHARED_WIDE_STRING* data = nullptr;   // the word; one reference held
  HF_LIST_LINK<BLOCK_SCRIPT_TOKEN> link;  // neighbours in the line

  explicit BLOCK_SCRIPT_TOKEN(const char16_t* text);
  ~BLOCK_SCRIPT_TOKEN();
  BLOCK_SCRIPT_TOKEN(const BLOCK_SCRIPT_TOKEN&) = delete;
  BLOCK_SCRIPT_TOKEN& operator=(const BLOCK_SCRIPT_TOKEN&) = delete;

  // The low byte of each unit, cut to 2,047 characters, in one static buffer
  // of 2,048 bytes valid until the next call.
  const char* text() const;
  // Whether text() is word, compared case-sensitively.
  bool is(const char* word) const;
  // Converted as SCRIPT_READER::read_int and read_float convert (0 when no
  // number begins the text).
  int32_t as_int() const;
  double as_float() const;
};

struct BLOCK_SCRIPT_LINE {
  HF_LIST<BLOCK_SCRIPT_TOKEN, &BLOCK_SCRIPT_TOKEN::link> tokens;  // the words, in order
  HF_LIST_LINK<BLOCK_SCRIPT_LINE> link;                            // neighbours in the block

  BLOCK_SCRIPT_LINE() = default;
  ~BLOCK_SCRIPT_LINE();
  BLOCK_SCRIPT_LINE(const BLOCK_SCRIPT_LINE&) = delete;
  BLOCK_SCRIPT_LINE& operator=(const BLOCK_SCRIPT_LINE&) = delete;

  int32_t token_count() const;
  // Token n from 0; the shared empty token when n is out of range.
  const BLOCK_SCRIPT_TOKEN* token(int32_t n) const;
};

struct BLOCK_SCRIPT_BLOCK {
  BLOCK_SCRIPT_LINE* title = nullptr;                                    // owned; null for the root
  HF_LIST_LINK<BLOCK_SCRIPT_BLOCK> sibling;                              // neighbours in the parent
  HF_LIST<BLOCK_SCRIPT_BLOCK, &BLOCK_SCRIPT_BLOCK::sibling> children;  // owned, file order
  HF_LIST<BLOCK_SCRIPT_LINE, &BLOCK_SCRIPT_LINE::link> lines;          // owned, file order

  BLOCK_SCRIPT_BLOCK() = default;
  // Frees the title, the lines and every block below, without recursion.
  ~BLOCK_SCRIPT_BLOCK();
  BLOCK_SCRIPT_BLOCK(const BLOCK_SCRIPT_BLOCK&) = delete;
  BLOCK_SCRIPT_BLOCK& operator=(const BLOCK_SCRIPT_BLOCK&) = delete;

  int32_t child_count() const;
  int32_t line_count() const;
  int32_t title_token_count() const;
  // Element n from 0; the shared empty block, line or title token when n is
  // out of range (or the block has no title).
  const BLOCK_SCRIPT_BLOCK* child(int32_t n) const;
  const BLOCK_SCRIPT_LINE* line(int32_t n) const;
  const BLOCK_SCRIPT_TOKEN* title_token(int32_t n) const;
};

class BLOCK_SCRIPT {
 public:
  BLOCK_SCRIPT() = default;
  ~BLOCK_SCRIPT();
  BLOCK_SCRIPT(const BLOCK_SCRIPT&) = delete;
  BLOCK_SCRIPT& operator=(const BLOCK_SCRIPT&) = delete;

  // Reads the file (packs first, then disk) with a new reader, dropping any
  // reader and tree held before; true when the file was read.
  bool open(const char* file_name);
  bool open_wide(const UNISTRING& file_name);
  // The same over text already in memory (copied); file_name is for messages.
  bool open_text(const char* file_name, const void* bytes, uint32_t size);
  // Builds the tree under a new root (dropping an earlier one); false when
  // there is no reader or it holds no data.
  bool parse();

  bool opened() const { return opened_ != 0; }
  SCRIPT_READER* reader() const { return reader_; }
  const BLOCK_SCRIPT_BLOCK* root() const { return root_; }
  int32_t nesting_depth() const { return nesting_depth_; }

 private:
  void release();
  // Reads the words of the line at the cursor into line, then moves to the
  // next line that is neither blank nor a comment; true when it had a word.
  bool read_line(BLOCK_SCRIPT_LINE* line);
  void parse_block(BLOCK_SCRIPT_BLOCK* root);

  uint8_t opened_ = 0;
  SCRIPT_READER* reader_ = nullptr;
  BLOCK_SCRIPT_BLOCK* root_ = nullptr;
  int32_t nesting_depth_ = 0;
};
