// Pack archives: packs written by the pack writer in every form, mounted
// with packs and the disk behind them, read whole and through the 2048-byte
// window; names, the table, unmounting, and damaged packs refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/pack/pack_writer.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/pack_file.h"
#include "platform/sys/tests/test_folder.h"

namespace {

struct ENTRY {
  std::u16string name;
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> build_pack(char version, uint32_t alignment, uint16_t key, const std::vector<ENTRY>& entries) {
  PACK_WRITER writer;
  EXPECT_TRUE(writer.set_format(version, alignment));
  writer.set_key(key);
  for (const ENTRY& entry : entries) {
    EXPECT_TRUE(writer.add_bytes(entry.name.c_str(), entry.bytes.data(), entry.bytes.size()));
  }
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(writer.build(bytes));
  return bytes;
}

std::vector<uint8_t> text_bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// Whole contents of a name through a fresh INPUT_FILE, read in steps of
// step bytes (or at once when whole).
std::vector<uint8_t> read_named(const char16_t* name, bool whole, uint32_t step) {
  INPUT_FILE file;
  std::vector<uint8_t> bytes;
  if (!file.open(name, whole)) return {0xDE, 0xAD};
  std::vector<uint8_t> chunk(step);
  for (;;) {
    uint32_t got = file.read(chunk.data(), step);
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    if (got < step) break;
  }
  EXPECT_TRUE(file.at_end());
  EXPECT_EQ(bytes.size(), file.size());
  return bytes;
}

// Unmounts whatever a test left mounted.
struct MOUNT_GUARD {
  ~MOUNT_GUARD() {
    while (PACK_FILE* pack = pack_first_mounted()) {
      if (!pack_unmount(pack)) break;
    }
  }
};

void put_u32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TEST(PackFile, MountsEveryFormAndReadsEntriesWholeAndThroughTheWindow) {
  struct FORM {
    char version;
    uint32_t alignment;
    uint16_t key;
  };
  const FORM forms[] = {{'0', 1, 0}, {'0', 1, 0x2A2A}, {'1', 1, 0}, {'1', 2048, 0}, {'1', 2048, 0xBEEF}, {'1', 8, 7}};
  const std::vector<ENTRY> entries = {
      {u"data/text/a.txt", file_test_pattern(2952, 1)},
      {u"DATA/b.bin", file_test_pattern(7000, 2)},
      {u"data\\empty", {}},
      {u"c", file_test_pattern(10, 3)},
  };
  for (const FORM& form : forms) {
    SCOPED_TRACE(testing::Message() << "version " << form.version << " alignment " << form.alignment << " key "
                                    << form.key);
    TEST_FOLDER folder;
    MOUNT_GUARD guard;
    folder.write("test.pak", build_pack(form.version, form.alignment, form.key, entries));
    PACK_FILE* pack = pack_mount(folder.wide("test.pak").c_str(), form.key);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack_mounted_count(), 1u);

    // Mixed case, slashes and backslashes all find the entries, whole and in
    // small and large steps through the window.
    for (const char16_t* name : {u"data/text/a.txt", u"Data\\Text/A.TXT", u"DATA\\TEXT\\A.TXT"}) {
      EXPECT_EQ(read_named(name, true, 100000), entries[0].bytes);
    }
    for (uint32_t step : {1u, 100u, 2047u, 2048u, 5000u}) {
      SCOPED_TRACE(step);
      EXPECT_EQ(read_named(u"data/B.bin", false, step), entries[1].bytes);
    }
    EXPECT_EQ(read_named(u"DATA/EMPTY", false, 16), entries[2].bytes);
    EXPECT_EQ(read_named(u"C", true, 16), entries[3].bytes);
    EXPECT_FALSE(pack_contains(u"data/text"));

    // Ranges: version 0 packs entries tight; version 1 aligns each start.
    uint32_t start = 0, end = 0, next_start = 0, next_end = 0;
    PACK_FILE* holder = nullptr;
    ASSERT_TRUE(pack_lookup(u"data/text/a.txt", &holder, &start, &end));
    ASSERT_TRUE(pack_lookup(u"data/b.bin", &holder, &next_start, &next_end));
    EXPECT_EQ(holder, pack);
    EXPECT_EQ(end - start, 2952u);
    EXPECT_EQ(start % form.alignment, 0u);
    if (form.version == '0') {
      EXPECT_EQ(next_start, end);
    }
    if (form.alignment == 2048) {
      // The first entry ends at 5000, so the second starts at 6144.
      EXPECT_EQ(start, 2048u);
      EXPECT_EQ(end, 5000u);
      EXPECT_EQ(next_start, 6144u);
    }

    // Two entries of one pack open at once and read alternately.
    INPUT_FILE a, b;
    ASSERT_TRUE(a.open(u"data/text/a.txt", false));
    ASSERT_TRUE(b.open(u"data/b.bin", false));
    EXPECT_EQ(pack->open_entry_count, 2u);
    for (uint32_t i = 0; i < 2952; ++i) {
      ASSERT_EQ(a.get_byte(), entries[0].bytes[i]) << i;
      ASSERT_EQ(b.get_byte(), entries[1].bytes[i * 2]) << i;
      ASSERT_TRUE(b.seek(i * 2 + 2));
    }
    // put_back inside an entry changes the window only.
    ASSERT_TRUE(b.seek(5000));
    EXPECT_EQ(b.get_byte(), entries[1].bytes[5000]);
    ASSERT_TRUE(b.put_back(0x99));
    ASSERT_TRUE(b.put_back(0x98));
    EXPECT_EQ(b.get_byte(), 0x98);
    EXPECT_EQ(b.get_byte(), 0x99);
    EXPECT_EQ(b.get_byte(), entries[1].bytes[5001]);
    EXPECT_EQ(a.get_byte(), -1);
    EXPECT_TRUE(a.close() && b.close());
    EXPECT_EQ(pack->open_entry_count, 0u);
    EXPECT_TRUE(pack_unmount(pack));
    EXPECT_EQ(pack_mounted_count(), 0u);
  }
}

TEST(PackFile, PacksAreSearchedInMountOrderBeforeTheDisk) {
  TEST_FOLDER folder;
  MOUNT_GUARD guard;
  // Names are the absolute paths of files in the folder, so that the disk
  // behind the packs holds the same names.
  const std::u16string shared = folder.wide("data/shared.txt");
  const std::u16string only_a = folder.wide("data/only_a.txt");
  const std::u16string only_b = folder.wide("data/only_b.txt");
  const std::u16string disk_only = folder.wide("data/disk.txt");
  folder.write("data/shared.txt", text_bytes("from disk"));
  folder.write("data/disk.txt", text_bytes("disk only"));
  folder.write("a.pak", build_pack('1', 4, 0, {{shared, text_bytes("from A")}, {only_a, text_bytes("A only")}}));
  folder.write("b.pak", build_pack('0', 1, 0x1234, {{shared, text_bytes("from B")}, {only_b, text_bytes("B only")}}));
  const std::string log_path = folder.file("opened.txt");
  log_reset();  // files opened by earlier tests would head the log
  ASSERT_GT(command_line_parse(("-hf_fileopen_log:" + log_path).c_str()), 0);
  ASSERT_TRUE(core_library_init(nullptr, nullptr, nullptr));

  PACK_FILE* a = pack_mount(folder.wide("a.pak").c_str(), 0);
  PACK_FILE* b = pack_mount(folder.wide("b.pak").c_str(), 0x1234);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(pack_first_mounted(), a);
  EXPECT_EQ(pack_next_mounted(a), b);
  EXPECT_EQ(read_named(shared.c_str(), false, 64), text_bytes("from A"));
  EXPECT_EQ(read_named(only_b.c_str(), false, 64), text_bytes("B only"));
  EXPECT_EQ(read_named(disk_only.c_str(), false, 64), text_bytes("disk only"));
  EXPECT_FALSE(pack_contains(disk_only.c_str()));
  // The name in upper case finds the pack entry; the disk does not have it
  // in that case, but the case-insensitive disk layer would.
  std::u16string upper = PACK_WRITER::normalise_name(only_a.c_str());
  EXPECT_EQ(read_named(upper.c_str(), false, 64), text_bytes("A only"));

  EXPECT_TRUE(pack_unmount(a));
  EXPECT_EQ(read_named(shared.c_str(), false, 64), text_bytes("from B"));
  EXPECT_TRUE(pack_unmount(b));
  EXPECT_EQ(read_named(shared.c_str(), false, 64), text_bytes("from disk"));
  EXPECT_FALSE(pack_contains(only_a.c_str()));

  // The file-open log lists the disk files only: the two packs themselves
  // and the two disk reads, never a pack entry.
  core_library_shutdown();
  log_reset();
  command_line_clear();
  const std::vector<uint8_t> text = folder.read("opened.txt");
  EXPECT_EQ(std::string(text.begin(), text.end()),
            folder.file("a.pak") + "\n" + folder.file("b.pak") + "\n" + folder.file("data/disk.txt") + "\n" +
                folder.file("data/shared.txt") + "\n");
}

TEST(PackFile, NamesAreNormalisedButNotCollapsed) {
  TEST_FOLDER folder;
  MOUNT_GUARD guard;
  const std::u16string longest = u"L/" + std::u16string(253, u'n');
  folder.write("names.pak", build_pack('1', 1, 0,
                                       {{u"DATA\\TEXT\\A.TXT", text_bytes("a")},
                                        {u"twice", text_bytes("first")},
                                        {longest, text_bytes("long")},
                                        {u"TWICE", text_bytes("second")}}));
  ASSERT_NE(pack_mount(folder.wide("names.pak").c_str(), 0), nullptr);
  struct LOOKUP {
    std::u16string name;
    bool found;
  };
  const LOOKUP lookups[] = {
      {u"data/Text/a.txt", true},   {u"DATA\\TEXT\\A.TXT", true}, {u"DATA//TEXT/A.TXT", false},
      {u"./data/text/a.txt", false}, {u"data/text/a.txt ", false}, {u"data/text", false},
      {u"", false},                  {longest, true},               {longest + u"n", false},
  };
  for (const LOOKUP& lookup : lookups) {
    EXPECT_EQ(pack_contains(lookup.name.c_str()), lookup.found) << std::string(lookup.name.begin(), lookup.name.end());
  }
  // A name given twice yields the later entry.
  EXPECT_EQ(read_named(u"Twice", false, 64), text_bytes("second"));

  char16_t key[PACK_KEY_LENGTH_MAXIMUM + 1];
  EXPECT_EQ(pack_normalise_name(u"a/b\u00e9", key), 4);
  EXPECT_EQ(std::u16string(key), u"A\\B\u00e9");
  EXPECT_EQ(pack_normalise_name((longest + u"n").c_str(), key), -1);
  ASSERT_EQ(pack_normalise_name(u"a/b\u00e9", key), 4);
  EXPECT_EQ(pack_hash_name(u"A\\B\u00e9"), pack_hash_key(key, 4));
}

TEST(PackFile, NameHashSpreadsRealisticNames) {
  // Names as data folders hold them: few letters differ, lengths repeat. A
  // sum of units gives such names a few hundred distinct values; the table
  // must see nearly one per name, so that a lookup probes a slot or two.
  std::vector<std::u16string> names;
  char text[96];
  for (int i = 0; i < 2000; ++i) {
    std::snprintf(text, sizeof text, "DATA\\FOLDER%02d\\UNIT_FILE_%04d.TXT", i % 40, i);
    names.emplace_back(text, text + std::strlen(text));
  }
  std::vector<uint32_t> hashes;
  PACK_NAME_TABLE table;
  ASSERT_TRUE(table.reset(2 * 2000));
  for (const std::u16string& name : names) {
    hashes.push_back(pack_hash_name(name.c_str()));
    ASSERT_TRUE(table.insert(name.c_str(), 0, 0));
  }
  std::sort(hashes.begin(), hashes.end());
  EXPECT_GE(std::unique(hashes.begin(), hashes.end()) - hashes.begin(), 1999);
  // Probes per hit, counted from each name's first slot: about 1.5 at half full.
  uint64_t probes = 0;
  for (const std::u16string& name : names) {
    const PACK_NAME_SLOT* slot = table.find(name.c_str(), pack_hash_name(name.c_str()));
    ASSERT_NE(slot, nullptr);
    const uint32_t first = pack_hash_name(name.c_str()) % table.slot_count;
    const uint32_t at = static_cast<uint32_t>(slot - table.slots);
    probes += 1 + (at + table.slot_count - first) % table.slot_count;
  }
  EXPECT_LT(probes, 2000u * 3);
}

TEST(PackFile, NameTableProbesPastRemovedSlotsAndGrowsWhenFull) {
  PACK_NAME_TABLE table;
  ASSERT_TRUE(table.reset(1));
  // One slot, then growth to 3 and 7 slots.
  EXPECT_TRUE(table.insert(u"A", 1, 2));
  EXPECT_TRUE(table.insert(u"B", 3, 4));
  EXPECT_EQ(table.slot_count, 3u);
  EXPECT_TRUE(table.insert(u"C", 5, 6));
  EXPECT_TRUE(table.insert(u"D", 7, 8));
  EXPECT_EQ(table.slot_count, 7u);
  for (const char16_t* name : {u"A", u"B", u"C", u"D"}) {
    ASSERT_NE(table.find(name, pack_hash_name(name)), nullptr);
  }
  EXPECT_EQ(table.find(u"E", pack_hash_name(u"E")), nullptr);

  // A removed slot is passed over by lookups and reused by the next insert
  // of a name not found further on; a name found further on keeps its slot.
  // Three names whose probes all start at one slot of 4, and the slots after it:
  std::vector<std::u16string> same_start;
  const uint32_t home = pack_hash_name(u"N0") % 4;
  for (int i = 0; same_start.size() < 3; ++i) {
    std::u16string name = u"N" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                          std::u16string(static_cast<size_t>(i / 10), u'x');
    if (pack_hash_name(name.c_str()) % 4 == home) same_start.push_back(name);
  }
  const uint32_t next = (home + 1) % 4;
  const char16_t* a = same_start[0].c_str();
  const char16_t* e = same_start[1].c_str();
  const char16_t* i = same_start[2].c_str();
  PACK_NAME_TABLE probe;
  ASSERT_TRUE(probe.reset(4));
  ASSERT_TRUE(probe.insert(a, 1, 1));
  ASSERT_TRUE(probe.insert(e, 2, 2));
  ASSERT_EQ(probe.slots[home].name, a);
  probe.slots[home].name = PACK_NAME_REMOVED;
  const PACK_NAME_SLOT* found = probe.find(e, pack_hash_name(e));
  ASSERT_EQ(found, &probe.slots[next]);
  ASSERT_TRUE(probe.insert(e, 9, 9));
  EXPECT_EQ(probe.slots[next].entry_start, 9u);
  EXPECT_EQ(probe.slots[home].name, PACK_NAME_REMOVED);
  ASSERT_TRUE(probe.insert(i, 3, 3));  // the removed slot again
  EXPECT_EQ(probe.slots[home].entry_start, 3u);

  PACK_NAME_TABLE none;
  EXPECT_EQ(none.find(u"A", pack_hash_name(u"A")), nullptr);
}

TEST(PackFile, PackWithAnOpenEntryRefusesToUnmount) {
  TEST_FOLDER folder;
  MOUNT_GUARD guard;
  folder.write("open.pak", build_pack('1', 16, 0, {{u"x", text_bytes("xx")}, {u"y", text_bytes("yy")}}));
  PACK_FILE* pack = pack_mount(folder.wide("open.pak").c_str(), 0);
  ASSERT_NE(pack, nullptr);
  {
    INPUT_FILE file;
    ASSERT_TRUE(file.open(u"x", false));
    EXPECT_FALSE(pack_unmount(pack));
    // Reopening the file on another entry closes the first one.
    ASSERT_TRUE(file.open(u"y", false));
    EXPECT_EQ(pack->open_entry_count, 1u);
    EXPECT_FALSE(pack_unmount(pack));
    EXPECT_EQ(pack_mounted_count(), 1u);
  }
  PACK_FILE stranger;
  EXPECT_FALSE(pack_unmount(&stranger));
  EXPECT_FALSE(pack_unmount(nullptr));
  EXPECT_TRUE(pack_unmount(pack));

  // A pack mounted from inside another keeps that one mounted until it goes.
  const std::vector<uint8_t> inner = build_pack('1', 4, 9, {{u"deep/file.txt", file_test_pattern(5000, 4)}});
  folder.write("outer.pak", build_pack('0', 1, 0, {{u"packs/inner.pak", inner}}));
  PACK_FILE* outer = pack_mount(folder.wide("outer.pak").c_str(), 0);
  ASSERT_NE(outer, nullptr);
  PACK_FILE* nested = pack_mount(u"packs/INNER.pak", 9);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(read_named(u"deep/file.txt", false, 333), file_test_pattern(5000, 4));
  EXPECT_FALSE(pack_unmount(outer));
  EXPECT_TRUE(pack_unmount(nested));
  EXPECT_TRUE(pack_unmount(outer));

  // A pack of no entries mounts and holds nothing.
  folder.write("empty.pak", build_pack('1', 4, 3, {}));
  PACK_FILE* empty = pack_mount(folder.wide("empty.pak").c_str(), 3);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(pack_contains(u"x"));
  EXPECT_FALSE(pack_contains(u""));
  EXPECT_TRUE(pack_unmount(empty));
}

TEST(PackFile, DamagedPacksAreRefusedAndChangeNothing) {
  // The pack below: header 16, N = 5 at 4, C = 2 at 8, A = 1 at 12, names
  // "A" and "BC" at 16..26 (the last terminator at 24), end offsets at 26
  // (39) and 30 (42); data 34..39 and 39..42.
  const std::vector<uint8_t> good =
      build_pack('1', 1, 0, {{u"A", text_bytes("aaaaa")}, {u"BC", text_bytes("bcd")}});
  ASSERT_EQ(good.size(), 42u);
  struct DAMAGE {
    const char* what;
    void (*apply)(std::vector<uint8_t>&);
  };
  const DAMAGE damages[] = {
      {"empty file", [](std::vector<uint8_t>& p) { p.clear(); }},
      {"magic only", [](std::vector<uint8_t>& p) { p.resize(3); }},
      {"wrong magic", [](std::vector<uint8_t>& p) { p[2] = 'X'; }},
      {"version 2", [](std::vector<uint8_t>& p) { p[3] = '2'; }},
      {"header cut", [](std::vector<uint8_t>& p) { p.resize(14); }},
      {"N past the file", [](std::vector<uint8_t>& p) { put_u32(p, 4, 0xFFFFFFFF); }},
      {"C past the file", [](std::vector<uint8_t>& p) { put_u32(p, 8, 0x40000000); }},
      {"C above N", [](std::vector<uint8_t>& p) { put_u32(p, 8, 6); }},
      {"more names than terminators", [](std::vector<uint8_t>& p) { put_u32(p, 8, 3); }},
      {"block too short for the names", [](std::vector<uint8_t>& p) { put_u32(p, 4, 3); }},
      {"last name unterminated", [](std::vector<uint8_t>& p) { p[24] = 'X'; }},
      {"alignment 0", [](std::vector<uint8_t>& p) { put_u32(p, 12, 0); }},
      {"alignment 3", [](std::vector<uint8_t>& p) { put_u32(p, 12, 3); }},
      {"alignment past the file", [](std::vector<uint8_t>& p) { put_u32(p, 12, 0x80000000); }},
      {"end before start", [](std::vector<uint8_t>& p) { put_u32(p, 26, 33); }},
      {"ends out of order", [](std::vector<uint8_t>& p) { put_u32(p, 30, 38); }},
      {"end past the file", [](std::vector<uint8_t>& p) { put_u32(p, 30, 43); }},
      {"data cut", [](std::vector<uint8_t>& p) { p.pop_back(); }},
      {"end offsets cut", [](std::vector<uint8_t>& p) { p.resize(28); }},
  };
  TEST_FOLDER folder;
  MOUNT_GUARD guard;
  folder.write("good.pak", good);
  PACK_FILE* before = pack_mount(folder.wide("good.pak").c_str(), 0);
  ASSERT_NE(before, nullptr);
  // One refused mount first, so that the state pool holds its spare record
  // and buffer before the tracked blocks are counted.
  folder.write("bad.pak", {});
  EXPECT_EQ(pack_mount(folder.wide("bad.pak").c_str(), 0), nullptr);
  const uint32_t live_blocks = memory_live_block_count();
  const uint32_t peak = memory_peak_bytes();
  for (const DAMAGE& damage : damages) {
    SCOPED_TRACE(damage.what);
    std::vector<uint8_t> bytes = good;
    damage.apply(bytes);
    folder.write("bad.pak", bytes);
    EXPECT_EQ(pack_mount(folder.wide("bad.pak").c_str(), 0), nullptr);
    EXPECT_EQ(pack_mounted_count(), 1u);
    EXPECT_EQ(pack_first_mounted(), before);
    EXPECT_EQ(memory_live_block_count(), live_blocks);
  }
  // Huge counts never reached the allocator.
  EXPECT_LT(memory_peak_bytes() - peak, 1u << 20);

  // A scrambled pack mounted with the wrong key, a plain one with a key, and
  // a missing file are refused the same way.
  folder.write("keyed.pak", build_pack('1', 1, 0x1234, {{u"A", text_bytes("aaaaa")}}));
  EXPECT_EQ(pack_mount(folder.wide("keyed.pak").c_str(), 0), nullptr);
  EXPECT_EQ(pack_mount(folder.wide("good.pak").c_str(), 0x1234), nullptr);
  EXPECT_EQ(pack_mount(folder.wide("missing.pak").c_str(), 0), nullptr);
  EXPECT_EQ(pack_mounted_count(), 1u);
  EXPECT_TRUE(pack_contains(u"bc"));
}

TEST(PackFile, EmptyLastEntryMayLiePastTheEnd) {
  // An aligned pack whose last entry is empty: the entry starts at the next
  // 2048 boundary, past the last byte of a file written without the padding
  // in front of it. Nothing is read from it, so the pack is sound.
  TEST_FOLDER folder;
  MOUNT_GUARD guard;
  std::vector<uint8_t> bytes =
      build_pack('1', 2048, 0, {{u"a", file_test_pattern(5000, 3)}, {u"empty", {}}});
  ASSERT_EQ(bytes.size(), 8192u);  // the writer pads up to the empty entry's start
  bytes.resize(2048 + 5000);       // the last byte of "a"
  folder.write("short.pak", bytes);
  ASSERT_NE(pack_mount(folder.wide("short.pak").c_str(), 0), nullptr);
  EXPECT_EQ(read_named(u"a", true, 5000), file_test_pattern(5000, 3));
  EXPECT_EQ(read_named(u"empty", false, 16), std::vector<uint8_t>());
  EXPECT_EQ(read_named(u"empty", true, 16), std::vector<uint8_t>());

  // A non-empty entry past the end is still refused.
  bytes = build_pack('1', 2048, 0, {{u"a", file_test_pattern(5000, 3)}, {u"b", text_bytes("b")}});
  bytes.resize(2048 + 5000);
  folder.write("cut.pak", bytes);
  EXPECT_EQ(pack_mount(folder.wide("cut.pak").c_str(), 0), nullptr);
}

TEST(PackFile, RefusedPacksAreLoggedOnceWithTheReason) {
  TEST_FOLDER folder;
  MOUNT_GUARD guard;
  std::vector<uint8_t> cut = build_pack('1', 1, 0, {{u"A", text_bytes("aaaaa")}});
  cut.pop_back();
  folder.write("cut.pak", cut);
  folder.write("magic.pak", text_bytes("PAK2 and then some"));
  folder.write("folder.pak/inside.txt", text_bytes("x"));
  // A FIFO blocks an open for reading until a writer comes: it must be
  // refused before anything opens it.
  ASSERT_EQ(mkfifo(folder.file("fifo.pak").c_str(), 0600), 0);
  struct REFUSAL {
    const char* file;
    const char* line;
  };
  const REFUSAL refusals[] = {
      {"cut.pak", "cut.pak (an entry lies outside the file)"},
      {"magic.pak", "magic.pak (no \"PAK0\" or \"PAK1\" magic)"},
      {"folder.pak", "folder.pak (a folder, not a file)"},
      {"fifo.pak", "fifo.pak (not a regular file)"},
  };
  for (const REFUSAL& refusal : refusals) {
    SCOPED_TRACE(refusal.file);
    testing::internal::CaptureStderr();
    EXPECT_EQ(pack_mount(folder.wide(refusal.file).c_str(), 0), nullptr);
    EXPECT_EQ(pack_mount(folder.wide(refusal.file).c_str(), 0), nullptr);
    const std::string logged = testing::internal::GetCapturedStderr();
    const std::string expected = "Pack refused: " + folder.file(refusal.line) + "\n";
    EXPECT_EQ(logged, expected);  // once, though mounted twice
  }
  // A missing pack stays silent.
  testing::internal::CaptureStderr();
  EXPECT_EQ(pack_mount(folder.wide("missing.pak").c_str(), 0), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(pack_mounted_count(), 0u);
}
