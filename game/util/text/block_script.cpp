#include "game/util/text/block_script.h"

#include <cstring>
#include <string>
#include <vector>

#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/core/wide_string.h"

namespace {

constexpr int TOKEN_TEXT_SIZE = 2048;

// The shared empty objects answered for an index past the end; made on first
// use, destroyed at exit (before the tracked allocator's leak report).
const BLOCK_SCRIPT_TOKEN* empty_token() {
  static const BLOCK_SCRIPT_TOKEN token(u"");
  return &token;
}
const BLOCK_SCRIPT_TOKEN* empty_title_token() {
  static const BLOCK_SCRIPT_TOKEN token(u"");
  return &token;
}
const BLOCK_SCRIPT_LINE* empty_line() {
  static const BLOCK_SCRIPT_LINE line;
  return &line;
}
const BLOCK_SCRIPT_BLOCK* empty_block() {
  static const BLOCK_SCRIPT_BLOCK block;
  return &block;
}

// Element n of an intrusive list, or null.
template <class LIST>
auto list_element(const LIST& list, int32_t n) -> decltype(list.first()) {
  if (n < 0 || static_cast<uint32_t>(n) >= list.count()) return nullptr;
  auto element = list.first();
  for (; n > 0; --n) element = LIST::next(element);
  return element;
}

// The token's units narrowed into buffer (TOKEN_TEXT_SIZE bytes), cut.
void narrow_token(const SHARED_WIDE_STRING* data, char* buffer) {
  const char16_t* units = data ? data->text() : u"";
  int i = 0;
  for (; i < TOKEN_TEXT_SIZE - 1 && units[i]; ++i) buffer[i] = static_cast<char>(units[i] & 0xFF);
  buffer[i] = 0;
}

}  // namespace

BLOCK_SCRIPT_TOKEN::BLOCK_SCRIPT_TOKEN(const char16_t* text) {
  data = HF_NEW(SHARED_WIDE_STRING, text);
  SHARED_WIDE_STRING::acquire(data);
}

BLOCK_SCRIPT_TOKEN::~BLOCK_SCRIPT_TOKEN() { SHARED_WIDE_STRING::release(data); }

const char* BLOCK_SCRIPT_TOKEN::text() const {
  static char buffer[TOKEN_TEXT_SIZE];
  narrow_token(data, buffer);
  return buffer;
}

bool BLOCK_SCRIPT_TOKEN::is(const char* word) const { return std::strcmp(text(), word) == 0; }

int32_t BLOCK_SCRIPT_TOKEN::as_int() const {
  char buffer[TOKEN_TEXT_SIZE];
  narrow_token(data, buffer);
  return script_text_to_int(buffer);
}

double BLOCK_SCRIPT_TOKEN::as_float() const {
  char buffer[TOKEN_TEXT_SIZE];
  narrow_token(data, buffer);
  return script_text_to_double(buffer);
}

BLOCK_SCRIPT_LINE::~BLOCK_SCRIPT_LINE() {
  while (BLOCK_SCRIPT_TOKEN* token = tokens.first()) {
    tokens.remove(token);
    HF_DELETE(token);
  }
}

int32_t BLOCK_SCRIPT_LINE::token_count() const { return static_cast<int32_t>(tokens.count()); }

const BLOCK_SCRIPT_TOKEN* BLOCK_SCRIPT_LINE::token(int32_t n) const {
  const BLOCK_SCRIPT_TOKEN* found = list_element(tokens, n);
  return found ? found : empty_token();
}

BLOCK_SCRIPT_BLOCK::~BLOCK_SCRIPT_BLOCK() {
  HF_DELETE(title);
  title = nullptr;
  while (BLOCK_SCRIPT_LINE* line = lines.first()) {
    lines.remove(line);
    HF_DELETE(line);
  }
  // Blocks below are taken off their parents before they are freed, so no
  // destructor recurses, however deep the file nests.
  std::vector<BLOCK_SCRIPT_BLOCK*> below;
  while (BLOCK_SCRIPT_BLOCK* child = children.first()) {
    children.remove(child);
    below.push_back(child);
  }
  while (!below.empty()) {
    BLOCK_SCRIPT_BLOCK* block = below.back();
    below.pop_back();
    while (BLOCK_SCRIPT_BLOCK* child = block->children.first()) {
      block->children.remove(child);
      below.push_back(child);
    }
    HF_DELETE(block);
  }
}

int32_t BLOCK_SCRIPT_BLOCK::child_count() const { return static_cast<int32_t>(children.count()); }
int32_t BLOCK_SCRIPT_BLOCK::line_count() const { return static_cast<int32_t>(lines.count()); }
int32_t BLOCK_SCRIPT_BLOCK::title_token_count() const { return title ? title->token_count() : 0; }

const BLOCK_SCRIPT_BLOCK* BLOCK_SCRIPT_BLOCK::child(int32_t n) const {
  const BLOCK_SCRIPT_BLOCK* found = list_element(children, n);
  return found ? found : empty_block();
}

const BLOCK_SCRIPT_LINE* BLOCK_SCRIPT_BLOCK::line(int32_t n) const {
  const BLOCK_SCRIPT_LINE* found = list_element(lines, n);
  return found ? found : empty_line();
}

const BLOCK_SCRIPT_TOKEN* BLOCK_SCRIPT_BLOCK::title_token(int32_t n) const {
  const BLOCK_SCRIPT_TOKEN* found = title ? list_element(title->tokens, n) : nullptr;
  return found ? found : empty_title_token();
}

BLOCK_SCRIPT::~BLOCK_SCRIPT() { release(); }

void BLOCK_SCRIPT::release() {
  HF_DELETE(root_);
  HF_DELETE(reader_);
  root_ = nullptr;
  reader_ = nullptr;
  nesting_depth_ = 0;
  opened_ = 0;
}

bool BLOCK_SCRIPT::open(const char* file_name) { return open_wide(UNISTRING(file_name ? file_name : "")); }

bool BLOCK_SCRIPT::open_wide(const UNISTRING& file_name) {
  release();
  opened_ = 1;
  reader_ = HF_NEW(SCRIPT_READER, file_name, 0);
  return reader_ && reader_->data();
}

bool BLOCK_SCRIPT::open_text(const char* file_name, const void* bytes, uint32_t size) {
  release();
  opened_ = 1;
  reader_ = HF_NEW(SCRIPT_READER, UNISTRING(file_name ? file_name : ""), bytes, size, 0);
  return reader_ && reader_->data();
}

bool BLOCK_SCRIPT::read_line(BLOCK_SCRIPT_LINE* line) {
  SCRIPT_READER& reader = *reader_;
  std::u16string wide;
  bool closing = false;
  while (!reader.at_word_end()) {
    const char* word = reader.read_word_and_advance();
    if (line->tokens.empty()) closing = word[0] == '}' && word[1] == 0;
    wide.clear();
    for (const char* p = word; *p; ++p) wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(*p)));
    BLOCK_SCRIPT_TOKEN* token = HF_NEW(BLOCK_SCRIPT_TOKEN, wide.c_str());
    if (token) line->tokens.append(token);
  }
  if (closing) nesting_depth_ -= 2;
  reader.next_line();
  return !line->tokens.empty();
}

namespace {

bool first_token_is(const BLOCK_SCRIPT_LINE* line, const char* text) {
  const BLOCK_SCRIPT_TOKEN* token = line->tokens.first();
  return token && token->data && wide_equals_text(token->data->text(), text);
}

}  // namespace

// Lines are kept one step late, so that a line followed by "{" becomes the
// title of the new block rather than a line. Blocks are parsed with an
// explicit stack instead of recursion: the file decides the depth.
void BLOCK_SCRIPT::parse_block(BLOCK_SCRIPT_BLOCK* root) {
  struct FRAME {
    BLOCK_SCRIPT_BLOCK* block;
    BLOCK_SCRIPT_LINE* pending;  // the line before, not yet placed
    bool child_done;             // a child block just ended: check for the end of data first
  };
  std::vector<FRAME> frames;
  frames.push_back({root, nullptr, false});
  SCRIPT_READER& reader = *reader_;
  // Out of memory: the lines still waiting are freed, the tree keeps the rest.
  auto abandon = [&frames]() {
    for (FRAME& frame : frames) HF_DELETE(frame.pending);
    frames.clear();
  };
  while (!frames.empty()) {
    size_t top = frames.size() - 1;
    if (frames[top].child_done) {
      frames[top].child_done = false;
      if (reader.cursor() >= reader.end()) {
        frames.pop_back();
        continue;
      }
    }
    BLOCK_SCRIPT_BLOCK* block = frames[top].block;
    BLOCK_SCRIPT_LINE* line = HF_NEW(BLOCK_SCRIPT_LINE);
    if (!line) return abandon();
    bool closing = false;
    if (!read_line(line)) {
      HF_DELETE(line);
      line = nullptr;
    } else if (first_token_is(line, "{")) {
      HF_DELETE(line);
      line = nullptr;
      if (BLOCK_SCRIPT_LINE* title = frames[top].pending) {
        frames[top].pending = nullptr;
        BLOCK_SCRIPT_BLOCK* child = HF_NEW(BLOCK_SCRIPT_BLOCK);
        if (!child) {
          HF_DELETE(title);
          return abandon();
        }
        child->title = title;
        block->children.append(child);
        nesting_depth_ += 2;
        frames[top].child_done = true;
        frames.push_back({child, nullptr, false});
        continue;
      }
    } else if (first_token_is(line, "}")) {
      HF_DELETE(line);
      line = nullptr;
      closing = true;
    }
    if (BLOCK_SCRIPT_LINE* pending = frames[top].pending) {
      block->lines.append(pending);
      frames[top].pending = nullptr;
    }
    if (closing || reader.cursor() >= reader.end()) {
      // The file's last line, read as the data ended, is kept as a line of
      // the block it stands in.
      if (line) block->lines.append(line);
      frames.pop_back();
      continue;
    }
    frames[top].pending = line;
  }
}

bool BLOCK_SCRIPT::parse() {
  if (!reader_ || !reader_->data()) return false;
  HF_DELETE(root_);
  root_ = HF_NEW(BLOCK_SCRIPT_BLOCK);
  if (!root_) return false;
  nesting_depth_ = 0;
  parse_block(root_);
  return true;
}
