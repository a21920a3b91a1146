#include "game/shell/data_fingerprint.h"

#include "game/shell/data_paths.h"
#include "game/util/sync_checksum.h"

uint32_t unit_db_data_checksum = 0;
uint32_t animation_pack_data_checksum = 0;

void DATA_FINGERPRINT::compute() {
  data_folder = UNISTRING(get_data_folder());
  uint32_t folder_sum = 0;
  for (int i = 0; i < data_folder.length(); ++i)
    folder_sum = sync_checksum_mix_int(folder_sum, data_folder.char_at(i));
  values[0] = folder_sum;
  values[1] = unit_db_data_checksum;
  values[2] = animation_pack_data_checksum;
  values[3] = 0;
  combined = values[0];
  for (int i = 1; i < 4; ++i) combined = sync_checksum_mix_int(combined, static_cast<int32_t>(values[i]));
}

bool DATA_FINGERPRINT::matches(const DATA_FINGERPRINT& other) const {
  if (!data_folder.equals(other.data_folder)) return false;
  for (int i = 0; i < 4; ++i) {
    if (values[i] != other.values[i]) return false;
  }
  return true;
}
