#include "game/ui/campaign_hud/message_builder_stand_in.h"

#include "game/util/text/script_reader.h"

UI_MESSAGE_BUILDER::UI_MESSAGE_BUILDER(SCRIPT_READER& reader, int32_t event, int32_t heading, int32_t footer,
                                       int32_t importance_value)
    : event_index(event), heading_items(heading), footer_items(footer), importance(importance_value) {
  if (!reader.at_line_end()) {
    struct WORD {
      const char* word;
      int32_t value;
    };
    const WORD words[] = {{"center", 3}, {"left", 0}, {"right", 1}, {"ends", 2}};
    for (const WORD& word : words) {
      if (reader.is_keyword(word.word)) justification = word.value;
    }
  }
  // Past the "format" line and the "{" line.
  reader.next_line();
  reader.next_line();
  while (reader.cursor() < reader.end() && !reader.is_keyword("}")) {
    objects.emplace_back(reader.read_word());
    if (!reader.next_line()) break;
  }
}

void UI_MESSAGE_BUILDER::set_body(const UNISTRING& text, int32_t faction_index) {
  body = text;
  faction = faction_index;
}

void post_campaign_message(const CAMPAIGN_MESSAGE_NOTE& note) { posted_campaign_messages().push_back(note); }

std::vector<CAMPAIGN_MESSAGE_NOTE>& posted_campaign_messages() {
  static std::vector<CAMPAIGN_MESSAGE_NOTE> notes;
  return notes;
}
