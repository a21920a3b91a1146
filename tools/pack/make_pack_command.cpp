#include "tools/pack/make_pack_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/sys_path.h"
#include "tools/pack/pack_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_USAGE = 2;

void print_usage(FILE* err) {
  std::fprintf(err,
               "usage: make_pack [-v0|-v1] [-align N] [-key K] [-root DIR] [-list FILE] out.pak [path ...]\n"
               "  Packs every file below each folder path (and each file path) under its path\n"
               "  relative to the root (default: the current folder): data/text/x.txt is stored\n"
               "  as DATA\\TEXT\\X.TXT. -list FILE adds the paths in FILE, one per line.\n"
               "  -v0 | -v1   pack version (default 1; version 0 has no alignment)\n"
               "  -align N    data alignment in bytes, a power of two (default 1)\n"
               "  -key K      16-bit index key, 0 to 65535 (default 0: plain index)\n");
}

// A whole decimal or 0x-hexadecimal number within [0, maximum].
bool parse_number(const char* text, unsigned long long maximum, unsigned long long& value) {
  if (!text || !*text || *text == '-' || *text == '+') return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtoull(text, &end, 0);
  return errno == 0 && end && *end == 0 && value <= maximum;
}

struct FOUND_FILE {
  std::u16string stored;  // normalised entry name
  std::string path;       // file on disk
};

// Adds one file under its name relative to root; false with a message when it
// lies outside the root.
bool add_found(const fs::path& file, const fs::path& root, std::vector<FOUND_FILE>& found, FILE* err) {
  fs::path relative = fs::absolute(file).lexically_normal().lexically_relative(root);
  std::string text = relative.generic_string();
  if (relative.empty() || text == "." || text.rfind("..", 0) == 0) {
    std::fprintf(err, "make_pack: %s lies outside the root folder\n", file.string().c_str());
    return false;
  }
  std::u16string wide = sys_utf8_to_utf16(text.c_str());
  found.push_back({PACK_WRITER::normalise_name(wide.c_str()), file.string()});
  return true;
}

bool gather(const std::string& input, const fs::path& root, const fs::path& output,
            std::vector<FOUND_FILE>& found, FILE* err) {
  std::error_code error;
  fs::file_status status = fs::status(input, error);
  if (error || !fs::exists(status)) {
    std::fprintf(err, "make_pack: %s does not exist\n", input.c_str());
    return false;
  }
  if (fs::is_regular_file(status)) return add_found(input, root, found, err);
  if (!fs::is_directory(status)) {
    std::fprintf(err, "make_pack: %s is neither a file nor a folder\n", input.c_str());
    return false;
  }
  fs::recursive_directory_iterator walk(input, error), end;
  for (; !error && walk != end; walk.increment(error)) {
    if (!walk->is_regular_file(error) || error) continue;
    // The pack being replaced never packs itself.
    if (fs::equivalent(walk->path(), output, error)) continue;
    error.clear();
    if (!add_found(walk->path(), root, found, err)) return false;
  }
  if (error) {
    std::fprintf(err, "make_pack: cannot read folder %s\n", input.c_str());
    return false;
  }
  return true;
}

}  // namespace

int make_pack_run(int argc, const char* const* argv, FILE* out, FILE* err) {
  char version = '1';
  unsigned long long alignment = 1;
  unsigned long long key = 0;
  std::string root_text = ".";
  std::vector<std::string> lists;
  std::vector<std::string> positional;

  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    auto value = [&]() -> const char* { return (i + 1 < argc) ? argv[++i] : nullptr; };
    if (std::strcmp(argument, "-v0") == 0) {
      version = '0';
    } else if (std::strcmp(argument, "-v1") == 0) {
      version = '1';
    } else if (std::strcmp(argument, "-align") == 0) {
      if (!parse_number(value(), 0x80000000ull, alignment) || alignment == 0 ||
          (alignment & (alignment - 1)) != 0) {
        std::fprintf(err, "make_pack: -align needs a power of two from 1 to 2147483648\n");
        print_usage(err);
        return EXIT_USAGE;
      }
    } else if (std::strcmp(argument, "-key") == 0) {
      if (!parse_number(value(), 0xFFFFull, key)) {
        std::fprintf(err, "make_pack: -key needs a number from 0 to 65535\n");
        print_usage(err);
        return EXIT_USAGE;
      }
    } else if (std::strcmp(argument, "-root") == 0 || std::strcmp(argument, "-list") == 0) {
      const char* text = value();
      if (!text || !*text) {
        std::fprintf(err, "make_pack: %s needs a path\n", argument);
        print_usage(err);
        return EXIT_USAGE;
      }
      if (argument[1] == 'r') {
        root_text = text;
      } else {
        lists.push_back(text);
      }
    } else if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0) {
      print_usage(out);
      return 0;
    } else if (argument[0] == '-' && argument[1] != 0) {
      std::fprintf(err, "make_pack: unknown option %s\n", argument);
      print_usage(err);
      return EXIT_USAGE;
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.empty() || (positional.size() == 1 && lists.empty())) {
    print_usage(err);
    return EXIT_USAGE;
  }
  if (version == '0' && alignment != 1) {
    std::fprintf(err, "make_pack: a version 0 pack has no alignment; drop -align or use -v1\n");
    return EXIT_USAGE;
  }

  const std::string output = positional[0];
  std::vector<std::string> inputs(positional.begin() + 1, positional.end());
  for (const std::string& list : lists) {
    std::ifstream file(list);
    if (!file) {
      std::fprintf(err, "make_pack: cannot read list %s\n", list.c_str());
      return 1;
    }
    std::string line;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) inputs.push_back(line);
    }
  }

  const fs::path root = fs::absolute(root_text).lexically_normal();
  const fs::path output_path = fs::absolute(output).lexically_normal();
  std::vector<FOUND_FILE> found;
  for (const std::string& input : inputs) {
    if (!gather(input, root, output_path, found, err)) return 1;
  }
  std::sort(found.begin(), found.end(),
            [](const FOUND_FILE& a, const FOUND_FILE& b) { return a.stored < b.stored; });
  for (size_t i = 1; i < found.size(); ++i) {
    if (found[i].stored == found[i - 1].stored) {
      std::fprintf(err, "make_pack: %s and %s would have the same name in the pack\n",
                   found[i - 1].path.c_str(), found[i].path.c_str());
      return 1;
    }
  }

  PACK_WRITER writer;
  if (!writer.set_format(version, static_cast<uint32_t>(alignment))) {
    std::fprintf(err, "make_pack: %s\n", writer.error().c_str());
    return EXIT_USAGE;
  }
  writer.set_key(static_cast<uint16_t>(key));
  for (const FOUND_FILE& file : found) {
    if (!writer.add_file(file.stored.c_str(), file.path.c_str())) {
      std::fprintf(err, "make_pack: %s\n", writer.error().c_str());
      return 1;
    }
  }
  if (!writer.write(output.c_str())) {
    std::fprintf(err, "make_pack: %s\n", writer.error().c_str());
    return 1;
  }
  std::fprintf(out, "make_pack: %zu files into %s\n", found.size(), output.c_str());
  return 0;
}
