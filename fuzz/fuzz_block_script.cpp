// Fuzz target: block-structured data files over arbitrary text.
//
// The input is the file's text. It is parsed into its tree of blocks and the
// whole tree is walked by index (iteratively: the file decides the depth),
// asking every token for its text and numbers, and every block, line and
// title for the element one past its count, which must be the empty object.
// Any read outside the buffer, deep recursion, undefined behaviour or leak is
// a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/util/text/block_script.h"

namespace {

void walk_line(const BLOCK_SCRIPT_LINE* line) {
  int32_t count = line->token_count();
  for (int32_t i = 0; i < count; ++i) {
    const BLOCK_SCRIPT_TOKEN* token = line->token(i);
    if (std::strlen(token->text()) > 2047) std::abort();
    token->as_int();
    token->as_float();
  }
  if (line->token(count)->text()[0] != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BLOCK_SCRIPT script;
  if (!script.open_text("fuzz.txt", data, static_cast<uint32_t>(size))) std::abort();
  if (!script.parse() || !script.root()) std::abort();
  std::vector<const BLOCK_SCRIPT_BLOCK*> pending{script.root()};
  while (!pending.empty()) {
    const BLOCK_SCRIPT_BLOCK* block = pending.back();
    pending.pop_back();
    int32_t titles = block->title_token_count();
    for (int32_t i = 0; i <= titles; ++i) block->title_token(i)->text();
    for (int32_t i = 0; i < block->line_count(); ++i) walk_line(block->line(i));
    if (block->line(block->line_count())->token_count() != 0) std::abort();
    for (int32_t i = 0; i < block->child_count(); ++i) {
      const BLOCK_SCRIPT_BLOCK* child = block->child(i);
      if (!child->title) std::abort();  // only a titled "{" makes a block
      pending.push_back(child);
    }
    if (block->child(block->child_count())->child_count() != 0) std::abort();
  }
  return 0;
}
