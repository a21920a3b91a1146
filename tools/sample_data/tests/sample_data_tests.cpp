#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/pack/make_pack_command.h"

namespace {

std::vector<char> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The committed sample pack must be exactly what its sources and the writer make.
TEST(SampleData, PackMatchesItsSources) {
  const std::string source = VALDREC_SOURCE_DIR;
  char folder[] = "/tmp/valdrec_sample_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string out = std::string(folder) + "/patch_0.pak";
  const std::string root = source + "/tools/sample_data/pack_sample";
  const std::string data = root + "/data";
  const char* argv[] = {"make_pack", "-v1", "-align", "16", "-root", root.c_str(), out.c_str(), data.c_str()};
  FILE* sink = std::fopen("/dev/null", "w");
  ASSERT_EQ(make_pack_run(8, argv, sink, sink), 0);
  std::fclose(sink);
  const std::vector<char> made = read_all(out);
  const std::vector<char> committed = read_all(source + "/data/packs/patch_0.pak");
  EXPECT_FALSE(made.empty());
  EXPECT_EQ(made, committed) << "run tools/sample_data/make_sample_data to regenerate data/packs/patch_0.pak";
  std::remove(out.c_str());
  rmdir(folder);
}
