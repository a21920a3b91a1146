// Writes sprite sheet files (".rsd", version 5; the format is in
// game/util/sprite_sheet.h) from a text description, one item a line:
//   sheet <name>
//   texture <name> <file name> <width> <height>
//   sprite <name> <texture index> <left> <right> <top> <bottom>
// Blank lines and lines starting with ';' are skipped. Textures get flag 0
// and an empty skipped block; sprites the bytes 1, 0 and the words 0, 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// False with a message naming the line for a line it cannot read.
bool sprite_sheet_from_text(const std::string& description, std::vector<uint8_t>* out, std::string* error);

// make_sprite_sheet <description file> <output file>: 0 on success, 1 with
// a message on err otherwise.
int make_sprite_sheet_run(int argc, const char* const* argv, FILE* err);
