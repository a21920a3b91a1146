#include "zi_dudi/display/display_resource_log.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sys/sys_debug.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_options.h"

namespace {

constexpr uint64_t EMPTY_KEY = 0;
constexpr uint64_t REMOVED_KEY = ~uint64_t{0};
constexpr uint32_t FIRST_CAPACITY = 101;

struct KIND_TEXTS {
  const char* option;
  const char* break_text;
  const char* report_text;
  const char* already_destroyed;
  const char* never_created;
};

// Addresses are printed whole: on a 64-bit system "%08llX" keeps the eight
// digits of a low address and shows every digit of a high one.
constexpr KIND_TEXTS TEXTS[RESOURCE_KIND_COUNT] = {
    {"break_vertex_buffer", "Breaking as creating VERTEX_BUFFER %d",
     "still existing VERTEX_BUFFER 0x%08" PRIX64 " creation: %3d\n",
     "Destroying a VERTEX_BUFFER that was already destroyed break_vertex_buffer=%d",
     "Destroying a VERTEX_BUFFER that was never created"},
    {"break_index_buffer", "Breaking as creating INDEX_BUFFER %d",
     "still existing INDEX_BUFFER 0x%08" PRIX64 " creation: %3d\n",
     "Destroying a INDEX_BUFFER that was already destroyed break_index_buffer=%d",
     "Destroying a INDEX_BUFFER that was never created"},
    {"break_texture", "Breaking as creating STANDARD_TEXTURE %d",
     "still existing STANDARD_TEXTURE 0x%08" PRIX64 " creation: %3d\n",
     "Destroying a TEXTURE that was already destroyed break_texture=%d",
     "Destroying a TEXTURE that was never created"},
    {"break_surface", "Breaking as creating SURFACE %d", "still existing SURFACE 0x%08" PRIX64 " creation: %3d\n",
     "Destroying a SURFACE that was already destroyed break_surface=%d", "Destroying a SURFACE that was never created"},
};

struct LOG_ENTRY {
  uint64_t key;    // address; EMPTY_KEY or REMOVED_KEY for a free slot
  int32_t number;  // creation number, negated once destroyed
};

// Open addressing on the address modulo the capacity, probing forward.
class LOG_TABLE {
 public:
  LOG_TABLE() : slots_(FIRST_CAPACITY, LOG_ENTRY{EMPTY_KEY, 0}) {}

  uint32_t capacity() const { return static_cast<uint32_t>(slots_.size()); }

  // The slot holding key, or -1.
  int64_t find(uint64_t key) const {
    const size_t n = slots_.size();
    size_t slot = key % n;
    for (size_t probes = 0; probes < n; ++probes) {
      if (slots_[slot].key == key) return static_cast<int64_t>(slot);
      if (slots_[slot].key == EMPTY_KEY) return -1;
      slot = slot + 1 == n ? 0 : slot + 1;
    }
    return -1;
  }

  void put(uint64_t key, int32_t number) {
    for (;;) {
      const size_t n = slots_.size();
      size_t slot = key % n;
      int64_t first_removed = -1;
      for (size_t probes = 0; probes < n; ++probes) {
        LOG_ENTRY& entry = slots_[slot];
        if (entry.key == key) {
          entry.number = number;
          return;
        }
        if (entry.key == EMPTY_KEY) {
          LOG_ENTRY& target = first_removed >= 0 ? slots_[static_cast<size_t>(first_removed)] : entry;
          target = {key, number};
          return;
        }
        if (entry.key == REMOVED_KEY && first_removed < 0) first_removed = static_cast<int64_t>(slot);
        slot = slot + 1 == n ? 0 : slot + 1;
      }
      if (first_removed >= 0) {
        slots_[static_cast<size_t>(first_removed)] = {key, number};
        return;
      }
      grow();
    }
  }

  void remove_slot(size_t slot) {
    const size_t next = slot + 1 == slots_.size() ? 0 : slot + 1;
    slots_[slot] = {slots_[next].key == EMPTY_KEY ? EMPTY_KEY : REMOVED_KEY, 0};
  }

  std::vector<LOG_ENTRY>& slots() { return slots_; }

 private:
  void grow() {
    std::vector<LOG_ENTRY> old;
    old.swap(slots_);
    slots_.assign(2 * old.size() + 1, LOG_ENTRY{EMPTY_KEY, 0});
    for (const LOG_ENTRY& entry : old) {
      if (entry.key != EMPTY_KEY && entry.key != REMOVED_KEY) put(entry.key, entry.number);
    }
  }

  std::vector<LOG_ENTRY> slots_;
};

struct KIND_LOG {
  int32_t creations = 0;
  int32_t break_number = 0;
  LOG_TABLE table;
};

KIND_LOG logs[RESOURCE_KIND_COUNT];

uint64_t key_of(const void* object) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)); }

void notice_and_break(const char* text) {
  core_fatal_message(true, "%s", text);
  if (sys_is_debugger_present()) sys_debug_break();
}

void created(RESOURCE_KIND kind, const void* object) {
  KIND_LOG& log = logs[kind];
  ++log.creations;
  if (log.creations == log.break_number) {
    char text[128];
    std::snprintf(text, sizeof text, TEXTS[kind].break_text, log.creations);
    notice_and_break(text);
  }
  log.table.put(key_of(object), log.creations);
}

void destroyed(RESOURCE_KIND kind, const void* object) {
  LOG_TABLE& table = logs[kind].table;
  const int64_t slot = table.find(key_of(object));
  if (slot < 0) {
    notice_and_break(TEXTS[kind].never_created);
    return;
  }
  LOG_ENTRY& entry = table.slots()[static_cast<size_t>(slot)];
  if (entry.number > 0) {
    entry.number = -entry.number;
    return;
  }
  char text[160];
  std::snprintf(text, sizeof text, TEXTS[kind].already_destroyed, -entry.number);
  notice_and_break(text);
}

}  // namespace

void display_log_vertex_buffer_created(const void* object) { created(RESOURCE_KIND_VERTEX_BUFFER, object); }
void display_log_index_buffer_created(const void* object) { created(RESOURCE_KIND_INDEX_BUFFER, object); }
void display_log_texture_created(const void* object) { created(RESOURCE_KIND_TEXTURE, object); }
void display_log_surface_created(const void* object) { created(RESOURCE_KIND_SURFACE, object); }
void display_log_vertex_buffer_destroyed(const void* object) { destroyed(RESOURCE_KIND_VERTEX_BUFFER, object); }
void display_log_index_buffer_destroyed(const void* object) { destroyed(RESOURCE_KIND_INDEX_BUFFER, object); }
void display_log_texture_destroyed(const void* object) { destroyed(RESOURCE_KIND_TEXTURE, object); }
void display_log_surface_destroyed(const void* object) { destroyed(RESOURCE_KIND_SURFACE, object); }

int32_t display_report_leaks() {
  std::string report;
  int32_t count = 0;
  for (int32_t kind = 0; kind < RESOURCE_KIND_COUNT; ++kind) {
    LOG_TABLE& table = logs[kind].table;
    for (size_t slot = 0; slot < table.slots().size(); ++slot) {
      const LOG_ENTRY entry = table.slots()[slot];
      if (entry.key == EMPTY_KEY || entry.key == REMOVED_KEY || entry.number <= 0) continue;
      char line[96];
      std::snprintf(line, sizeof line, TEXTS[kind].report_text, entry.key, entry.number);
      report += line;
      ++count;
      table.remove_slot(slot);
    }
  }
  if (count == 0) return 0;
  report += "\n";
  for (const KIND_TEXTS& texts : TEXTS) {
    report += "add cmd_line option ";
    report += texts.option;
    report += "=999 to break in the 999th creation\n";
  }
  report += "\n";
  // The notice holds what fits in one log line; the count is always shown.
  core_fatal_message(true, "There were %d un-destroyed logged items:\n\n%s", count, report.c_str());
  return count;
}

void display_read_break_options() {
  for (int32_t kind = 0; kind < RESOURCE_KIND_COUNT; ++kind) {
    const char* value = command_line_find_nocase(TEXTS[kind].option);
    logs[kind].break_number = value != nullptr ? text_to_int(value) : 0;
  }
}

int32_t display_resource_log_creations(RESOURCE_KIND kind) { return logs[kind].creations; }
uint32_t display_resource_log_capacity(RESOURCE_KIND kind) { return logs[kind].table.capacity(); }

int32_t display_resource_log_number(RESOURCE_KIND kind, const void* object) {
  LOG_TABLE& table = logs[kind].table;
  const int64_t slot = table.find(key_of(object));
  return slot < 0 ? 0 : table.slots()[static_cast<size_t>(slot)].number;
}

void display_resource_log_reset() {
  for (KIND_LOG& log : logs) log = KIND_LOG{};
}
