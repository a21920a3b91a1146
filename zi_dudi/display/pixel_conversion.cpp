#include "zi_dudi/display/pixel_conversion.h"

#include <cstring>
#include <utility>

#include "zi_dudi/display/display_image.h"

namespace {

// round(v x to_max / from_max) in integers; none of the entries falls on a
// half, so the rounding direction of halves never matters.
template <size_t N>
constexpr std::array<uint8_t, N> rounded_table(uint32_t from_max, uint32_t to_max) {
  std::array<uint8_t, N> table{};
  for (uint32_t v = 0; v < N; ++v) table[v] = static_cast<uint8_t>((2 * v * to_max + from_max) / (2 * from_max));
  return table;
}

template <int S, int D>
void convert_span(const uint8_t* source, ptrdiff_t source_step, uint8_t* destination, ptrdiff_t destination_step,
                  uint32_t count) {
  for (uint32_t i = 0; i < count; ++i, source += source_step, destination += destination_step) {
    if constexpr (S == D) {
      std::memcpy(destination, source, BYTES_PER_PIXEL_OF<S>);
    } else {
      pixel_store<D>(destination, pixel_load<S>(source));
    }
  }
}

template <int S, size_t... D>
constexpr std::array<PIXEL_SPAN_CONVERTER, 8> converters_from(std::index_sequence<D...>) {
  return {&convert_span<S, static_cast<int>(D)>...};
}

template <size_t... S>
constexpr std::array<std::array<PIXEL_SPAN_CONVERTER, 8>, 8> all_converters(std::index_sequence<S...>) {
  return {converters_from<static_cast<int>(S)>(std::make_index_sequence<8>())...};
}

constexpr auto CONVERTERS = all_converters(std::make_index_sequence<8>());

template <size_t... F>
constexpr std::array<COLOUR (*)(const uint8_t*), 8> all_loaders(std::index_sequence<F...>) {
  return {&pixel_load<static_cast<int>(F)>...};
}
template <size_t... F>
constexpr std::array<void (*)(uint8_t*, COLOUR), 8> all_storers(std::index_sequence<F...>) {
  return {&pixel_store<static_cast<int>(F)>...};
}
constexpr auto LOADERS = all_loaders(std::make_index_sequence<8>());
constexpr auto STORERS = all_storers(std::make_index_sequence<8>());

// Descriptor values by format; channels alpha, red, green, blue.
struct CHANNEL_LAYOUT {
  const uint8_t* tables[4];
  uint32_t offsets[4];
  uint32_t masks[4];
  uint32_t shifts[4];
  const uint8_t* reductions[4];
};

const CHANNEL_LAYOUT& channel_layout(PIXEL_FORMAT format) {
  const uint8_t* e1 = expand_1.data();
  const uint8_t* e4 = expand_4.data();
  const uint8_t* e5 = expand_5.data();
  const uint8_t* e6 = expand_6.data();
  const uint8_t* r1 = reduce_1.data();
  const uint8_t* r4 = reduce_4.data();
  const uint8_t* r5 = reduce_5.data();
  const uint8_t* r6 = reduce_6.data();
  static const CHANNEL_LAYOUT LAYOUTS[9] = {
      // 555
      {{nullptr, e5, e5, e5}, {0, 0, 0, 0}, {0, 0x7C00, 0x03E0, 0x001F}, {0, 10, 5, 0}, {nullptr, r5, r5, r5}},
      // 565
      {{nullptr, e5, e6, e5}, {0, 0, 0, 0}, {0, 0xF800, 0x07E0, 0x001F}, {0, 11, 5, 0}, {nullptr, r5, r6, r5}},
      // 1555
      {{e1, e5, e5, e5}, {0, 0, 0, 0}, {0x8000, 0x7C00, 0x03E0, 0x001F}, {15, 10, 5, 0}, {r1, r5, r5, r5}},
      // 4444
      {{e4, e4, e4, e4}, {0, 0, 0, 0}, {0xF000, 0x0F00, 0x00F0, 0x000F}, {12, 8, 4, 0}, {r4, r4, r4, r4}},
      // 888: red is the high byte of the word at offset 1
      {{}, {0, 1, 0, 0}, {0, 0xFF00, 0xFF00, 0x00FF}, {0, 8, 8, 0}, {}},
      // 8888: alpha and red in the word at offset 2
      {{}, {2, 2, 0, 0}, {0xFF00, 0x00FF, 0xFF00, 0x00FF}, {8, 0, 8, 0}, {}},
      // X888
      {{}, {2, 2, 0, 0}, {0, 0x00FF, 0xFF00, 0x00FF}, {0, 0, 8, 0}, {}},
      // GREY: the three colour channels read the one byte
      {{}, {0, 0, 0, 0}, {0, 0x00FF, 0x00FF, 0x00FF}, {0, 0, 0, 0}, {}},
      // any other
      {},
  };
  return LAYOUTS[pixel_format_is_uncompressed(format) ? format : 8];
}

// The word of a channel, reading only the bytes its mask covers.
uint32_t load_masked(const uint8_t* p, uint32_t mask) {
  uint32_t word = 0;
  if (mask & 0x00FF) word |= p[0];
  if (mask & 0xFF00) word |= uint32_t{p[1]} << 8;
  return word;
}

}  // namespace

constinit const std::array<uint8_t, 2> expand_1 = {0, 255};
constinit const std::array<uint8_t, 16> expand_4 = rounded_table<16>(15, 255);
constinit const std::array<uint8_t, 32> expand_5 = [] {
  auto table = rounded_table<32>(31, 255);
  table[11] = 91;
  return table;
}();
constinit const std::array<uint8_t, 64> expand_6 = rounded_table<64>(63, 255);
constinit const std::array<uint8_t, 256> reduce_1 = [] {
  std::array<uint8_t, 256> table{};
  for (uint32_t v = 127; v < 256; ++v) table[v] = 1;
  return table;
}();
constinit const std::array<uint8_t, 256> reduce_4 = rounded_table<256>(255, 15);
constinit const std::array<uint8_t, 256> reduce_5 = [] {
  auto table = rounded_table<256>(255, 31);
  table[37] = 5;
  return table;
}();
constinit const std::array<uint8_t, 256> reduce_6 = rounded_table<256>(255, 63);

PIXEL_SPAN_CONVERTER span_converter(PIXEL_FORMAT source, PIXEL_FORMAT destination) {
  if (!pixel_format_is_uncompressed(source) || !pixel_format_is_uncompressed(destination)) return nullptr;
  return CONVERTERS[source][destination];
}

COLOUR pixel_load_any(PIXEL_FORMAT format, const uint8_t* p) {
  return pixel_format_is_uncompressed(format) ? LOADERS[format](p) : COLOUR{};
}

void pixel_store_any(PIXEL_FORMAT format, uint8_t* p, COLOUR c) {
  if (pixel_format_is_uncompressed(format)) STORERS[format](p, c);
}

uint8_t PIXEL_READER::read(PIXEL_CHANNEL k, uint32_t x, uint32_t y) const {
  if (masks[k] == 0) return 0;
  uint32_t v = (load_masked(channel_address(k, x, y), masks[k]) & masks[k]) >> shifts[k];
  return tables[k] ? tables[k][v] : static_cast<uint8_t>(v);
}

void PIXEL_WRITER::write(PIXEL_CHANNEL k, uint32_t x, uint32_t y, uint8_t value) const {
  uint32_t mask = masks[k];
  if (mask == 0) return;
  uint32_t v = reductions[k] ? reductions[k][value] : value;
  uint8_t* p = channel_address(k, x, y);
  uint32_t word = (load_masked(p, mask) & ~mask) | ((v << shifts[k]) & mask);
  if (mask & 0x00FF) p[0] = static_cast<uint8_t>(word);
  if (mask & 0xFF00) p[1] = static_cast<uint8_t>(word >> 8);
}

PIXEL_READER IMAGE_VIEW::get_reader() const {
  PIXEL_READER reader{};
  if (!valid()) return reader;
  const CHANNEL_LAYOUT& layout = channel_layout(format);
  for (int k = 0; k < 4; ++k) {
    reader.tables[k] = layout.tables[k];
    reader.offsets[k] = layout.offsets[k];
    reader.masks[k] = layout.masks[k];
    reader.shifts[k] = layout.shifts[k];
  }
  reader.bits = rect->bits;
  reader.pitch = rect->pitch;
  reader.bytes_per_pixel = static_cast<uint32_t>(pixel_format_bytes_per_pixel(format));
  return reader;
}

PIXEL_WRITER IMAGE_VIEW::get_writer() const {
  PIXEL_WRITER writer{};
  static_cast<PIXEL_READER&>(writer) = get_reader();
  writer.target = writer.bits;
  if (!valid()) return writer;
  const CHANNEL_LAYOUT& layout = channel_layout(format);
  for (int k = 0; k < 4; ++k) writer.reductions[k] = layout.reductions[k];
  return writer;
}

bool IMAGE_VIEW::convert_from(IMAGE_VIEW source) const {
  if (!valid() || !source.valid()) return false;
  PIXEL_SPAN_CONVERTER convert = span_converter(source.format, format);
  uint32_t columns = std::min(width(), source.width());
  uint32_t rows = std::min(height(), source.height());
  ptrdiff_t source_step = pixel_format_bytes_per_pixel(source.format);
  ptrdiff_t destination_step = pixel_format_bytes_per_pixel(format);
  for (uint32_t y = 0; y < rows; ++y) {
    convert(source.pixel(0, y), source_step, pixel(0, y), destination_step, columns);
  }
  return true;
}
