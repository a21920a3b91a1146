// Program entry. Until the application shell is built this starts the engine
// library with the command line, mounts the sample game's packs from
// data/packs, opens the greeting text by its data name (from a pack when one
// holds it, else from disk) and shuts the library down again.
#include <cstdio>
#include <string>

#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/pack_file.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/hf_include/dynamic_array.h"

namespace {

// The command line as one text, as the option parser reads it; arguments that
// hold blanks are quoted.
std::string command_line_text(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    const std::string argument = argv[i];
    const size_t equals = argument.find_first_of(":=");
    if (argument.find(' ') != std::string::npos && equals != std::string::npos) {
      line += argument.substr(0, equals + 1) + '"' + argument.substr(equals + 1) + '"';
    } else {
      line += argument;
    }
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string line = command_line_text(argc, argv);
  if (!line.empty() && command_line_parse(line.c_str()) == 0) {
    std::fprintf(stderr, "valdrec: the command line is too long\n");
    return 1;
  }
  if (!core_library_init(nullptr, nullptr, nullptr)) return 1;
  log_select_channel(0);
  log_write("Valdrec: engine library started (the game shell is not built yet)\n");

  DYNAMIC_ARRAY<PACK_FILE*> packs;
  for (DIRECTORY_ITERATOR walk(UNISTRING(u"data/packs")); walk.is_valid(); walk.next()) {
    const FILE_INFO info = walk.get_info();
    const UNISTRING name = info.name;
    const int length = name.length();
    if ((info.attributes & FILE_INFO_FOLDER) || length < 5) continue;
    UNISTRING extension = name.substring(static_cast<uint16_t>(length - 4), 4);
    extension.to_lower();
    if (!extension.equals(UNISTRING(".pak"))) continue;
    UNISTRING path(u"data/packs/");
    path.append(name);
    PACK_FILE* pack = pack_mount(path.chars(), 0);
    log_write("Pack %s: %s\n", std::string(name.chars(), name.chars() + length).c_str(),
              pack ? "mounted" : "refused");
    if (pack) packs.append(pack);
  }

  int result = 0;
  {
    INPUT_FILE greeting;
    if (greeting.open(u"data\\text\\valdrec.txt", true)) {
      std::string text(greeting.size(), '\0');
      greeting.read(text.data(), static_cast<uint32_t>(text.size()));
      log_write("%s", text.c_str());
      greeting.close();
    } else {
      log_write("Valdrec: data\\text\\valdrec.txt not found: run the program from the game folder\n");
      result = 1;
    }
  }

  for (PACK_FILE* pack : packs) pack_unmount(pack);
  core_library_shutdown();
  return result;
}
