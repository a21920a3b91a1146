#include "zi_dudi/display/progress_bar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_registry.h"

namespace {

uint32_t clamp32(uint64_t v) { return v > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(v); }

// a x b / c in 64 bits, clamped to 32; 0 when c is 0.
uint32_t scale(uint64_t a, uint64_t b, uint64_t c) { return c ? clamp32(a * b / c) : 0; }

uint32_t decimal(const char* text) { return clamp32(std::strtoull(text, nullptr, 10)); }

}  // namespace

PROGRESS_BAR::PROGRESS_BAR(const UNISTRING& name, uint32_t bar_range)
    : range(bar_range), sections(new PROGRESS_BAR_SECTIONS) {
  sections->name = name;
  read_record();
  start();
}

PROGRESS_BAR::~PROGRESS_BAR() { delete sections; }

bool PROGRESS_BAR::value_path(const char* value_name, char (&path)[PROGRESS_BAR_PATH_SIZE]) const {
  static const char PREFIX[] = "progress_bars\\";
  const int length = sections->name.length();
  const size_t key_length = sizeof(PREFIX) - 1 + static_cast<size_t>(length);
  if (key_length + 1 > PROGRESS_BAR_PATH_SIZE) return false;
  std::memcpy(path, PREFIX, sizeof(PREFIX) - 1);
  const char16_t* chars = sections->name.chars();
  for (int i = 0; i < length; ++i) {
    char c = static_cast<char>(chars[i] & 0xFF);
    if (c == '\0') return false;
    path[sizeof(PREFIX) - 1 + i] = c;
  }
  int written = std::snprintf(path + key_length, PROGRESS_BAR_PATH_SIZE - key_length, "\\%s", value_name);
  return written > 0 && key_length + static_cast<size_t>(written) < PROGRESS_BAR_PATH_SIZE;
}

void PROGRESS_BAR::read_record() {
  char path[PROGRESS_BAR_PATH_SIZE];
  if (!value_path("section_count", path)) return;
  uint32_t count = decimal(registry_read_text(path, "0"));
  if (count > PROGRESS_BAR_MAX_SECTIONS) count = PROGRESS_BAR_MAX_SECTIONS;
  uint64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "duration_%u", i);
    uint32_t duration = value_path(name, path) ? decimal(registry_read_text(path, "1000")) : 1000;
    sections->entries.append(PROGRESS_SECTION{duration, 0});
    total += duration;
  }
  sections->total = clamp32(total);
}

void PROGRESS_BAR::start() {
  PROGRESS_BAR_SECTIONS& s = *sections;
  s.current = 0;
  section_start_position = 0;
  section_start_time = clock_milliseconds();
  if (s.total > 0 && s.entries.count() > 0) {
    section_target = scale(s.entries[0].expected, range, s.total);
    expected = s.entries[0].expected;
    return;
  }
  // No record, or a record of zero durations: learn this run.
  s.total = 0;
  s.entries.clear();
  s.entries.append(PROGRESS_SECTION{0, 0});
  section_target = range >> 1;
  expected = 1000;
}

void PROGRESS_BAR::stretch_section(uint32_t elapsed) { expected = clamp32(uint64_t{elapsed} + 1); }

uint32_t PROGRESS_BAR::position(uint32_t* out_elapsed) {
  uint32_t elapsed = clock_milliseconds() - section_start_time;
  if (elapsed >= expected) stretch_section(elapsed);
  *out_elapsed = elapsed;
  uint32_t way = section_target >= section_start_position ? section_target - section_start_position : 0;
  return clamp32(uint64_t{section_start_position} + scale(way, elapsed, expected));
}

uint32_t PROGRESS_BAR::position() {
  uint32_t elapsed;
  return position(&elapsed);
}

void PROGRESS_BAR::next_section() {
  PROGRESS_BAR_SECTIONS& s = *sections;
  uint32_t elapsed;
  uint32_t now_position = position(&elapsed);
  if (s.total == 0) s.entries[s.current].expected = elapsed;
  s.entries[s.current].measured = elapsed;
  s.current += 1;
  section_start_time += elapsed;
  section_start_position = now_position;
  if (s.current == s.entries.count()) {
    s.entries.append(PROGRESS_SECTION{elapsed, 0});
    expected = elapsed;
    section_target = clamp32((uint64_t{now_position} + range) >> 1);
    return;
  }
  uint64_t done_expected = 0, done_measured = 0, remaining = 0;
  for (uint32_t i = 0; i < s.entries.count(); ++i) {
    if (i < s.current) {
      done_expected += s.entries[i].expected;
      done_measured += s.entries[i].measured;
    } else {
      remaining += s.entries[i].expected;
    }
  }
  const uint32_t next_expected = s.entries[s.current].expected;
  uint32_t left = range >= now_position ? range - now_position : 0;
  // Zero sums (a record edited by hand) act as no record: aim halfway and
  // expect the recorded time.
  section_target = remaining ? clamp32(now_position + uint64_t{scale(left, next_expected, remaining)})
                             : clamp32((uint64_t{now_position} + range) >> 1);
  expected = done_expected ? scale(next_expected, done_measured, done_expected) : next_expected;
}

void PROGRESS_BAR::finish() {
  next_section();
  PROGRESS_BAR_SECTIONS& s = *sections;
  s.total = 0;
  while (s.entries.count() > s.current) s.entries.remove_last();
  char path[PROGRESS_BAR_PATH_SIZE];
  char text[16];
  bool keep = value_path("section_count", path);
  if (keep) {
    std::snprintf(text, sizeof(text), "%u", s.entries.count());
    registry_write_text(path, text);
  }
  uint64_t total = 0;
  for (uint32_t i = 0; i < s.entries.count(); ++i) {
    PROGRESS_SECTION& entry = s.entries[i];
    entry.expected = clamp32((uint64_t{entry.measured} + entry.expected + 2) / 2);
    char name[32];
    std::snprintf(name, sizeof(name), "duration_%u", i);
    if (keep && value_path(name, path)) {
      std::snprintf(text, sizeof(text), "%u", entry.expected);
      registry_write_text(path, text);
    }
    total += entry.expected;
  }
  s.total = clamp32(total);
  section_start_position = section_target = range;
}
