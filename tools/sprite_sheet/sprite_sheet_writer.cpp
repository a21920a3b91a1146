#include "tools/sprite_sheet/sprite_sheet_writer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put_u16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put_text(std::vector<uint8_t>& out, const std::string& text) {
  put_u32(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

bool sprite_sheet_from_text(const std::string& description, std::vector<uint8_t>* out, std::string* error) {
  std::string sheet_name;
  std::vector<uint8_t> textures, sprites;
  uint32_t texture_count = 0, sprite_count = 0;
  std::istringstream lines(description);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == ';') continue;
    bool ok = false;
    if (kind == "sheet") {
      ok = static_cast<bool>(words >> sheet_name);
    } else if (kind == "texture") {
      std::string name, file;
      uint32_t width = 0, height = 0;
      ok = static_cast<bool>(words >> name >> file >> width >> height);
      if (ok) {
        put_text(textures, name);
        put_text(textures, file);
        textures.push_back(0);
        put_u32(textures, width);
        put_u32(textures, height);
        put_u32(textures, 0);
        ++texture_count;
      }
    } else if (kind == "sprite") {
      std::string name;
      uint32_t texture = 0, left = 0, right = 0, top = 0, bottom = 0;
      ok = static_cast<bool>(words >> name >> texture >> left >> right >> top >> bottom);
      if (ok) {
        put_text(sprites, name);
        for (uint32_t v : {texture, left, right, top, bottom}) put_u16(sprites, v);
        sprites.push_back(1);
        sprites.push_back(0);
        put_u16(sprites, 0);
        put_u16(sprites, 0);
        ++sprite_count;
      }
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  out->clear();
  put_u32(*out, 5);
  put_u32(*out, texture_count);
  put_u32(*out, sprite_count);
  put_text(*out, sheet_name);
  out->insert(out->end(), textures.begin(), textures.end());
  out->insert(out->end(), sprites.begin(), sprites.end());
  return true;
}

int make_sprite_sheet_run(int argc, const char* const* argv, FILE* err) {
  if (argc != 3) {
    std::fprintf(err, "usage: make_sprite_sheet <description> <output.rsd>\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(err, "make_sprite_sheet: cannot open %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<uint8_t> bytes;
  std::string error;
  if (!sprite_sheet_from_text(text.str(), &bytes, &error)) {
    std::fprintf(err, "make_sprite_sheet: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(err, "make_sprite_sheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
