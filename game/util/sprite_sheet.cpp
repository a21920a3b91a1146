#include "game/util/sprite_sheet.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr uint32_t LEAST_TEXTURE_BYTES = 4 + 4 + 1 + 4 + 4 + 4;
constexpr uint32_t LEAST_SPRITE_BYTES = 4 + 16;

bool read_u32(INPUT_STREAM& stream, uint32_t* value) {
  uint8_t bytes[4];
  if (stream.read(bytes, 4) != 4) return false;
  *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

uint16_t u16_at(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

bool read_text(INPUT_STREAM& stream, HEAP_STRING* out) {
  uint32_t length = 0;
  if (!read_u32(stream, &length) || length > SPRITE_SHEET_TEXT_LIMIT) return false;
  char text[SPRITE_SHEET_TEXT_LIMIT + 1];
  if (stream.read(text, length) != length) return false;
  text[length] = 0;
  *out = HEAP_STRING(text);
  return true;
}

}  // namespace

bool SPRITE_SHEET::read(const char* file_name) {
  if (file_name == nullptr) return false;
  const UNISTRING name(file_name);
  INPUT_FILE file;
  if (!file.open(name, false)) return false;
  const bool result = read_stream(file);
  file.close();
  return result;
}

bool SPRITE_SHEET::read_stream(INPUT_STREAM& stream) {
  uint32_t version = 0, texture_total = 0, sprite_total = 0;
  if (!read_u32(stream, &version) || !read_u32(stream, &texture_total) || !read_u32(stream, &sprite_total)) {
    return false;
  }
  if (version != SPRITE_SHEET_VERSION) return false;
  if (!read_text(stream, &sheet_name)) return false;
  if (texture_total > stream.bytes_left() / LEAST_TEXTURE_BYTES) return false;
  for (uint32_t t = 0; t < texture_total; ++t) {
    SPRITE_SHEET_TEXTURE& texture = *textures.append();
    uint8_t flag = 0;
    uint32_t skipped = 0;
    if (!read_text(stream, &texture.name) || !read_text(stream, &texture.file_name) ||
        stream.read(&flag, 1) != 1 || !read_u32(stream, &texture.width) ||
        !read_u32(stream, &texture.height) || !read_u32(stream, &skipped)) {
      return false;
    }
    texture.flag = flag;
    if (skipped > stream.bytes_left()) return false;
    std::vector<uint8_t> block(skipped);
    if (skipped != 0 && stream.read(block.data(), skipped) != skipped) return false;
  }
  if (sprite_total > stream.bytes_left() / LEAST_SPRITE_BYTES) return false;
  for (uint32_t s = 0; s < sprite_total; ++s) {
    SPRITE_SHEET_SPRITE& sprite = *sprites.append();
    uint8_t record[16];
    if (!read_text(stream, &sprite.name) || stream.read(record, 16) != 16) return false;
    sprite.texture = u16_at(record);
    sprite.left = u16_at(record + 2);
    sprite.right = u16_at(record + 4);
    sprite.top = u16_at(record + 6);
    sprite.bottom = u16_at(record + 8);
    sprite.byte_a = record[10];
    sprite.byte_b = record[11];
    sprite.word_a = u16_at(record + 12);
    sprite.word_b = u16_at(record + 14);
  }
  return true;
}

void SPRITE_SHEET::find_uv(float* quad, const char* sprite_name) const {
  for (int i = 0; i < 8; ++i) quad[i] = 0.0f;
  if (sprite_name == nullptr) return;
  for (uint32_t i = 0; i < sprites.count(); ++i) {
    const SPRITE_SHEET_SPRITE& sprite = sprites[i];
    if (sprite.name.text() == nullptr || strcasecmp(sprite.name.text(), sprite_name) != 0) continue;
    if (sprite.texture >= textures.count()) return;
    const SPRITE_SHEET_TEXTURE& texture = textures[sprite.texture];
    if (texture.width == 0 || texture.height == 0) return;
    const float w = static_cast<float>(texture.width);
    const float h = static_cast<float>(texture.height);
    const float u_left = sprite.left / w, u_right = sprite.right / w;
    const float v_top = sprite.top / h, v_bottom = sprite.bottom / h;
    const float values[8] = {u_left, v_bottom, u_right, v_bottom, u_left, v_top, u_right, v_top};
    std::memcpy(quad, values, sizeof values);
    return;
  }
}
