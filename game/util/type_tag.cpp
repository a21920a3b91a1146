#include "game/util/type_tag.h"

#include <cstring>

bool type_tag_equal(const TYPE_TAG& a, const TYPE_TAG& b) {
  if (a.text == b.text) return true;
  if (!a.text || !b.text || !a.text[0] || !b.text[0]) return false;
  return a.hash == b.hash && std::strcmp(a.text, b.text) == 0;
}
