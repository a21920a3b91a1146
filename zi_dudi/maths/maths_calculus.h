// Shaped random values: one uniform draw turned into a bell-shaped one.
//
// The shaping table holds exp(-x^2 / 2) for x = 0, 3/sqrt(n), 6/sqrt(n), ...,
// each value repeated about 2.21 * sqrt(n) * value times (at least once), until
// n entries are filled. A uniformly chosen entry v is therefore most often
// near 1, and mid +- half * (1 - v) falls most often near the middle of a
// range. With the shell's 1,000 entries every value lies in (0, 1]; for
// counts in the millions the last entries underflow to 0, which only puts
// those draws at the ends of the range.
//
// Module state (built once by the shell at start-up, freed at shut-down; read
// only in between, so any thread may draw with its own generator):
//   shaping_table        - shaping_table_count floats, non-increasing from 1.0; null when not built
//   shaping_table_count  - entries, 0 when not built
//   shaping_table_size   - bytes of the table, 0 when not built
#pragma once

#include <cstdint>

struct RANDOM_GENERATOR;

extern float* shaping_table;
extern int32_t shaping_table_count;
extern int32_t shaping_table_size;

// Frees the old table and builds one of count entries (the shell passes
// 1,000). A count of 0 or less, or no memory, leaves no table (false when
// memory ran out).
bool shaping_table_build(int32_t count);
// Frees the table; count and size become 0.
void shaping_table_free();

// Between a and b (either order), bell-shaped around their midpoint. Draws
// twice from generator: the side first (next < 0x4000 is the lower half),
// then the table entry (next_up_to(count - 1)). The integer form rounds to
// the nearest integer, halves to even. With no table both draws still happen
// and the midpoint is returned.
int32_t random_in_range_shaped(int32_t a, int32_t b, RANDOM_GENERATOR& generator);
float random_float_in_range_shaped(float a, float b, RANDOM_GENERATOR& generator);
// x * (1 - v) rounded to nearest (halves to even) for one table entry v:
// between 0 and x, most often near 0. Draws once (the entry). With no table
// v reads as 1, the most frequent value, so the result is 0 (as the range
// draws give their midpoint).
int32_t random_reduce_shaped(int32_t x, RANDOM_GENERATOR& generator);
