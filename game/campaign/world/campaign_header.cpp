#include "game/campaign/world/campaign_header.h"

#include "game/campaign/world/win_conditions.h"
#include "game/db/campaign/faction_db.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/util/enums/enum_names.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

// On the keyword line of a list: the factions named on the lines after it
// into set, up to the line "end"; false when another line ends the list.
bool read_list(SCRIPT_READER& reader, FACTION_SET& set) {
  while (reader.next_line()) {
    const int32_t faction = faction_index_from_name(reader.read_field());
    if (faction >= 21) return reader.is_keyword("end");
    set.add(faction);
  }
  return false;
}

}  // namespace

bool read_campaign_header(const UNISTRING& path, CAMPAIGN_HEADER& header) {
  header = CAMPAIGN_HEADER();
  {
    INPUT_FILE file;
    if (file.open(path, false)) header.file_checksum = checksum_file(file);
  }
  SCRIPT_READER reader(path);
  if (reader.data() == nullptr) return false;
  // The reader starts on the first line's first word, or on the LF of an
  // empty first line.
  if ((reader.at_line_end() || reader.at_separator()) && !reader.next_line()) return false;
  if (reader.is_keyword("campaign")) {
    header.map_type = 0;
  } else if (reader.is_keyword("battle")) {
    header.map_type = 1;
  } else {
    return false;
  }
  if (!reader.next_line()) return false;
  if (reader.is_keyword("options")) {
    // Words the switches do not know change nothing.
    while (reader.next_token()) header.features.apply_option(reader.read_word());
    if (!reader.next_line()) return false;
  }
  if (!reader.is_keyword("playable") || !read_list(reader, header.playable_factions)) return false;
  reader.next_line();
  if (reader.is_keyword("unlockable")) {
    FACTION_SET unlockable;
    if (!read_list(reader, unlockable)) return false;
    if (front_end_flags.campaign_mode != 1) {
      FACTION_SET unlocked;
      read_unlocked_factions(path, unlocked);
      unlockable.bits &= unlocked.bits;
    }
    header.playable_factions.bits |= unlockable.bits;
    reader.next_line();
  }
  FACTION_SET nonplayable;
  if (!reader.is_keyword("nonplayable") || !read_list(reader, nonplayable)) return false;
  header.all_factions.bits = header.playable_factions.bits | nonplayable.bits;
  const int32_t slave = faction_db().get_slave_index();
  if (slave < 21 && !header.playable_factions.contains(slave)) header.all_factions.add(slave);
  header.has_script = 0;
  const NETWORK_MANAGER* network = get_network_manager();
  if (network == nullptr || !network->script_switch) {
    while (reader.next_line()) {
      if (reader.starts_with("script")) {
        header.has_script = 1;
        break;
      }
    }
  }
  return true;
}
