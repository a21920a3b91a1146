// Which pixel formats textures can be made in, and what to try instead.
//
// The support table holds one flag per PIXEL_FORMAT: whether textures of the
// format can be made in the current display mode. The device fills it at
// every open from the mode's texture-format bits (bit n = PIXEL_FORMAT n);
// the compressed formats are never flagged. The surface table has every
// entry set: image surfaces of any format can be made.
//
// texture_format_fallback_table: for each PIXEL_FORMAT (and 13, none) the
// formats to try in order of preference, ended by 13. Callers walk the row of
// the format they have and take the first supported entry:
//   555   555, 1555, 565, 4444, 888, X888, 8888, GREY
//   565   565, 555, 1555, 4444, 888, 8888, X888, GREY
//   1555  1555, 4444, 8888, 565, 555, 888, X888, GREY
//   4444  4444, 8888, 1555, 565, 555, 888, X888, GREY
//   888   888, X888, 8888, 565, 555, 1555, 4444, GREY
//   8888  8888, 4444, 1555, 888, X888, 565, 555, GREY
//   X888  X888, 888, 8888, 565, 555, 1555, 4444, GREY
//   GREY  GREY, 555, 888, X888, 4444, 8888, 1555, 565
//   DXT1-DXT5  only themselves
//   13    555, 1555, 565, 4444
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/pixel_format.h"

// Rows of nine entries: up to eight formats, then 13 (every row ends in 13).
extern const PIXEL_FORMAT texture_format_fallback_table[PIXEL_FORMAT_COUNT + 1][9];

// The row of a format; the row of 13 for values outside 0-13.
const PIXEL_FORMAT* texture_format_fallback(PIXEL_FORMAT format);

// The support queries and their setter are the device's
// (display_device.h): the device fills the table at every open.

// The first format of the fallback row that textures can be made in; 13
// when none.
PIXEL_FORMAT texture_format_choose(PIXEL_FORMAT format);
