// Fuzz target: mounting a pack from arbitrary bytes, then reading every entry
// the mount accepted, whole and through the 2048-byte window.
//
// Each input is written once to a file in a private temporary folder, then
// mounted with key 0 and with the key the seed corpus was written with; every
// name of an accepted pack is opened (only names the pack itself answers, so
// a hostile name never reaches the disk), read to its end in two ways, and
// the pack is unmounted again. Any read outside the pack's bytes, any leak
// and any refused unmount is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sys/sys_path.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/pack_file.h"

namespace {

// The non-zero key of the scrambled seeds in fuzz/corpus/pack_mount.
constexpr uint16_t FUZZ_PACK_KEY = 0x5A17;

// The private folder and the input file in it, removed at exit.
char fuzz_folder[] = "/tmp/fuzz_pack_mount_XXXXXX";
std::string fuzz_file;

void remove_input() {
  std::remove(fuzz_file.c_str());
  std::remove(fuzz_folder);
}

const std::u16string& input_path() {
  static const std::u16string path = [] {
    if (!mkdtemp(fuzz_folder)) std::abort();
    fuzz_file = std::string(fuzz_folder) + "/input.pak";
    std::atexit(remove_input);
    return sys_utf8_to_utf16(fuzz_file.c_str());
  }();
  return path;
}

void read_entry(const char16_t* name, PACK_FILE* pack) {
  PACK_FILE* holder = nullptr;
  uint32_t start = 0, end = 0;
  if (!pack_lookup(name, &holder, &start, &end) || holder != pack) return;
  uint8_t chunk[3000];
  {
    INPUT_FILE file;
    if (!file.open(name, false)) std::abort();  // a pack entry always opens
    // Small reads, a large one, a seek back and a put_back.
    while (file.get_byte() >= 0 && file.position() < 100) {
    }
    file.read(chunk, sizeof chunk);
    if (file.seek(file.size() / 2) && file.get_byte() >= 0) file.put_back(0x5A);
    while (file.read(chunk, 700) == 700) {
    }
    if (file.bytes_left() != 0 || !file.close()) std::abort();
  }
  INPUT_FILE whole;
  if (!whole.open(name, true)) std::abort();
  uint32_t total = 0, got;
  while ((got = whole.read(chunk, sizeof chunk)) != 0) total += got;
  if (total != end - start) std::abort();  // the range was checked against the file
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string& path = input_path();
  FILE* out = std::fopen(fuzz_file.c_str(), "wb");
  if (!out) std::abort();
  if (size && std::fwrite(data, 1, size, out) != size) std::abort();
  std::fclose(out);

  for (uint16_t key : {static_cast<uint16_t>(0), FUZZ_PACK_KEY}) {
    PACK_FILE* pack = pack_mount(path.c_str(), key);
    if (!pack) continue;
    for (uint32_t i = 0; i < pack->name_table.slot_count; ++i) {
      const char16_t* name = pack->name_table.slots[i].name;
      if (name && name != PACK_NAME_REMOVED) read_entry(name, pack);
    }
    if (!pack_unmount(pack)) std::abort();
  }
  return 0;
}
