// The map parameter file "descr_terrain.txt": the map's size in tiles and
// the numbers that scale its terrain, in five blocks of "key number" lines:
//
//   dimensions { width <int>  height <int> }
//   heights    { min_sea_height <float>  max_land_height <float> }
//   roughness  { min <float>  max <float> }
//   fractal    { multiplier <float> }
//   lattitude  { min <degrees>  max <degrees> }   (spelt with two t's)
//
// Titles and keys are compared exactly; other blocks and keys are skipped,
// a missing key leaves its field as it was, and a value that is no number
// reads as 0. The latitudes are kept in radians. The writer gives the file
// the editor has always written: CR LF line ends, a tab before each key,
// two blanks after it, floats with three decimals. It answers false when the
// file cannot be opened or a write or the close fails.
#include <cstring>

#include "game/campaign/map/world_map.h"
#include "game/util/text/block_script.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

// Degrees to radians and back, as the single-precision floats nearest to
// pi / 180 and 180 / pi: 30 degrees is 0.5235988 radians and goes back to 30.000.
constexpr float RADIANS_PER_DEGREE = 0.017453292f;
constexpr float DEGREES_PER_RADIAN = 57.295776f;

float float_value(const BLOCK_SCRIPT_LINE* line) { return static_cast<float>(line->token(1)->as_float()); }

// Stores the value of every line whose key is in keys into the matching
// field; later lines win.
struct KEY_FIELD {
  const char* key;
  float* field;
};
template <size_t N>
void read_float_lines(const BLOCK_SCRIPT_BLOCK& block, const KEY_FIELD (&keys)[N], float scale = 1.0f) {
  for (int32_t i = 0; i < block.line_count(); ++i) {
    const BLOCK_SCRIPT_LINE* line = block.line(i);
    for (const KEY_FIELD& entry : keys) {
      if (line->token(0)->is(entry.key)) *entry.field = float_value(line) * scale;
    }
  }
}

void write_text(OUTPUT_FILE& file, const char* text) { file.write(text, std::strlen(text)); }

// "-" and the digits of the magnitude for a negative number.
void write_int(OUTPUT_FILE& file, int32_t value) {
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    write_text(file, "-");
    magnitude = 0u - magnitude;
  }
  write_text(file, unsigned_to_text(magnitude, 10));
}

// Three decimals, half away from zero; "-" before the magnitude of a negative
// value, so -0.0004 is "-0.000".
void write_float(OUTPUT_FILE& file, float value) {
  if (value < 0.0f) {
    write_text(file, "-");
    write_text(file, fixed_to_text(-value, 3));
  } else {
    write_text(file, fixed_to_text(value, 3));
  }
}

void write_int_line(OUTPUT_FILE& file, const char* key, int32_t value) {
  write_text(file, key);
  write_int(file, value);
  write_text(file, "\r\n");
}

void write_float_line(OUTPUT_FILE& file, const char* key, float value) {
  write_text(file, key);
  write_float(file, value);
  write_text(file, "\r\n");
}

}  // namespace

void WORLD_MAP::read_terrain_parameters(const UNISTRING& path) {
  BLOCK_SCRIPT script;
  if (!script.open_wide(path) || !script.parse()) return;
  const BLOCK_SCRIPT_BLOCK* root = script.root();
  for (int32_t b = 0; b < root->child_count(); ++b) {
    const BLOCK_SCRIPT_BLOCK& block = *root->child(b);
    const BLOCK_SCRIPT_TOKEN* title = block.title_token(0);
    if (title->is("dimensions")) {
      for (int32_t i = 0; i < block.line_count(); ++i) {
        const BLOCK_SCRIPT_LINE* line = block.line(i);
        if (line->token(0)->is("width")) width = line->token(1)->as_int();
        if (line->token(0)->is("height")) height = line->token(1)->as_int();
      }
    } else if (title->is("heights")) {
      read_float_lines(block, {{"min_sea_height", &min_sea_height}, {"max_land_height", &max_land_height}});
    } else if (title->is("roughness")) {
      read_float_lines(block, {{"min", &min_roughness}, {"max", &max_roughness}});
    } else if (title->is("fractal")) {
      read_float_lines(block, {{"multiplier", &fractal_multiplier}});
    } else if (title->is("lattitude")) {
      read_float_lines(block, {{"min", &min_latitude}, {"max", &max_latitude}}, RADIANS_PER_DEGREE);
    }
  }
}

bool WORLD_MAP::write_terrain_parameters(UNISTRING path) {
  // The limits grow to take in the terrain as it stands (never shrink), and
  // the map keeps the widened values.
  if (vertices != nullptr) {
    const int32_t count = vertex_columns() * vertex_rows();
    for (int32_t i = 0; i < count; ++i) {
      const float h = vertices[i].height;
      if (h > max_land_height) max_land_height = h;
      if (h < min_sea_height) min_sea_height = h;
    }
  }
  OUTPUT_FILE file;
  if (!file.open(path.chars(), false)) return false;
  write_text(file, "dimensions\r\n{\r\n");
  write_int_line(file, "\twidth  ", width);
  write_int_line(file, "\theight  ", height);
  write_text(file, "}\r\n");
  write_text(file, "heights\r\n{\r\n");
  write_float_line(file, "\tmin_sea_height  ", min_sea_height);
  write_float_line(file, "\tmax_land_height  ", max_land_height);
  write_text(file, "}\r\n");
  write_text(file, "roughness\r\n{\r\n");
  write_float_line(file, "\tmin  ", min_roughness);
  write_float_line(file, "\tmax  ", max_roughness);
  write_text(file, "}\r\n");
  write_text(file, "fractal\r\n{\r\n");
  write_float_line(file, "\tmultiplier  ", fractal_multiplier);
  write_text(file, "}\r\n");
  write_text(file, "lattitude\r\n{\r\n");
  write_float_line(file, "\tmin  ", min_latitude * DEGREES_PER_RADIAN);
  write_float_line(file, "\tmax  ", max_latitude * DEGREES_PER_RADIAN);
  write_text(file, "}\r\n");
  // A write that fell short (a full disk) is a failed save, not a success.
  const bool closed = file.close();
  return closed && !file.has_error();
}
