#include "game/campaign/world/campaign_header.h"

#include "game/front_end/front_end_flags_stand_in.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/script_reader.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

// Reads faction names up to the line "end" into set; false when the data ends first.
bool read_list(SCRIPT_READER& reader, FACTION_SET* set) {
  while (reader.next_line()) {
    if (reader.is_keyword("end")) return true;
    const int32_t faction = faction_index_from_name(reader.read_word());
    if (set != nullptr && faction < 21) set->add(faction);
  }
  return false;
}

}  // namespace

bool read_campaign_header(const UNISTRING& path, CAMPAIGN_HEADER& header) {
  header = CAMPAIGN_HEADER();
  {
    INPUT_FILE file;
    if (!file.open(path, false)) return false;
    header.file_checksum = checksum_file(file);
  }
  SCRIPT_READER reader(path);
  if (reader.data() == nullptr) return false;
  // The reader starts on the first line's first word, or on the LF of an
  // empty first line.
  if ((reader.at_line_end() || reader.at_separator()) && !reader.next_line()) return false;
  if (reader.is_keyword("campaign")) {
    header.kind = 0;
  } else if (reader.is_keyword("battle")) {
    header.kind = 1;
  } else {
    return false;
  }
  bool playable = false, unlockable = false, nonplayable = false;
  FACTION_SET unlockable_set, nonplayable_set;
  while (reader.next_line()) {
    if (reader.is_keyword("options")) {
      while (reader.next_token()) {
        if (!header.options.apply_option(reader.read_word())) return false;
      }
    } else if (reader.is_keyword("playable")) {
      if (!read_list(reader, &header.playable_factions)) return false;
      playable = true;
    } else if (reader.is_keyword("unlockable")) {
      if (!read_list(reader, &unlockable_set)) return false;
      unlockable = true;
    } else if (reader.is_keyword("nonplayable")) {
      if (!read_list(reader, &nonplayable_set)) return false;
      nonplayable = true;
    } else if (reader.is_keyword("script")) {
      header.has_script = 1;
    }
  }
  if (!playable || !unlockable || !nonplayable) return false;
  header.all_factions.bits = header.playable_factions.bits | nonplayable_set.bits;
  if (front_end_flags.campaign_mode == 1) header.all_factions.bits |= unlockable_set.bits;
  return true;
}
