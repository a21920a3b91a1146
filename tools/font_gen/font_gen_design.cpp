// The glyph design: every glyph drawn on the 5-wide grid, rows from the cap
// top (row 0) down; rows 0-6 stand on the baseline, 7-8 are descenders.
// '#' is ink. Blank rows above and below are trimmed when the glyph is made.
#include <algorithm>
#include <cstring>

#include "tools/font_gen/font_gen.h"

namespace {

struct DRAWN {
  uint16_t character;
  const char* rows;  // rows separated by '|'
};

constexpr DRAWN DRAWN_GLYPHS[] = {
    {'!', "#|#|#|#|#|.|#"},
    {'"', "#.#|#.#"},
    {'#', ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#."},
    {'$', "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {'%', "##...|##..#|...#.|..#..|.#...|#..##|...##"},
    {'&', ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#"},
    {'\'', "#|#"},
    {'(', "..#|.#.|#..|#..|#..|.#.|..#"},
    {')', "#..|.#.|..#|..#|..#|.#.|#.."},
    {'*', ".....|..#..|#.#.#|.###.|#.#.#|..#.."},
    {'+', ".....|..#..|..#..|#####|..#..|..#.."},
    {',', "..|..|..|..|..|.#|.#|#."},
    {'-', "....|....|....|####"},
    {'.', ".|.|.|.|.|.|#"},
    {'/', "....#|...#.|...#.|..#..|.#...|.#...|#...."},
    {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
    {'1', ".#.|##.|.#.|.#.|.#.|.#.|###"},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {':', ".|.|#|.|.|#"},
    {';', "..|..|.#|..|..|.#|.#|#."},
    {'<', "...#|..#.|.#..|#...|.#..|..#.|...#"},
    {'=', ".....|.....|#####|.....|#####"},
    {'>', "#...|.#..|..#.|...#|..#.|.#..|#..."},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'@', ".###.|#...#|#.###|#.#.#|#.###|#....|.###."},
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "###..|#..#.|#...#|#...#|#...#|#..#.|###.."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', "###|.#.|.#.|.#.|.#.|.#.|###"},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".####|#....|#....|.###.|....#|....#|####."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'[', "###|#..|#..|#..|#..|#..|###"},
    {'\\', "#....|.#...|.#...|..#..|...#.|...#.|....#"},
    {']', "###|..#|..#|..#|..#|..#|###"},
    {'^', "..#..|.#.#.|#...#"},
    {'_', ".....|.....|.....|.....|.....|.....|.....|#####"},
    {'`', "#.|.#"},
    {'a', ".....|.....|.###.|....#|.####|#...#|.####"},
    {'b', "#....|#....|#.##.|##..#|#...#|#...#|####."},
    {'c', "....|....|.###|#...|#...|#...|.###"},
    {'d', "....#|....#|.##.#|#..##|#...#|#...#|.####"},
    {'e', ".....|.....|.###.|#...#|#####|#....|.###."},
    {'f', "..##|.#..|####|.#..|.#..|.#..|.#.."},
    {'g', ".....|.....|.####|#...#|#...#|.####|....#|....#|.###."},
    {'h', "#....|#....|#.##.|##..#|#...#|#...#|#...#"},
    {'i', "#|.|#|#|#|#|#"},
    {'j', "..#|...|..#|..#|..#|..#|..#|#.#|.#."},
    {'k', "#...|#...|#..#|#.#.|##..|#.#.|#..#"},
    {'l', "#.|#.|#.|#.|#.|#.|.#"},
    {'m', ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#.#.#"},
    {'n', ".....|.....|#.##.|##..#|#...#|#...#|#...#"},
    {'o', ".....|.....|.###.|#...#|#...#|#...#|.###."},
    {'p', ".....|.....|####.|#...#|#...#|####.|#....|#....|#...."},
    {'q', ".....|.....|.####|#...#|#...#|.####|....#|....#|....#"},
    {'r', "....|....|#.##|##..|#...|#...|#..."},
    {'s', "....|....|.###|#...|.##.|...#|###."},
    {'t', ".#..|.#..|####|.#..|.#..|.#..|..##"},
    {'u', ".....|.....|#...#|#...#|#...#|#..##|.##.#"},
    {'v', ".....|.....|#...#|#...#|#...#|.#.#.|..#.."},
    {'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {'y', ".....|.....|#...#|#...#|#...#|.####|....#|....#|.###."},
    {'z', ".....|.....|#####|...#.|..#..|.#...|#####"},
    {'{', "..#|.#.|.#.|#..|.#.|.#.|..#"},
    {'|', "#|#|#|#|#|#|#|#"},
    {'}', "#..|.#.|.#.|..#|.#.|.#.|#.."},
    {'~', ".....|.....|.#...|#.#.#|...#."},
    {0xA1, ".|.|#|.|#|#|#|#|#"},
    {0xA2, "..#..|.####|#.#..|#.#..|#.#..|.####|..#.."},
    {0xA3, "..##.|.#..#|.#...|###..|.#...|.#..#|#.##."},
    {0xA4, ".....|#...#|.###.|.#.#.|.###.|#...#"},
    {0xA5, "#...#|.#.#.|..#..|#####|..#..|#####|..#.."},
    {0xA6, "#|#|#|.|#|#|#"},
    {0xA7, ".###|#...|.##.|#..#|.##.|...#|###."},
    {0xA8, "#.#"},
    {0xA9, ".###.|#...#|#.###|#.#..|#.###|#...#|.###."},
    {0xAA, ".##|#.#|.##|...|###"},
    {0xAB, ".....|.....|..#.#|.#.#.|#.#..|.#.#.|..#.#"},
    {0xAC, ".....|.....|.....|#####|....#|....#"},
    {0xAD, "...|...|...|###"},
    {0xAE, ".###.|#...#|##.##|#.#.#|##..#|#.#.#|.###."},
    {0xAF, "#####"},
    {0xB0, ".#.|#.#|.#."},
    {0xB1, "..#..|..#..|#####|..#..|..#..|.....|#####"},
    {0xB2, "##.|..#|.#.|###"},
    {0xB3, "##.|.##|..#|##."},
    {0xB4, ".#|#."},
    {0xB5, ".....|.....|#...#|#...#|#...#|##..#|#.##.|#....|#...."},
    {0xB6, ".####|###.#|.##.#|..#.#|..#.#|..#.#|..#.#"},
    {0xB7, ".|.|.|#"},
    {0xB8, "..|..|..|..|..|..|..|.#|#."},
    {0xB9, ".#|##|.#|.#"},
    {0xBA, ".#.|#.#|.#.|...|###"},
    {0xBB, ".....|.....|#.#..|.#.#.|..#.#|.#.#.|#.#.."},
    {0xBC, "#....|#...#|#..#.|..#..|.#.#.|#.##.|...#."},
    {0xBD, "#....|#...#|#..#.|..#..|.#.##|#...#|...##"},
    {0xBE, "##...|.#..#|##.#.|..#..|.#.#.|#.##.|...#."},
    {0xBF, ".....|.....|..#..|.....|..#..|.#...|#....|#...#|.###."},
    {0xC6, ".####|#.#..|#.#..|#####|#.#..|#.#..|#.###"},
    {0xD0, "###..|#..#.|#...#|###.#|#...#|#..#.|###.."},
    {0xD7, ".....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {0xD8, ".####|#..##|#.#.#|#.#.#|#.#.#|##..#|####."},
    {0xDE, "#....|####.|#...#|#...#|####.|#....|#...."},
    {0xDF, ".##..|#..#.|#..#.|#.##.|#...#|#...#|#.##."},
    {0xE6, ".....|.....|##.#.|..#.#|.####|#.#..|.#.##"},
    {0xF0, ".#.#.|..#..|.#.#.|....#|.####|#...#|.###."},
    {0xF7, ".....|..#..|.....|#####|.....|..#.."},
    {0xF8, ".....|.....|.####|#..##|#.#.#|##..#|####."},
    {0xFE, "#....|#....|####.|#...#|#...#|####.|#....|#...."},
};

// Marks set above a base letter (or below it: the cedilla).
enum MARK { GRAVE, ACUTE, CIRCUMFLEX, TILDE, DIAERESIS, RING, CEDILLA };
constexpr const char* MARK_ROWS[] = {"#..|.#.", "..#|.#.", ".#.|#.#", ".##.#|#.##.", "#.#|...", ".#.|#.#", ".#|#."};

struct COMPOSED {
  uint16_t character;
  char base;
  MARK mark;
};

// 'i' + mark uses the dotless stem.
constexpr COMPOSED COMPOSED_GLYPHS[] = {
    {0xC0, 'A', GRAVE},  {0xC1, 'A', ACUTE},  {0xC2, 'A', CIRCUMFLEX}, {0xC3, 'A', TILDE},  {0xC4, 'A', DIAERESIS},
    {0xC5, 'A', RING},   {0xC7, 'C', CEDILLA}, {0xC8, 'E', GRAVE},     {0xC9, 'E', ACUTE},  {0xCA, 'E', CIRCUMFLEX},
    {0xCB, 'E', DIAERESIS}, {0xCC, 'I', GRAVE}, {0xCD, 'I', ACUTE},    {0xCE, 'I', CIRCUMFLEX}, {0xCF, 'I', DIAERESIS},
    {0xD1, 'N', TILDE},  {0xD2, 'O', GRAVE},  {0xD3, 'O', ACUTE},      {0xD4, 'O', CIRCUMFLEX}, {0xD5, 'O', TILDE},
    {0xD6, 'O', DIAERESIS}, {0xD9, 'U', GRAVE}, {0xDA, 'U', ACUTE},    {0xDB, 'U', CIRCUMFLEX}, {0xDC, 'U', DIAERESIS},
    {0xDD, 'Y', ACUTE},  {0xE0, 'a', GRAVE},  {0xE1, 'a', ACUTE},      {0xE2, 'a', CIRCUMFLEX}, {0xE3, 'a', TILDE},
    {0xE4, 'a', DIAERESIS}, {0xE5, 'a', RING}, {0xE7, 'c', CEDILLA},   {0xE8, 'e', GRAVE},  {0xE9, 'e', ACUTE},
    {0xEA, 'e', CIRCUMFLEX}, {0xEB, 'e', DIAERESIS}, {0xEC, 'i', GRAVE}, {0xED, 'i', ACUTE}, {0xEE, 'i', CIRCUMFLEX},
    {0xEF, 'i', DIAERESIS}, {0xF1, 'n', TILDE}, {0xF2, 'o', GRAVE},    {0xF3, 'o', ACUTE},  {0xF4, 'o', CIRCUMFLEX},
    {0xF5, 'o', TILDE},  {0xF6, 'o', DIAERESIS}, {0xF9, 'u', GRAVE},   {0xFA, 'u', ACUTE},  {0xFB, 'u', CIRCUMFLEX},
    {0xFC, 'u', DIAERESIS}, {0xFD, 'y', ACUTE}, {0xFF, 'y', DIAERESIS},
};

// A drawing on the grid: ink[row][column] for rows from `first_row`.
struct GRID {
  int32_t first_row = 0;
  int32_t width = 0;
  std::vector<std::string> rows;
};

GRID parse(const char* text, int32_t first_row) {
  GRID grid;
  grid.first_row = first_row;
  std::string row;
  for (const char* p = text;; ++p) {
    if (*p == '|' || *p == 0) {
      grid.width = std::max(grid.width, static_cast<int32_t>(row.size()));
      grid.rows.push_back(row);
      row.clear();
      if (*p == 0) break;
    } else {
      row += *p;
    }
  }
  for (std::string& r : grid.rows) r.resize(static_cast<size_t>(grid.width), '.');
  return grid;
}

bool row_inked(const std::string& row) { return row.find('#') != std::string::npos; }

// Trims blank rows; top = rows above the baseline (row 7 is the first below).
FONT_GEN_GLYPH make_glyph(uint16_t character, const GRID& grid) {
  FONT_GEN_GLYPH glyph;
  glyph.character = character;
  glyph.width = grid.width;
  size_t first = 0, last = grid.rows.size();
  while (first < last && !row_inked(grid.rows[first])) ++first;
  while (last > first && !row_inked(grid.rows[last - 1])) --last;
  glyph.top = 7 - (grid.first_row + static_cast<int32_t>(first));
  for (size_t r = first; r < last; ++r) {
    std::vector<uint8_t> coverage;
    for (char c : grid.rows[r]) coverage.push_back(c == '#' ? 255 : 0);
    glyph.rows.push_back(coverage);
  }
  return glyph;
}

const char* drawn_rows(char character) {
  for (const DRAWN& d : DRAWN_GLYPHS) {
    if (d.character == static_cast<uint16_t>(character)) return d.rows;
  }
  return "";
}

// The base letter with its mark centred above its first inked row, or the
// cedilla below the baseline.
GRID compose(const COMPOSED& c) {
  GRID base = parse(c.base == 'i' ? ".|.|#|#|#|#|#" : drawn_rows(c.base), 0);
  const GRID mark = parse(MARK_ROWS[c.mark], 0);
  const int32_t width = std::max(base.width, mark.width);
  GRID out;
  out.width = width;
  out.first_row = -2;
  out.rows.assign(11, std::string(static_cast<size_t>(width), '.'));
  const int32_t base_shift = (width - base.width) / 2;
  int32_t base_top = 0;
  while (base_top < static_cast<int32_t>(base.rows.size()) && !row_inked(base.rows[base_top])) ++base_top;
  for (size_t r = 0; r < base.rows.size(); ++r) {
    for (int32_t x = 0; x < base.width; ++x) out.rows[r + 2][static_cast<size_t>(x + base_shift)] = base.rows[r][x];
  }
  const int32_t mark_shift = (width - mark.width) / 2;
  const int32_t mark_row = c.mark == CEDILLA ? 7 : base_top - 2;  // grid rows
  for (size_t r = 0; r < mark.rows.size(); ++r) {
    for (int32_t x = 0; x < mark.width; ++x) {
      if (mark.rows[r][x] == '#') out.rows[static_cast<size_t>(mark_row + 2) + r][static_cast<size_t>(x + mark_shift)] = '#';
    }
  }
  return out;
}

}  // namespace

std::vector<FONT_GEN_GLYPH> font_gen_glyphs() {
  std::vector<FONT_GEN_GLYPH> glyphs;
  for (const DRAWN& d : DRAWN_GLYPHS) glyphs.push_back(make_glyph(d.character, parse(d.rows, 0)));
  for (const COMPOSED& c : COMPOSED_GLYPHS) glyphs.push_back(make_glyph(c.character, compose(c)));
  std::sort(glyphs.begin(), glyphs.end(),
            [](const FONT_GEN_GLYPH& a, const FONT_GEN_GLYPH& b) { return a.character < b.character; });
  return glyphs;
}
