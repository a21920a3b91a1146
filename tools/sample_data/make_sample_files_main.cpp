// make_sample_files: writes the sample game's generated files (string tables,
// pictures) below the repository root given as the one argument.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sample_data/sample_writers.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_files <repository-root>\n");
    return 2;
  }
  const std::string root = argv[1];
  uint32_t count = 0;
  const SAMPLE_FILE* files = sample_files(&count);
  for (uint32_t i = 0; i < count; ++i) {
    std::string bytes, error;
    if (!sample_file_bytes(files[i], root, bytes, error)) {
      std::fprintf(stderr, "make_sample_files: %s\n", error.c_str());
      return 1;
    }
    const std::filesystem::path path = std::filesystem::path(root) / files[i].path;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "make_sample_files: cannot write %s\n", files[i].path);
      return 1;
    }
  }
  return 0;
}
