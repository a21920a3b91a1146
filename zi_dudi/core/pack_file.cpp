#include "zi_dudi/core/pack_file.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "platform/sys/sys_file.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/random_generator.h"

namespace {

using PACK_LIST = HF_LIST<PACK_FILE, &PACK_FILE::mount_link>;

// Slots of a new pack's table before its index is read.
constexpr uint32_t INITIAL_SLOT_COUNT = 31;

// Owns the mount list. At exit the packs still mounted are destroyed in list
// order, except any whose entries are still open in files that outlive this
// object (their files would otherwise point at a freed pack).
struct PACK_MOUNT_LIST {
  PACK_LIST list;
  // (path, reason) of every refusal logged so far: a pack mounted again and
  // refused again for the same reason is not logged again.
  std::set<std::pair<std::u16string, std::string>> refusals_logged;
  PACK_MOUNT_LIST() {
    // The state pool must outlive the packs destroyed here.
    input_file_pool_start();
  }
  ~PACK_MOUNT_LIST() {
    // Passes until nothing more can go: a pack mounted from inside another
    // keeps that one's entry open until it is destroyed itself.
    for (bool freed = true; freed;) {
      freed = false;
      PACK_FILE* pack = list.first();
      while (pack) {
        PACK_FILE* next = PACK_LIST::next(pack);
        if (pack->open_entry_count == 0) {
          list.remove(pack);
          HF_DELETE(pack);
          freed = true;
        }
        pack = next;
      }
    }
  }
};

PACK_MOUNT_LIST& mount_list() {
  static PACK_MOUNT_LIST mounted;
  return mounted;
}

bool names_equal(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

uint32_t slot_of(uint32_t hash, uint32_t slot_count) { return hash % slot_count; }

bool is_power_of_two(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

uint64_t align_up(uint64_t offset, uint32_t alignment) {
  return (offset + alignment - 1) & ~static_cast<uint64_t>(alignment - 1);
}

// Reads and checks the index of a pack whose file is open; fills its name
// block and table. Null when the pack is sound, else the check that failed.
const char* read_index(PACK_FILE* pack, uint16_t key) {
  int magic[4];
  for (int& byte : magic) byte = pack->get_byte();
  if (magic[0] != 'P' || magic[1] != 'A' || magic[2] != 'K' || (magic[3] != '0' && magic[3] != '1')) {
    return "no \"PAK0\" or \"PAK1\" magic";
  }
  const bool version_one = magic[3] == '1';
  const uint64_t file_size = pack->size();
  const uint64_t header_size = version_one ? 16 : 12;
  if (file_size < header_size) return "header cut short";

  RANDOM_GENERATOR scramble;
  scramble.seed(key);
  uint32_t units = 0, count = 0, alignment = 1;
  if (!pack->read_card32(&units) || !pack->read_card32(&count)) return "header cut short";
  if (version_one && !pack->read_card32(&alignment)) return "header cut short";
  if (key != 0) {
    units ^= static_cast<uint32_t>(scramble.next());
    count ^= static_cast<uint32_t>(scramble.next());
    // Three outputs belong to the header in both versions. A version '0'
    // pack has no alignment field: the third output is drawn and dropped and
    // its alignment stays 1 (XOR-ing the implied 1 would give an alignment
    // that is not a power of two and an unreadable pack).
    uint32_t third = static_cast<uint32_t>(scramble.next());
    if (version_one) alignment ^= third;
  }
  if (!is_power_of_two(alignment)) return "alignment not a power of two";

  // The whole index must lie in the file; checked in 64 bits before anything
  // is allocated, so a huge N or C never asks for gigabytes.
  const uint64_t index_end = header_size + 2ull * units + 4ull * count;
  if (index_end > file_size) return "index larger than the file";
  // Every name needs at least its terminator.
  if (count > units) return "more entries than name units";

  // Name block: N little-endian units, unscrambled unit by unit.
  char16_t* block = static_cast<char16_t*>(HF_ALLOC(2ull * units));
  if (!block) return "out of memory for the names";
  pack->name_block = block;
  pack->name_block_units = units;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(block);
  if (pack->read(bytes, 2 * units) != 2 * units) return "name block cut short";
  for (uint32_t i = 0; i < units; ++i) {
    const uint8_t low = bytes[2 * i], high = bytes[2 * i + 1];
    uint16_t unit = static_cast<uint16_t>(low | high << 8);
    if (key != 0) unit = static_cast<uint16_t>(unit ^ scramble.next());
    block[i] = static_cast<char16_t>(unit);
  }
  // Every one of the C names must end inside the block.
  uint32_t terminators = 0;
  for (uint32_t i = 0; i < units && terminators < count; ++i) {
    if (block[i] == 0) ++terminators;
  }
  if (terminators < count) return "a name runs past the name block";

  if (!pack->name_table.reset(2 * count)) return "out of memory for the name table";
  uint64_t previous_end = index_end;
  const char16_t* entry_name = block;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t end = 0;
    if (!pack->read_card32(&end)) return "end offsets cut short";
    if (key != 0) end ^= static_cast<uint32_t>(scramble.next());
    const uint64_t start = align_up(previous_end, alignment);
    // An empty entry reads nothing, so it may start and end past the file's
    // end (an aligned pack whose last entry is empty need not be padded).
    if (start != end && (start > end || end > file_size)) return "an entry lies outside the file";
    if (!pack->name_table.insert(entry_name, static_cast<uint32_t>(start), end)) {
      return "out of memory for the name table";
    }
    while (*entry_name) ++entry_name;
    ++entry_name;
    previous_end = end;
  }
  return nullptr;
}

// Logs a refused pack with the check it failed, once per path and reason.
void log_refusal(const char16_t* path, const char* reason) {
  PACK_MOUNT_LIST& mounted = mount_list();
  if (!mounted.refusals_logged.emplace(path, reason).second) return;
  log_write("Pack refused: %s (%s)\n", sys_utf16_to_utf8(path).c_str(), reason);
}

}  // namespace

// ---------------------------------------------------------------------------
// Names.

int pack_normalise_name(const char16_t* name, char16_t* key) {
  int length = 0;
  for (const char16_t* unit = name; *unit; ++unit) {
    if (length == PACK_KEY_LENGTH_MAXIMUM) return -1;
    char16_t c = *unit;
    if (c >= u'a' && c <= u'z') {
      c = static_cast<char16_t>(c - u'a' + u'A');
    } else if (c == u'/') {
      c = u'\\';
    }
    key[length++] = c;
  }
  key[length] = 0;
  return length;
}

uint32_t pack_hash_key(const char16_t* key, int length) {
  // Four units at a time, each word folded in with a multiply and a shift,
  // then the length and a final mix: every unit moves every bit.
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(length);
  int i = 0;
  for (; i + 4 <= length; i += 4) {
    uint64_t word;
    std::memcpy(&word, key + i, sizeof word);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  if (i < length) {
    uint64_t word = 0;
    for (int shift = 0; i < length; ++i, shift += 16) word |= static_cast<uint64_t>(key[i]) << shift;
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  hash *= 0xC4CEB9FE1A85EC53ull;
  hash ^= hash >> 29;
  return static_cast<uint32_t>(hash);
}

uint32_t pack_hash_name(const char16_t* key) {
  int length = 0;
  while (key[length]) ++length;
  return pack_hash_key(key, length);
}

// ---------------------------------------------------------------------------
// PACK_NAME_TABLE.

PACK_NAME_TABLE::~PACK_NAME_TABLE() { HF_DELETE_ARRAY(slots); }

bool PACK_NAME_TABLE::reset(uint32_t new_slot_count) {
  PACK_NAME_SLOT* fresh = nullptr;
  if (new_slot_count) {
    fresh = HF_NEW_ARRAY(PACK_NAME_SLOT, new_slot_count);
    if (!fresh) return false;
  }
  HF_DELETE_ARRAY(slots);
  slots = fresh;
  slot_count = new_slot_count;
  return true;
}

const PACK_NAME_SLOT* PACK_NAME_TABLE::find(const char16_t* key, uint32_t key_hash) const {
  if (slot_count == 0) return nullptr;
  const uint32_t first = slot_of(key_hash, slot_count);
  for (uint32_t step = 0; step < slot_count; ++step) {
    uint32_t index = first + step;
    if (index >= slot_count) index -= slot_count;
    const PACK_NAME_SLOT& slot = slots[index];
    if (!slot.name) return nullptr;
    if (slot.hash == key_hash && slot.name != PACK_NAME_REMOVED && names_equal(slot.name, key)) return &slot;
  }
  return nullptr;
}

bool PACK_NAME_TABLE::insert(const char16_t* slot_name, uint32_t entry_start, uint32_t entry_end) {
  return insert_hashed(slot_name, pack_hash_name(slot_name), entry_start, entry_end);
}

bool PACK_NAME_TABLE::insert_hashed(const char16_t* slot_name, uint32_t name_hash, uint32_t entry_start,
                                    uint32_t entry_end) {
  for (;;) {
    PACK_NAME_SLOT* removed = nullptr;
    if (slot_count) {
      const uint32_t first = slot_of(name_hash, slot_count);
      for (uint32_t step = 0; step < slot_count; ++step) {
        uint32_t index = first + step;
        if (index >= slot_count) index -= slot_count;
        PACK_NAME_SLOT& slot = slots[index];
        if (!slot.name) {
          PACK_NAME_SLOT& target = removed ? *removed : slot;
          target = {slot_name, entry_start, entry_end, name_hash};
          return true;
        }
        if (slot.name == PACK_NAME_REMOVED) {
          if (!removed) removed = &slot;
        } else if (slot.hash == name_hash && names_equal(slot.name, slot_name)) {
          slot.entry_start = entry_start;
          slot.entry_end = entry_end;
          return true;
        }
      }
      if (removed) {
        *removed = {slot_name, entry_start, entry_end, name_hash};
        return true;
      }
    }
    // Full: grow to 2n + 1 slots, put the live names back, try again.
    const uint64_t grown = 2ull * slot_count + 1;
    if (grown > 0xFFFFFFFFull) return false;
    PACK_NAME_SLOT* old_slots = slots;
    const uint32_t old_count = slot_count;
    slots = HF_NEW_ARRAY(PACK_NAME_SLOT, static_cast<size_t>(grown));
    if (!slots) {
      slots = old_slots;
      return false;
    }
    slot_count = static_cast<uint32_t>(grown);
    for (uint32_t i = 0; i < old_count; ++i) {
      const PACK_NAME_SLOT& slot = old_slots[i];
      if (slot.name && slot.name != PACK_NAME_REMOVED) {
        insert_hashed(slot.name, slot.hash, slot.entry_start, slot.entry_end);
      }
    }
    HF_DELETE_ARRAY(old_slots);
  }
}

// ---------------------------------------------------------------------------
// PACK_FILE and the mount list.

PACK_FILE::PACK_FILE() { name_table.reset(INITIAL_SLOT_COUNT); }

PACK_FILE::~PACK_FILE() {
  HF_FREE(name_block);
  name_block = nullptr;
  name_table.reset(0);
}

PACK_FILE* pack_mount(const char16_t* path, uint16_t key) {
  if (!path) return nullptr;
  // A pack on disk must be a regular file: opening a FIFO or a device would
  // block or read without end. A pack inside a mounted pack is an entry.
  if (!pack_lookup(path, nullptr, nullptr, nullptr)) {
    SYS_FILE_STATUS status;
    if (!sys_file_status(path, &status)) return nullptr;  // missing: silent
    if (status.kind != SYS_FILE_KIND_FILE) {
      log_refusal(path, status.kind == SYS_FILE_KIND_FOLDER ? "a folder, not a file" : "not a regular file");
      return nullptr;
    }
  }
  PACK_MOUNT_LIST& mounted = mount_list();
  PACK_FILE* pack = HF_NEW(PACK_FILE);
  if (!pack) return nullptr;
  mounted.list.append(pack);
  const char* refused = pack->open(path, false) ? read_index(pack, key) : "cannot be opened";
  if (refused) {
    mounted.list.remove(pack);
    HF_DELETE(pack);
    log_refusal(path, refused);
    return nullptr;
  }
  return pack;
}

bool pack_unmount(PACK_FILE* pack) {
  if (!pack) return false;
  // Only a pack of the list is touched: anything else is refused unread.
  PACK_MOUNT_LIST& mounted = mount_list();
  PACK_FILE* walk = mounted.list.first();
  while (walk && walk != pack) walk = PACK_LIST::next(walk);
  if (!walk || pack->open_entry_count != 0) return false;
  mounted.list.remove(pack);
  HF_DELETE(pack);
  return true;
}

bool pack_lookup(const char16_t* name, PACK_FILE** pack, uint32_t* entry_start, uint32_t* entry_end) {
  if (!name) return false;
  PACK_MOUNT_LIST& mounted = mount_list();
  if (mounted.list.empty()) return false;
  char16_t key[PACK_KEY_LENGTH_MAXIMUM + 1];
  const int length = pack_normalise_name(name, key);
  if (length < 0) return false;
  const uint32_t hash = pack_hash_key(key, length);
  for (PACK_FILE* walk = mounted.list.first(); walk; walk = PACK_LIST::next(walk)) {
    const PACK_NAME_SLOT* slot = walk->name_table.find(key, hash);
    if (slot) {
      if (pack) *pack = walk;
      if (entry_start) *entry_start = slot->entry_start;
      if (entry_end) *entry_end = slot->entry_end;
      return true;
    }
  }
  return false;
}

bool pack_contains(const char16_t* name) { return pack_lookup(name, nullptr, nullptr, nullptr); }

PACK_FILE* pack_first_mounted() { return mount_list().list.first(); }
PACK_FILE* pack_next_mounted(const PACK_FILE* pack) { return pack ? PACK_LIST::next(pack) : nullptr; }
uint32_t pack_mounted_count() { return mount_list().list.count(); }
