// Byte forms of GAME_CHECKSUMS (file and packet).
#include "game/shell/check_record.h"

#include <initializer_list>

#include "game/multiplayer/lobby_packet_stream.h"
#include "game/util/text/byte_form.h"

namespace {

// Both forms walk the same fields; these adapters give the file, the stream
// and the packet one interface.
struct FILE_SINK {
  OUTPUT_FILE& file;
  void u32(uint32_t value) { write_u32(file, value); }
  void u16(uint16_t value) { write_u16(file, value); }
};
struct PACKET_SINK {
  LOBBY_PACKET_STREAM& packet;
  void u32(uint32_t value) { packet.write_card32(value); }
  void u16(uint16_t value) { packet.write_card16(value); }
};
struct STREAM_SOURCE {
  INPUT_STREAM& stream;
  void u32(uint32_t& value) { read_u32(stream, value); }
  void u16(uint16_t& value) { read_u16(stream, value); }
};
struct PACKET_SOURCE {
  LOBBY_PACKET_STREAM& packet;
  void u32(uint32_t& value) { packet.read_card32(value); }
  void u16(uint16_t& value) { packet.read_card16(value); }
};

// Applies op to every field of the battle block in byte-form order; the
// grid's two padding bytes go through pad. six_words: the packet form.
template <class RECORD, class OP, class PAD>
void walk_battle_block(RECORD& battle, bool six_words, OP op, PAD pad) {
  op(battle.battle_total);
  op(battle.weather);
  op(battle.calendar);
  op(battle.battle_misc);
  op(battle.battle_units);
  op(battle.physical_grid.height);
  op(battle.physical_grid.misc);
  op(battle.physical_grid.objects);
  op(battle.physical_grid.total_sum);
  pad(battle.physical_grid.total_objects);
  auto& s = battle.soldiers;
  for (auto* word : {&s.animation,
                     &s.physics,
                     &s.misc,
                     &s.action,
                     &s.fatigue,
                     &s.display_position,
                     &s.display_rotation,
                     &s.display_skeleton,
                     &s.display_x_gradient,
                     &s.display_z_gradient,
                     &s.display_ik,
                     &s.impact_response,
                     &s.impact_direction,
                     &s.impact_momentum,
                     &s.impact_move,
                     &s.loco_position_delta,
                     &s.loco_angle_delta,
                     &s.loco_position,
                     &s.loco_angle,
                     &s.loco_group_id,
                     &s.loco_state_id}) {
    op(*word);
  }
  for (auto& word : s.state_words) op(word);
  op(s.soldier_count);
  op(battle.rand);
  op(battle.dead_people);
  op(battle.projectiles);
  op(battle.logging);
  if (six_words) {
    op(battle.buildings);
    op(battle.battle_map);
  }
}

template <class SINK>
void put_battle_block(const BATTLE_CHECKER& battle, bool six_words, SINK sink) {
  walk_battle_block(
      battle, six_words, [&](const uint32_t& value) { sink.u32(value); },
      [&](const uint16_t& value) {
        sink.u16(value);
        sink.u16(0);
      });
}

template <class SOURCE>
void get_battle_block(BATTLE_CHECKER& battle, bool six_words, SOURCE source) {
  walk_battle_block(
      battle, six_words, [&](uint32_t& value) { source.u32(value); },
      [&](uint16_t& value) {
        source.u16(value);
        uint16_t padding = 0;
        source.u16(padding);
      });
}

template <class SINK>
void put_data_words(const DATA_CHECKER& data, SINK sink) {
  sink.u32(data.data_source);
  sink.u32(data.anim_data);
  sink.u32(data.unit_db_data);
  sink.u32(data.data_total);
}

template <class SOURCE>
void get_data_words(DATA_CHECKER& data, SOURCE source) {
  source.u32(data.data_source);
  source.u32(data.anim_data);
  source.u32(data.unit_db_data);
  source.u32(data.data_total);
}

}  // namespace

OUTPUT_FILE& GAME_CHECKSUMS::write_data_words(OUTPUT_FILE& file) const {
  put_data_words(data, FILE_SINK{file});
  return file;
}
OUTPUT_FILE& GAME_CHECKSUMS::write_campaign_word(OUTPUT_FILE& file) const {
  write_u32(file, campaign_total);
  return file;
}
OUTPUT_FILE& GAME_CHECKSUMS::write_battle_block(OUTPUT_FILE& file) const {
  put_battle_block(battle, false, FILE_SINK{file});
  return file;
}
OUTPUT_FILE& GAME_CHECKSUMS::write_tick_words(OUTPUT_FILE& file) const {
  write_u32(file, tick.tick_sum);
  write_u32(file, tick.tick_number);
  return file;
}

INPUT_STREAM& GAME_CHECKSUMS::read_data_words(INPUT_STREAM& stream) {
  get_data_words(data, STREAM_SOURCE{stream});
  return stream;
}
INPUT_STREAM& GAME_CHECKSUMS::read_campaign_word(INPUT_STREAM& stream) {
  read_u32(stream, campaign_total);
  return stream;
}
INPUT_STREAM& GAME_CHECKSUMS::read_battle_block(INPUT_STREAM& stream) {
  get_battle_block(battle, false, STREAM_SOURCE{stream});
  return stream;
}
INPUT_STREAM& GAME_CHECKSUMS::read_tick_words(INPUT_STREAM& stream) {
  read_u32(stream, tick.tick_sum);
  read_u32(stream, tick.tick_number);
  return stream;
}

LOBBY_PACKET_STREAM& GAME_CHECKSUMS::write_data_words(LOBBY_PACKET_STREAM& packet) const {
  put_data_words(data, PACKET_SINK{packet});
  return packet;
}
LOBBY_PACKET_STREAM& GAME_CHECKSUMS::write_campaign_word(LOBBY_PACKET_STREAM& packet) const {
  packet.write_card32(campaign_total);
  return packet;
}
LOBBY_PACKET_STREAM& GAME_CHECKSUMS::write_battle_block(LOBBY_PACKET_STREAM& packet) const {
  put_battle_block(battle, true, PACKET_SINK{packet});
  return packet;
}
LOBBY_PACKET_STREAM& GAME_CHECKSUMS::write_tick_words(LOBBY_PACKET_STREAM& packet) const {
  packet.write_card32(tick.tick_sum);
  packet.write_card32(tick.tick_number);
  return packet;
}

LOBBY_PACKET_STREAM& GAME_CHECKSUMS::read_data_words(LOBBY_PACKET_STREAM& packet) {
  get_data_words(data, PACKET_SOURCE{packet});
  return packet;
}
LOBBY_PACKET_STREAM& GAME_CHECKSUMS::read_campaign_word(LOBBY_PACKET_STREAM& packet) {
  packet.read_card32(campaign_total);
  return packet;
}
LOBBY_PACKET_STREAM& GAME_CHECKSUMS::read_battle_block(LOBBY_PACKET_STREAM& packet) {
  get_battle_block(battle, true, PACKET_SOURCE{packet});
  return packet;
}
LOBBY_PACKET_STREAM& GAME_CHECKSUMS::read_tick_words(LOBBY_PACKET_STREAM& packet) {
  packet.read_card32(tick.tick_sum);
  packet.read_card32(tick.tick_number);
  return packet;
}

OUTPUT_FILE& GAME_CHECKSUMS::write(OUTPUT_FILE& file) const {
  write_data_words(file);
  write_campaign_word(file);
  write_battle_block(file);
  write_tick_words(file);
  write_u32(file, mask);
  return file;
}

INPUT_STREAM& GAME_CHECKSUMS::read(INPUT_STREAM& stream) {
  read_data_words(stream);
  read_campaign_word(stream);
  read_battle_block(stream);
  read_tick_words(stream);
  read_u32(stream, mask);
  return stream;
}

LOBBY_PACKET_STREAM& GAME_CHECKSUMS::write_packet(LOBBY_PACKET_STREAM& packet) const {
  write_data_words(packet);
  write_campaign_word(packet);
  write_battle_block(packet);
  write_tick_words(packet);
  packet.write_card32(mask);
  return packet;
}

LOBBY_PACKET_STREAM& GAME_CHECKSUMS::read_packet(LOBBY_PACKET_STREAM& packet) {
  read_data_words(packet);
  read_campaign_word(packet);
  read_battle_block(packet);
  read_tick_words(packet);
  packet.read_card32(mask);
  return packet;
}

bool read_check_file_record(INPUT_STREAM& stream, GAME_CHECKSUMS& record) {
  if (stream.bytes_left() < GAME_CHECKSUMS_FILE_SIZE) return false;
  record.read(stream);
  return !stream.at_end();
}
