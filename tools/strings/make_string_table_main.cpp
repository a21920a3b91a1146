// make_string_table <source.txt> <table.txt>: writes the UTF-16 string table
// of a UTF-8 source (string_table_writer.h). Exit 1 with the fault's byte
// offset when the source is not UTF-8, or when a file cannot be read or
// written.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/strings/string_table_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_string_table <source.txt> <table.txt>\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_string_table: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string table;
  uint32_t offset = 0;
  if (!make_string_table(text.str(), table, offset)) {
    std::fprintf(stderr, "make_string_table: %s is not UTF-8 at byte %u\n", argv[1], offset);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(table.data(), static_cast<std::streamsize>(table.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_string_table: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
