#include "game/campaign/senate/senate_stand_in.h"

#include "game/util/text/byte_form.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr uint32_t MISSION_KIND_SKIPPED = 0;
constexpr uint32_t MISSION_KIND_GIVEN = 1;

}  // namespace

bool load_senate_settings() {
  return true;
}

void unload_senate_settings() {
  // Nothing was loaded.
}

void unload_senate_missions() {
  // Nothing was loaded.
}

bool SENATE_MISSION_IMPL::write(OUTPUT_FILE& file) const {
  if (fail_write != 0) return false;
  return write_u32(file, MISSION_KIND_GIVEN) && write_s32(file, target);
}

int32_t read_mission(INPUT_STREAM& stream, SENATE_MISSION_IMPL*& out) {
  out = nullptr;
  uint32_t kind = 0;
  int32_t target = 0;
  if (!read_u32(stream, kind) || kind > MISSION_KIND_GIVEN || !read_s32(stream, target)) return 0;
  if (kind == MISSION_KIND_SKIPPED) return -1;
  out = HF_NEW(SENATE_MISSION_IMPL);
  out->target = target;
  return 1;
}
