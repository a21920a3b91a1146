#include "hfm/loader/hfm_payload_io.h"

#include <cstring>
#include <string>

#include "hfm/loader/hfm_geometry_data.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/unistring.h"

uint8_t hfm_read_colour_byte(INPUT_STREAM& file) {
  const int byte = file.get_byte();
  return byte < 0 ? 255 : static_cast<uint8_t>(byte);
}

void hfm_read_stored_bytes(INPUT_STREAM& file, uint32_t stored, char* field, uint32_t field_size) {
  const uint32_t kept = stored < field_size - 1 ? stored : field_size - 1;
  file.read(field, kept);
  if (stored > kept) {
    const uint32_t rest = stored - kept;
    const uint32_t left = file.bytes_left();
    file.seek(file.position() + (rest < left ? rest : left));
  }
}

void hfm_read_record_name(INPUT_STREAM& file, float version, char* name) {
  if (version >= 2.13f)
    hfm_read_sized_name(file, name, HFM_NAME_SIZE);
  else if (version >= 1.9f)
    hfm_read_stored_bytes(file, HFM_NAME_SIZE, name, HFM_NAME_SIZE);
}

void hfm_read_transform(INPUT_STREAM& file, float version, HFM_MATRIX& local_matrix) {
  if (version < 2.24f) return;
  HFM_QUATERNION q;
  hfm_read_quaternion(file, q);
  float t[3] = {0.0f, 0.0f, 0.0f};
  hfm_read_f32s(file, t, 3);
  matrix_from_quaternion(local_matrix, q);
  set_translation(local_matrix, t[0], t[1], t[2]);
}

void hfm_read_material_index(INPUT_STREAM& file, float version, bool has_uv, int32_t& material_index) {
  if (version >= 2.22f) {
    hfm_read_s32(file, &material_index);
    return;
  }
  material_index = -1;
  if (has_uv) hfm_read_s32(file, &material_index);
}

void hfm_read_group_ids(INPUT_STREAM& file, float version, HFM_GROUP_SET& group_ids) {
  if (version >= 3.17f) {
    int32_t count = 0;
    hfm_read_s32(file, &count);
    if (count <= 0) return;
    const uint32_t n = hfm_count_within(file, static_cast<uint32_t>(count), 4);
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t id = 0;
      hfm_read_u32(file, &id);
      group_ids.set(static_cast<uint8_t>(id & 0xFF), true);
    }
  } else if (version >= 2.11f) {
    uint8_t mask = 0;
    hfm_read_byte(file, &mask);
    for (uint8_t b = 0; b < 8; ++b) group_ids.set(b, (mask >> b) & 1);
  }
}

std::string hfm_stream_name(const INPUT_STREAM& file) {
  std::string text;
  if (const UNISTRING* name = file.file_name())
    for (int i = 0; i < name->length(); ++i) text.push_back(static_cast<char>(name->char_at(i) & 0xFF));
  return text.empty() ? "(memory)" : text;
}

void hfm_repair_corners(const INPUT_STREAM& file, HFM_TRIANGLE* triangles, uint32_t triangle_count,
                        uint32_t vertex_count, const char* kind, const char* record_name) {
  uint32_t repaired = 0;
  for (uint32_t t = 0; t < triangle_count; ++t)
    for (uint16_t& corner : triangles[t].corner)
      if (corner >= vertex_count) {
        corner = 0;
        ++repaired;
      }
  if (!repaired) return;
  log_write("HFM: %s: %s record '%s': %u triangle corners beyond its %u vertices set to 0\n",
            hfm_stream_name(file).c_str(), kind, record_name, repaired, vertex_count);
}

void hfm_write_u8(OUTPUT_FILE& file, uint8_t value) { file.write(&value, 1); }

void hfm_write_u16(OUTPUT_FILE& file, uint16_t value) { file.write_card16(value); }

void hfm_write_u32(OUTPUT_FILE& file, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  file.write(bytes, 4);
}

void hfm_write_s32(OUTPUT_FILE& file, int32_t value) { hfm_write_u32(file, static_cast<uint32_t>(value)); }

void hfm_write_f32(OUTPUT_FILE& file, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  hfm_write_u32(file, bits);
}

void hfm_write_name(OUTPUT_FILE& file, const char* name, bool with_zero) {
  const uint32_t length = static_cast<uint32_t>(strnlen(name, HFM_NAME_SIZE - 1));
  hfm_write_u32(file, length + (with_zero ? 1 : 0));
  file.write(name, length);
  if (with_zero) hfm_write_u8(file, 0);
}

void hfm_write_text(OUTPUT_FILE& file, const UNISTRING& text) {
  const int length = text.length();
  hfm_write_u32(file, static_cast<uint32_t>(length) + 1);
  std::string bytes;
  for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>(text.char_at(i) & 0xFF));
  bytes.push_back('\0');
  file.write(bytes.data(), bytes.size());
}

void hfm_write_transform(OUTPUT_FILE& file, const HFM_MATRIX& local_matrix) {
  const HFM_QUATERNION q = quaternion_from_matrix(local_matrix);
  hfm_write_f32(file, q.x);
  hfm_write_f32(file, q.y);
  hfm_write_f32(file, q.z);
  hfm_write_f32(file, q.w);
  for (int c = 0; c < 3; ++c) hfm_write_f32(file, local_matrix.at(3, c));
}

void hfm_write_group_ids(OUTPUT_FILE& file, const HFM_GROUP_SET& group_ids) {
  hfm_write_u32(file, group_ids.count());
  for (uint32_t i = 0; i < group_ids.count(); ++i) hfm_write_u32(file, group_ids.id(i));
}

void hfm_write_triangles(OUTPUT_FILE& file, const HFM_TRIANGLE* triangles, uint32_t count) {
  for (uint32_t t = 0; t < count; ++t)
    for (uint16_t corner : triangles[t].corner) hfm_write_u16(file, corner);
}

void hfm_read_counts(INPUT_STREAM& file, HFM_PAYLOAD_COUNTS& counts) {
  hfm_read_u16(file, &counts.vertices);
  hfm_read_u16(file, &counts.triangles);
  hfm_read_byte(file, &counts.has_uv);
  hfm_read_byte(file, &counts.has_colours);
}

void hfm_write_counts(OUTPUT_FILE& file, uint32_t vertices, uint32_t triangles, int32_t material_index,
                      bool has_colours) {
  hfm_write_u16(file, static_cast<uint16_t>(vertices));
  hfm_write_u16(file, static_cast<uint16_t>(triangles));
  hfm_write_u8(file, material_index >= 0 ? 1 : 0);
  hfm_write_u8(file, has_colours ? 1 : 0);
}

void hfm_read_triangles(INPUT_STREAM& file, HFM_TRIANGLE* triangles, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    for (uint16_t& corner : triangles[i].corner) hfm_read_u16(file, &corner);
}
