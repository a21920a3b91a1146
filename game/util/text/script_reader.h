// SCRIPT_READER: the one tokenizer of the game's text data files.
//
// A reader takes a whole file into one buffer and walks a cursor over it word
// by word, field by field and line by line. Words, fields and numbers come back
// as zero-terminated text cut out of the buffer in place (a zero byte is
// written over the character that ends them), so nothing is copied and every
// returned text lives until the reader dies. Readers of data files make one
// for a single pass and report their errors through data_error.h with the
// reader's file name, line and column.
//
// Fields, in order:
//   data         owned buffer (tracked allocator): the text, then 4 zero bytes;
//                null when the file could not be opened or read
//   end          one past the zero byte after the text's last byte (text + 1);
//                the cursor never goes beyond it
//   file_name    the name the reader was opened with, for error messages
//   cursor       the current character, data..end
//   line_start   first character of the current line (before its separators)
//   line         number of the current line, 1 for the first
//   inserted     offsets of the bytes added when the text was read (sorted);
//                null when none were needed (see below)
//   inserted_count  entries of inserted
//   no_data      4 zero bytes the cursor rests on when data is null, so that
//                every operation of a reader without a file ends at once
//
// Character classes (bytes): separator 0, tab, CR, blank, ',' and ':' (skipped
// between words); line end LF and ';' (';' opens a comment running to the LF);
// word end = separator or line end; field end = 0, tab, CR, ',', LF and ';'
// (a field may hold blanks and colons: "Roman Legion", "12 ; comment").
//
// Line ends: the text is read as its CR LF form. A LF without a CR before it
// gets one, and a ';' straight after a word gets a blank before it, so the
// zero written after a word or a field always lands on a separator and never
// on the LF or ';' that ends the line. Files with CR LF line ends and a blank
// before their comments are read byte for byte as stored; positions reported
// by get_position leave the added bytes out, so they match the file itself.
// No returned text holds an added byte: read_bracketed closes its text up
// over them (a LF file's bracketed "a\nb" is "a\nb", a CR LF file's "a\r\nb"),
// and text_before_char never finds one. A ';' straight after a word reads as
// if a blank stood before it, as in the data files: read_letters on "Roman;x"
// gives "Roman" and read_rest_of_line on "abc;x" gives "abc", as on "Roman ;x"
// and "abc ;x" (the character each of them drops is that blank), never a
// character of the word.
//
// A file above SCRIPT_READER_SIZE_MAXIMUM is not read: the reader stays
// without data and a data error names the file.
//
// Main thread only. file_name_text returns one static buffer shared by all
// readers.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "zi_dudi/core/unistring.h"

// Class bits of every byte value: one table load answers each class test of
// the reader's walk. Separators other than 0 have their own bit, so that a
// walk over separators stops on a zero byte and tests the bound only there.
enum : uint8_t {
  SCRIPT_CLASS_SEPARATOR = 1,
  SCRIPT_CLASS_LINE_END = 2,
  SCRIPT_CLASS_FIELD_END = 4,
  SCRIPT_CLASS_WORD_END = 8,
  SCRIPT_CLASS_BLANK = 16,  // separators but 0: tab, CR, blank, ',' and ':'
};

struct SCRIPT_BYTE_CLASSES {
  uint8_t bits[256];
  constexpr SCRIPT_BYTE_CLASSES() : bits() {
    for (char c : {'\t', '\r', ' ', ',', ':'}) bits[static_cast<uint8_t>(c)] |= SCRIPT_CLASS_BLANK;
    for (char c : {'\0', '\t', '\r', ' ', ',', ':'}) {
      bits[static_cast<uint8_t>(c)] |= SCRIPT_CLASS_SEPARATOR | SCRIPT_CLASS_WORD_END;
    }
    for (char c : {'\n', ';'}) bits[static_cast<uint8_t>(c)] |= SCRIPT_CLASS_LINE_END | SCRIPT_CLASS_WORD_END;
    for (char c : {'\0', '\t', '\r', ',', '\n', ';'}) bits[static_cast<uint8_t>(c)] |= SCRIPT_CLASS_FIELD_END;
  }
  bool has(char c, uint8_t mask) const { return (bits[static_cast<uint8_t>(c)] & mask) != 0; }
};
inline constexpr SCRIPT_BYTE_CLASSES script_byte_classes;

// Largest data file a reader takes: 256 MB, far above any real one.
inline constexpr uint32_t SCRIPT_READER_SIZE_MAXIMUM = 256u << 20;

// Byte classes of the data-file text, for readers that walk their own pointer.
bool is_separator(char c);
bool is_line_end(char c);
bool is_word_end(char c);
bool is_field_end(char c);
bool is_letter_or_blank(char c);

// Compares the word (or field) at text with keyword: equal bytes up to a word
// (field) end of the text and the keyword's end together. Word ends here are
// 0, tab, LF, CR, blank and ';'; field ends 0, tab, LF, CR and ';'.
bool word_equals(const char* text, const char* keyword);
bool field_equals(const char* text, const char* keyword);
// The same without regard to letter case (ASCII letters).
bool word_equals_nocase(const char* text, const char* keyword);
bool field_equals_nocase(const char* text, const char* keyword);

// The number conversions of the reader, for text outside one (BLOCK_SCRIPT
// tokens): leading white space, an optional sign, decimal digits, stopping at
// the first other character; no digits gives 0; a value beyond 32 bits wraps.
int32_t script_text_to_int(const char* text);
// Optional sign, digits, optional '.' and fraction, optional exponent ('e' or
// 'E', optional sign, digits); stops at the first character that does not fit
// ("1.5f" is 1.5); no digits gives 0.0; too large gives +-HUGE_VAL, too small
// 0. Independent of the C locale.
double script_text_to_double(const char* text);

// Combines bytes with the 128-byte key of mode 1 (exclusive or with entry
// i modulo 128 at position i from 0); applying it twice gives the bytes back.
void script_reader_scramble(uint8_t* bytes, uint32_t size);

class SCRIPT_READER {
 public:
  // Reads the whole file (mounted packs first, then disk). Mode 0 takes the
  // bytes as stored, mode 1 unscrambles them. data() is null when the file is
  // missing or cannot be read; otherwise the cursor stands on the first word
  // (a first line that is empty leaves it on that line's LF).
  explicit SCRIPT_READER(const UNISTRING& file_name, int mode = 0);
  // The same over text already in memory (copied); file_name is for messages.
  SCRIPT_READER(const UNISTRING& file_name, const void* bytes, uint32_t size, int mode = 0);
  ~SCRIPT_READER();
  SCRIPT_READER(const SCRIPT_READER&) = delete;
  SCRIPT_READER& operator=(const SCRIPT_READER&) = delete;

  const char* data() const { return data_; }
  const char* end() const { return end_; }
  const char* cursor() const { return cursor_; }
  const char* line_start() const { return line_start_; }
  int32_t line() const { return line_; }
  const UNISTRING& file_name() const { return file_name_; }

  // Moving. Each returns true when the cursor then stands on a character that
  // is neither a separator nor a line end. Only the two next_line forms and
  // read_bracketed move past a line end.
  // To the first word of the next line that is neither blank nor a comment.
  bool next_line();
  // The same, also stopping on a line whose first character is ';'.
  bool next_line_keep_comments();
  // Past the current word and the separators after it.
  bool next_token();
  // Past the current field and the separators after it.
  bool next_field();
  // One character on; false (cursor kept) on a line end or at the end, and
  // false when the new character is a line end or the end.
  bool advance_char();

  // Tests; the cursor stays.
  bool at_line_end() const { return script_byte_classes.has(*cursor_, SCRIPT_CLASS_LINE_END); }
  bool at_separator() const { return script_byte_classes.has(*cursor_, SCRIPT_CLASS_SEPARATOR); }
  // Also at or past the end.
  bool at_word_end() const { return cursor_ >= end_ || script_byte_classes.has(*cursor_, SCRIPT_CLASS_WORD_END); }
  bool at_field_end() const { return cursor_ >= end_ || script_byte_classes.has(*cursor_, SCRIPT_CLASS_FIELD_END); }
  // A digit, or '-' followed by a digit ('+' and '.' start no number).
  bool at_number() const;
  // The text at the cursor equals keyword and a word end follows it.
  bool is_keyword(const char* keyword) const;
  bool is_keyword_nocase(const char* keyword) const;
  // The text at the cursor begins with prefix.
  bool starts_with(const char* prefix) const;
  // Characters of the current word / field (trailing separators not counted).
  int32_t token_length() const;
  int32_t field_length() const;

  // Reading. Texts lie in the buffer, zero-terminated in place; at a line end
  // the text is empty (or null where said).
  // The current word; cursor kept.
  const char* read_word();
  // The current word; cursor past it and the separators after it.
  const char* read_word_and_advance();
  // The current word; cursor one past the zero written after it.
  const char* read_word_consume();
  // The current field, trailing separators trimmed; cursor kept.
  const char* read_field();
  // The start of the current field, not terminated; cursor past the field and
  // its separators. Null at a field end.
  const char* field_and_advance();
  // The run of letters and blanks at the cursor less its last character (the
  // blank before an operator); cursor on the character that ended the run.
  const char* read_letters();
  // When c occurs in the current field: the text from the cursor up to, not
  // including, the character before c (cut there); else null. Cursor kept.
  const char* text_before_char(char c);
  // From the cursor to the end of the line, cut over the character before the
  // LF or ';' (the CR, or the blank before a comment); to the end of the data
  // on a last line without LF. Cursor kept.
  const char* read_rest_of_line();
  // When the next non-separator character is open: the text after it (and the
  // separators after it) up to the next close, cut there, holding exactly the
  // file's bytes; the cursor goes past close and its separators, counting the
  // lines it crosses. Else, or when no close follows, or close is 0, LF or
  // ';': null and the cursor stays.
  const char* read_bracketed(char open, char close);
  // The field starting one character after the cursor, trimmed; the cursor
  // moves one on. Null on a line end or at the end; empty when the next
  // character is a line end.
  const char* read_field_after_char();

  // Numbers; the word (field) is cut in place as read_word (read_field) does;
  // the cursor stays; 0 at a line end.
  int32_t read_int();
  uint32_t read_card32();
  uint16_t read_card16();  // low 16 bits of the same conversion
  uint8_t read_card8();    // low 8 bits
  double read_float();     // the current field as script_text_to_double

  // Line (the counter) and column: 1 plus, from the line start to the cursor,
  // 4 for a tab and 1 for any other byte of the file. Returns the column.
  int32_t get_position(int32_t* out_line, int32_t* out_column) const;
  // The file name as 8-bit text (low byte of each unit), cut to 1023
  // characters, in one static buffer valid until the next call.
  const char* file_name_text() const;

 private:
  void load(const char* text, uint32_t size, char* owned);
  void start_walk();
  bool skip_separators();
  bool next_line_walk(bool stop_on_comment);
  // One past the last character of the word / field at p (its end byte).
  char* word_end_from(char* p) const;
  char* field_end_from(char* p) const;
  // The trimmed end of the field at p; the zero goes there.
  char* trimmed_field_end_from(char* p) const;
  // Whether the byte at p was added on reading.
  bool inserted_at(const char* p) const;
  char* close_up_inserted(char* start, char* stop, char* line_start);

  char* data_ = nullptr;
  char* end_ = nullptr;
  UNISTRING file_name_;
  char* cursor_ = nullptr;
  char* line_start_ = nullptr;
  int32_t line_ = 1;
  uint32_t* inserted_ = nullptr;
  uint32_t inserted_count_ = 0;
  char no_data_[4] = {0, 0, 0, 0};
};
