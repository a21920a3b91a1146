// The byte-level pieces every geometry payload shares (over the scalar
// readers of hfm_read.h): little-endian fields
// read field by field from an INPUT_STREAM and written to an OUTPUT_FILE, the
// names and texts of the records, the transform, the counts, and the tail of
// material index, texture coordinates, colours and group ids.
//
// Reading rules for outside input: a field the stream no longer holds keeps
// the destination's value (the record's default); a colour byte past the end
// reads as 255; a 32-bit count is cut to the elements that begin before the
// end of the stream (hfm_count_within), so memory follows the file's size; a
// stored name longer than its field is cut to the field (keeping the zero) and
// the read position still ends after the stored bytes.
//
// Versions are the file's f32 and are compared with f32 constants.
#pragma once

#include <cstdint>
#include <string>

#include "hfm/loader/hfm_matrix.h"
#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

class UNISTRING;
class HFM_GROUP_SET;
struct HFM_TRIANGLE;

// A colour byte; 255 past the end of the stream.
uint8_t hfm_read_colour_byte(INPUT_STREAM& file);
// Reads L stored bytes into a zeroed field of field_size bytes, keeping at
// most field_size - 1 of them; the position ends after the L bytes.
void hfm_read_stored_bytes(INPUT_STREAM& file, uint32_t stored, char* field, uint32_t field_size);
// The name of a geometry record into its zeroed 1024-byte field: from 2.13 a
// sized name, from 1.9 exactly 1024 bytes, below 1.9 nothing.
void hfm_read_record_name(INPUT_STREAM& file, float version, char* name);
// From 2.24: quaternion and translation into the local matrix.
void hfm_read_transform(INPUT_STREAM& file, float version, HFM_MATRIX& local_matrix);
// Material index by the version rules: from 2.22 always; below 2.22 -1, read
// here only when the record stores texture coordinates.
void hfm_read_material_index(INPUT_STREAM& file, float version, bool has_uv, int32_t& material_index);
// Group ids: from 3.17 a count and ids, from 2.11 a mask byte, below nothing.
void hfm_read_group_ids(INPUT_STREAM& file, float version, HFM_GROUP_SET& group_ids);
// The stream's file name for log lines, "(memory)" when it has none.
std::string hfm_stream_name(const INPUT_STREAM& file);
// Sets every triangle corner at or beyond vertex_count to 0; logs one line
// naming the file, the kind and the record when any corner changed.
void hfm_repair_corners(const INPUT_STREAM& file, HFM_TRIANGLE* triangles, uint32_t triangle_count,
                        uint32_t vertex_count, const char* kind, const char* record_name);

void hfm_write_u8(OUTPUT_FILE& file, uint8_t value);
void hfm_write_u16(OUTPUT_FILE& file, uint16_t value);
void hfm_write_u32(OUTPUT_FILE& file, uint32_t value);
void hfm_write_s32(OUTPUT_FILE& file, int32_t value);
void hfm_write_f32(OUTPUT_FILE& file, float value);
// u32 length, then the name's bytes, with the zero when with_zero.
void hfm_write_name(OUTPUT_FILE& file, const char* name, bool with_zero);
// u32 (length + 1), then the text narrowed to 8 bits and its zero.
void hfm_write_text(OUTPUT_FILE& file, const UNISTRING& text);
// The quaternion of the matrix's rotation, then its translation row.
void hfm_write_transform(OUTPUT_FILE& file, const HFM_MATRIX& local_matrix);
void hfm_write_group_ids(OUTPUT_FILE& file, const HFM_GROUP_SET& group_ids);
void hfm_write_triangles(OUTPUT_FILE& file, const HFM_TRIANGLE* triangles, uint32_t count);

// The shared tail after the triangles, for every vertex layout that begins
// with the rigid vertex's fields.
template <class VERTEX>
void hfm_read_uv_and_colours(INPUT_STREAM& file, float version, bool has_uv, bool has_colours, VERTEX* vertices,
                             uint32_t n) {
  if (has_uv) {
    for (uint32_t i = 0; i < n; ++i) {
      hfm_read_f32(file, &vertices[i].uv[0]);
      hfm_read_f32(file, &vertices[i].uv[1]);
      if (version < 1.9f) vertices[i].uv[1] = 1.0f - vertices[i].uv[1];
    }
  }
  if (has_colours) {
    for (uint32_t i = 0; i < n; ++i) {
      vertices[i].colour[2] = hfm_read_colour_byte(file);
      vertices[i].colour[1] = hfm_read_colour_byte(file);
      vertices[i].colour[0] = hfm_read_colour_byte(file);
      if (version >= 3.02f) vertices[i].colour[3] = hfm_read_colour_byte(file);
    }
  }
}

// Material index, then (u, v) when the index is 0 or more and there are
// vertices, then the colours red, green, blue, alpha when the record has them.
template <class VERTEX>
void hfm_write_tail(OUTPUT_FILE& file, int32_t material_index, bool has_colours, const VERTEX* vertices,
                    uint32_t n) {
  hfm_write_s32(file, material_index);
  if (material_index >= 0 && n > 0) {
    for (uint32_t i = 0; i < n; ++i) {
      hfm_write_f32(file, vertices[i].uv[0]);
      hfm_write_f32(file, vertices[i].uv[1]);
    }
  }
  if (has_colours) {
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t bytes[4] = {vertices[i].colour[2], vertices[i].colour[1], vertices[i].colour[0],
                                vertices[i].colour[3]};
      file.write(bytes, 4);
    }
  }
}

// The common counts of a payload: u16 vertices, u16 triangles, has_uv byte,
// colour flag byte.
struct HFM_PAYLOAD_COUNTS {
  uint16_t vertices = 0;   // n
  uint16_t triangles = 0;  // t
  uint8_t has_uv = 0;      // texture coordinates stored
  uint8_t has_colours = 0; // colours stored
};
void hfm_read_counts(INPUT_STREAM& file, HFM_PAYLOAD_COUNTS& counts);
void hfm_write_counts(OUTPUT_FILE& file, uint32_t vertices, uint32_t triangles, int32_t material_index,
                      bool has_colours);
void hfm_read_triangles(INPUT_STREAM& file, HFM_TRIANGLE* triangles, uint32_t count);

// All positions, then all normals.
template <class VERTEX>
void hfm_read_positions_normals(INPUT_STREAM& file, VERTEX* vertices, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) hfm_read_f32s(file, vertices[i].position, 3);
  for (uint32_t i = 0; i < n; ++i) hfm_read_f32s(file, vertices[i].normal, 3);
}
template <class VERTEX>
void hfm_write_positions_normals(OUTPUT_FILE& file, const VERTEX* vertices, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    for (float value : vertices[i].position) hfm_write_f32(file, value);
  for (uint32_t i = 0; i < n; ++i)
    for (float value : vertices[i].normal) hfm_write_f32(file, value);
}

// Grows an array to exactly its count plus n when it lacks room, then
// appends n default elements; returns the first new one.
template <class T, class ARRAY>
T* hfm_append_defaults(ARRAY& array, uint32_t n) {
  const size_t first = array.size();
  if (first + n > array.capacity()) array.reserve(first + n);
  array.resize(first + n);
  return array.data() + first;
}
