#include "hfm/loader/hfm_selection_set.h"

#include <cstring>

#include "hfm/loader/hfm_payload_io.h"

HFM_SELECTION_SET::HFM_SELECTION_SET() {
  std::memset(name, 0, sizeof name);
  entries.reserve(8);
}

HFM_SELECTION_SET::HFM_SELECTION_SET(const HFM_SELECTION_SET& other) {
  std::memcpy(name, other.name, sizeof name);
  entries.reserve(other.entries.empty() ? 8 : other.entries.size());
  entries = other.entries;
}

HFM_SELECTION_SET& HFM_SELECTION_SET::operator=(const HFM_SELECTION_SET& other) {
  if (this == &other) return *this;
  std::memcpy(name, other.name, sizeof name);
  entries = other.entries;
  return *this;
}

bool HFM_SELECTION_SET::read(INPUT_STREAM& file) {
  hfm_read_sized_name(file, name, sizeof name);
  uint16_t count = 0;
  hfm_read_u16(file, &count);
  for (uint16_t i = 0; i < count; ++i) {
    if (entries.size() == entries.capacity()) entries.reserve(entries.capacity() ? entries.capacity() * 2 : 8);
    HFM_SELECTION_ENTRY entry;
    hfm_read_u32(file, &entry.first);
    hfm_read_u32(file, &entry.second);
    entries.push_back(entry);
  }
  return true;
}
