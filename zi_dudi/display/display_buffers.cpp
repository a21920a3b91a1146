#include "zi_dudi/display/display_buffers.h"

#include "platform/gfx/gfx_device.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_state.h"

namespace {

constexpr uint32_t FORMAT_VERTEX_DATA = 100;
constexpr uint32_t FORMAT_INDEX16 = 101;
constexpr uint32_t RTYPE_VERTEX_BUFFER = 6;
constexpr uint32_t RTYPE_INDEX_BUFFER = 7;
constexpr uint32_t USAGE_SOFTWARE_PROCESSING = 0x10;
constexpr uint32_t USAGE_POINTS = 0x40;
constexpr uint32_t FVF_LAST_BETA_UBYTE4 = 0x1000;
constexpr uint32_t STREAM_COUNT = 16;

struct PRIMITIVE_KIND_INFO {
  uint32_t device_type;
  uint32_t per_step;
  uint32_t extra;
};
constexpr PRIMITIVE_KIND_INFO KINDS[PRIMITIVE_KIND_COUNT] = {
    {GFX_PT_POINTLIST, 1, 0},     {GFX_PT_LINELIST, 2, 0},     {GFX_PT_LINESTRIP, 1, 1},
    {GFX_PT_TRIANGLELIST, 3, 0},  {GFX_PT_TRIANGLESTRIP, 1, 2}, {GFX_PT_TRIANGLEFAN, 1, 2},
};

struct DRAW_CACHE {
  GFX_BUFFER* streams[STREAM_COUNT] = {};
  GFX_BUFFER* indices = nullptr;
  uint32_t index_base = 0;
};
DRAW_CACHE cache;

VERTEX_LOCK lock_view_of(const VERTEX_FORMAT& format) {
  VERTEX_LOCK view;
  view.stride = format.stride;
  view.weights_offset = format.weights_offset;
  view.normal_offset = format.normal_offset;
  view.colour_offset = format.colour_offset;
  view.texture_offset = format.texture_offset;
  view.matrix_indices_offset = format.matrix_indices_offset;
  return view;
}

// Steps 5 and 6 of a creation: the record from the device's description,
// then the handle, logged.
VERTEX_BUFFER* finish_vertex_buffer(GFX_BUFFER* buffer, const VERTEX_FORMAT& format, uint32_t usage,
                                    uint32_t primitive_kind) {
  VERTEX_BUFFER_DATA data{};
  data.description = {FORMAT_VERTEX_DATA, RTYPE_VERTEX_BUFFER, usage, buffer->pool(), buffer->size(),
                      (format.code.byte[1] & 0x10) != 0 ? 0u : format.fvf};
  data.stride = format.stride;
  data.vertex_count = buffer->size() / format.stride;
  data.primitive_kind = primitive_kind;
  data.extra_vertices = KINDS[primitive_kind].extra;
  data.vertices_per_step = KINDS[primitive_kind].per_step;
  data.primitive_count = display_primitive_count(primitive_kind, data.vertex_count);
  data.system_memory = buffer->pool() == GFX_POOL_SYSTEMMEM ? 1 : 0;
  data.code = format.code;
  data.buffer = buffer;
  data.lock = lock_view_of(format);
  data.lock_kind = 0;
  VERTEX_BUFFER* handle = HF_NEW(VERTEX_BUFFER, data, 0u, true);
  if (handle == nullptr) {
    buffer->release();
    return nullptr;
  }
  display_log_vertex_buffer_created(handle);
  return handle;
}

uint32_t append_flags(bool dynamic) { return GFX_LOCK_NOSYSLOCK | (dynamic ? GFX_LOCK_NOOVERWRITE : 0u); }
uint32_t discard_flags(bool dynamic) { return GFX_LOCK_NOSYSLOCK | (dynamic ? GFX_LOCK_DISCARD : 0u); }

// A range [first, first + count) inside a buffer of size entries.
bool range_inside(uint64_t first, uint64_t count, uint64_t size) { return first + count <= size; }

}  // namespace

VERTEX_FORMAT VERTEX_FORMAT::from_code(VERTEX_FORMAT_CODE code) {
  const uint32_t n = code.byte[1] & 0x0Fu;
  const uint32_t colours = (code.byte[0] >> 2) & 3u;
  const uint32_t textures = code.byte[0] >> 4;
  VERTEX_FORMAT format{};
  format.code = code;
  // 1.
  format.fvf = n <= 2 ? GFX_FVF_XYZ : 0u;
  format.stride = 12;
  // 2.
  if ((code.byte[1] & 0x20) != 0 && n > 1) {
    format.fvf |= 2 * (n - 1) + 4;  // XYZB1 6 ... XYZB5 14
    format.weights_offset = 12;
    format.stride = 8 + 4 * n;
  }
  // 3.
  if ((code.byte[2] & 1) != 0) {
    format.matrix_indices_offset = format.weights_offset - 8 + 4 * n;
    format.fvf |= FVF_LAST_BETA_UBYTE4;
  }
  // 4.
  if ((code.byte[0] & 3) != 0) {
    format.normal_offset = format.stride;
    format.fvf |= GFX_FVF_NORMAL;
    format.stride += 12;
  }
  // 5.
  if (colours > 0) {
    format.colour_offset = format.stride;
    format.fvf |= colours == 2 ? GFX_FVF_DIFFUSE | GFX_FVF_SPECULAR : GFX_FVF_DIFFUSE;
    format.stride += 4 * colours;
  }
  // 6.
  if (textures > 0) {
    format.texture_offset = format.stride;
    format.fvf |= textures << GFX_FVF_TEXCOUNT_SHIFT;
    format.stride += 8 * textures;
  }
  return format;
}

bool VERTEX_FORMAT::is_valid_code(VERTEX_FORMAT_CODE code) {
  const uint32_t n = code.byte[1] & 0x0Fu;
  const bool weights = (code.byte[1] & 0x20) != 0 && n > 1;
  // Matrix indices live in the last weight: without weights their offset
  // would lie before the vertex.
  return n <= 6 && ((code.byte[0] >> 2) & 3u) != 3 && ((code.byte[2] & 1) == 0 || weights);
}

uint32_t display_primitive_count(uint32_t primitive_kind, uint32_t n) {
  if (primitive_kind >= PRIMITIVE_KIND_COUNT || n < KINDS[primitive_kind].extra) return 0;
  return (n - KINDS[primitive_kind].extra) / KINDS[primitive_kind].per_step;
}

void display_forget_buffer_bindings() { cache = DRAW_CACHE{}; }

VERTEX_BUFFER::VERTEX_BUFFER(const VERTEX_BUFFER_DATA& data, uint32_t base_vertex, bool owns)
    : data_(HF_NEW(VERTEX_BUFFER_DATA, data)), base_vertex_(base_vertex), owns_(owns ? 1 : 0) {}

VERTEX_BUFFER::~VERTEX_BUFFER() { HF_DELETE(data_); }

bool VERTEX_BUFFER::dynamic() const { return (data_->description.usage & GFX_USAGE_DYNAMIC) != 0; }

VERTEX_LOCK& VERTEX_BUFFER::lock_bytes(uint32_t first, uint32_t count, uint32_t flags, uint32_t kind) {
  const uint64_t start = uint64_t{base_vertex_} + first;
  if (!range_inside(start, count, data_->vertex_count)) return data_->lock;
  uint8_t* bytes = nullptr;
  if (gfx_failed(data_->buffer->lock(static_cast<uint32_t>(start * data_->stride), count * data_->stride, &bytes,
                                     flags))) {
    return data_->lock;
  }
  data_->lock.vertices = bytes;
  data_->lock_kind = kind;
  return data_->lock;
}

// "All" runs from the base vertex to the end of the buffer.
VERTEX_LOCK& VERTEX_BUFFER::lock_range_write(uint32_t first, uint32_t count) {
  return lock_bytes(first, count, GFX_LOCK_NOSYSLOCK, 1);
}
VERTEX_LOCK& VERTEX_BUFFER::lock_write() { return lock_range_write(0, data_->vertex_count - base_vertex_); }
VERTEX_LOCK& VERTEX_BUFFER::lock_range(uint32_t first, uint32_t count) {
  return lock_bytes(first, count, append_flags(dynamic()), 2);
}
VERTEX_LOCK& VERTEX_BUFFER::lock() { return lock_range(0, data_->vertex_count - base_vertex_); }
VERTEX_LOCK& VERTEX_BUFFER::lock_range_plain(uint32_t first, uint32_t count) {
  return lock_bytes(first, count, GFX_LOCK_NOSYSLOCK, 2);
}
VERTEX_LOCK& VERTEX_BUFFER::lock_plain() { return lock_range_plain(0, data_->vertex_count - base_vertex_); }
VERTEX_LOCK& VERTEX_BUFFER::lock_range_discard(uint32_t first, uint32_t count) {
  return lock_bytes(first, count, discard_flags(dynamic()), 3);
}
VERTEX_LOCK& VERTEX_BUFFER::lock_discard() { return lock_range_discard(0, data_->vertex_count - base_vertex_); }

bool VERTEX_BUFFER::unlock() {
  data_->lock_kind = 0;
  data_->lock.vertices = nullptr;
  return !gfx_failed(data_->buffer->unlock());
}

bool VERTEX_BUFFER::bind_stream() {
  if (display_device == nullptr) return false;
  // 1.
  if (cache.streams[0] != data_->buffer) {
    if (gfx_failed(display_device->set_stream_source(0, data_->buffer, data_->stride))) {
      cache.streams[0] = nullptr;
      return false;
    }
    cache.streams[0] = data_->buffer;
  }
  // 2.
  if (data_->description.fvf != 0) display_set_software_vertex_processing(0);
  // 3.
  const uint32_t shader = display_override_vertex_shader != 0 && (data_->code.byte[1] & 0x10) != 0
                              ? display_override_vertex_shader
                              : data_->description.fvf;
  if (shader != display_current_vertex_shader) {
    if (gfx_failed(display_device->set_vertex_shader(shader))) {
      display_current_vertex_shader = 0;
      return false;
    }
    display_current_vertex_shader = shader;
  }
  return true;
}

bool VERTEX_BUFFER::draw() {
  const uint32_t count = data_->vertex_count;
  display_count_draw(count, data_->primitive_count, data_->system_memory != 0 ? data_->stride * count : 0);
  if (!bind_stream()) return false;
  return !gfx_failed(display_device->draw_primitive(KINDS[data_->primitive_kind].device_type, base_vertex_,
                                                    data_->primitive_count));
}

bool VERTEX_BUFFER::draw_range(uint32_t first_vertex, uint32_t vertex_count) {
  if (!range_inside(uint64_t{base_vertex_} + first_vertex, vertex_count, data_->vertex_count) ||
      vertex_count < data_->extra_vertices) {
    return false;
  }
  const uint32_t primitives = display_primitive_count(data_->primitive_kind, vertex_count);
  display_count_draw(vertex_count, primitives, data_->system_memory != 0 ? data_->stride * vertex_count : 0);
  if (!bind_stream()) return false;
  return !gfx_failed(display_device->draw_primitive(KINDS[data_->primitive_kind].device_type,
                                                    base_vertex_ + first_vertex, primitives));
}

namespace {

// The index buffer and base vertex of an indexed draw, through the cache.
bool set_indices(VERTEX_BUFFER& vertices, INDEX_BUFFER* indices, uint32_t base) {
  if (vertices.data().description.fvf != 0) display_set_software_vertex_processing(0);
  GFX_BUFFER* buffer = indices->data().buffer;
  if (buffer == cache.indices && base == cache.index_base) return true;
  if (display_device == nullptr || gfx_failed(display_device->set_indices(buffer, base))) {
    cache.indices = nullptr;
    return false;
  }
  cache.indices = buffer;
  cache.index_base = base;
  return true;
}

}  // namespace

bool VERTEX_BUFFER::draw_indexed_all(INDEX_BUFFER* indices, uint32_t base_vertex_index) {
  if (indices == nullptr) return false;
  const uint32_t index_count = indices->get_count();
  if (base_vertex_ > data_->vertex_count || index_count < data_->extra_vertices) return false;
  const uint32_t primitives = display_primitive_count(data_->primitive_kind, index_count);
  display_count_draw(data_->vertex_count, primitives,
                     data_->system_memory != 0 ? 28 * data_->vertices_per_step * data_->primitive_count
                                               : data_->stride * data_->vertex_count + 2 * index_count);
  if (!set_indices(*this, indices, base_vertex_ + base_vertex_index)) return false;
  if (!bind_stream()) return false;
  return !gfx_failed(display_device->draw_indexed_primitive(KINDS[data_->primitive_kind].device_type, 0,
                                                            data_->vertex_count - base_vertex_, 0, primitives));
}

bool VERTEX_BUFFER::draw_indexed(uint32_t minimum_index, uint32_t vertex_count, INDEX_BUFFER* indices,
                                 uint32_t first_index, uint32_t index_count, uint32_t base_vertex_index) {
  if (indices == nullptr || index_count < data_->extra_vertices ||
      !range_inside(first_index, index_count, indices->get_count()) ||
      !range_inside(uint64_t{base_vertex_} + base_vertex_index + minimum_index, vertex_count, data_->vertex_count)) {
    return false;
  }
  const uint32_t primitives = display_primitive_count(data_->primitive_kind, index_count);
  display_count_draw(vertex_count, primitives, data_->system_memory != 0 ? 28 * index_count : 2 * index_count);
  if (!set_indices(*this, indices, base_vertex_ + base_vertex_index)) return false;
  if (!bind_stream()) return false;
  return !gfx_failed(display_device->draw_indexed_primitive(KINDS[data_->primitive_kind].device_type, minimum_index,
                                                            vertex_count, first_index, primitives));
}

VERTEX_BUFFER* create_vertex_buffer(VERTEX_FORMAT_CODE code, uint32_t vertex_count, bool dynamic,
                                    uint32_t primitive_kind, bool write_only, bool software_processing,
                                    uint32_t pool) {
  if (display_device == nullptr || !VERTEX_FORMAT::is_valid_code(code) || primitive_kind >= PRIMITIVE_KIND_COUNT) {
    return nullptr;
  }
  // 1.
  const VERTEX_FORMAT format = VERTEX_FORMAT::from_code(code);
  const uint64_t bytes = uint64_t{format.stride} * vertex_count;
  if (bytes > UINT32_MAX) return nullptr;
  // 2.
  const uint32_t usage = (dynamic ? GFX_USAGE_DYNAMIC : 0u) | (primitive_kind == 0 ? USAGE_POINTS : 0u) |
                         (write_only ? GFX_USAGE_WRITEONLY : 0u) |
                         (software_processing ? USAGE_SOFTWARE_PROCESSING : 0u);
  const uint32_t fvf = (code.byte[1] & 0x10) != 0 ? 0u : format.fvf;
  // 3.
  const uint32_t device_pool = pool == GFX_POOL_MANAGED ? GFX_POOL_MANAGED : GFX_POOL_DEFAULT;
  // 4.
  GFX_BUFFER* buffer = nullptr;
  if (gfx_failed(display_device->create_vertex_buffer(static_cast<uint32_t>(bytes), usage, fvf, device_pool, &buffer))) {
    return nullptr;
  }
  // 5, 6.
  return finish_vertex_buffer(buffer, format, usage, primitive_kind);
}

VERTEX_BUFFER* create_vertex_buffer_view(const VERTEX_BUFFER* buffer, uint32_t base_vertex) {
  if (buffer == nullptr) return nullptr;
  VERTEX_BUFFER* view = HF_NEW(VERTEX_BUFFER, buffer->data(), base_vertex, false);
  if (view != nullptr) display_log_vertex_buffer_created(view);
  return view;
}

void destroy_vertex_buffer(VERTEX_BUFFER* buffer) {
  if (buffer == nullptr) return;
  if (buffer->owns()) {
    GFX_BUFFER* device_buffer = buffer->data().buffer;
    for (uint32_t stream = 0; stream < STREAM_COUNT; ++stream) {
      if (cache.streams[stream] != device_buffer) continue;
      cache.streams[stream] = nullptr;
      if (display_device != nullptr) display_device->set_stream_source(stream, nullptr, 0);
    }
    device_buffer->release();
  }
  display_log_vertex_buffer_destroyed(buffer);
  HF_DELETE(buffer);
}

INDEX_BUFFER* create_index_buffer(uint32_t index_count, bool dynamic, bool write_only, uint32_t pool) {
  if (display_device == nullptr || index_count > UINT32_MAX / 2) return nullptr;
  const uint32_t usage = (dynamic ? GFX_USAGE_DYNAMIC : 0u) | (write_only ? GFX_USAGE_WRITEONLY : 0u);
  const uint32_t device_pool = pool == 0 ? GFX_POOL_DEFAULT : pool == 1 ? GFX_POOL_MANAGED : GFX_POOL_SYSTEMMEM;
  GFX_BUFFER* buffer = nullptr;
  if (gfx_failed(display_device->create_index_buffer(2 * index_count, usage, FORMAT_INDEX16, device_pool, &buffer))) {
    return nullptr;
  }
  INDEX_BUFFER_DATA data{};
  data.description = {FORMAT_INDEX16, RTYPE_INDEX_BUFFER, usage, buffer->pool(), buffer->size(), 0};
  data.index_count = buffer->size() / 2;
  data.system_memory = buffer->pool() == GFX_POOL_SYSTEMMEM ? 1 : 0;
  data.buffer = buffer;
  INDEX_BUFFER* handle = HF_NEW(INDEX_BUFFER, data);
  if (handle == nullptr) {
    buffer->release();
    return nullptr;
  }
  display_log_index_buffer_created(handle);
  return handle;
}

void destroy_index_buffer(INDEX_BUFFER* buffer) {
  if (buffer == nullptr) return;
  if (cache.indices == buffer->data().buffer) cache.indices = nullptr;
  display_log_index_buffer_destroyed(buffer);
  HF_DELETE(buffer);
}

INDEX_BUFFER::~INDEX_BUFFER() {
  if (data_.buffer != nullptr) data_.buffer->release();
}

uint16_t*& INDEX_BUFFER::lock_bytes(uint32_t first, uint32_t count, uint32_t flags, uint32_t kind) {
  if (!range_inside(first, count, data_.index_count)) return data_.locked;
  uint8_t* bytes = nullptr;
  if (gfx_failed(data_.buffer->lock(2 * first, 2 * count, &bytes, flags))) return data_.locked;
  data_.locked = reinterpret_cast<uint16_t*>(bytes);
  data_.lock_kind = kind;
  return data_.locked;
}

uint16_t*& INDEX_BUFFER::lock_range_write(uint32_t first, uint32_t count) {
  return lock_bytes(first, count, GFX_LOCK_NOSYSLOCK, 1);
}
uint16_t*& INDEX_BUFFER::lock_range(uint32_t first, uint32_t count) {
  return lock_bytes(first, count, append_flags((data_.description.usage & GFX_USAGE_DYNAMIC) != 0), 2);
}
uint16_t*& INDEX_BUFFER::lock() { return lock_range(0, data_.index_count); }
uint16_t*& INDEX_BUFFER::lock_range_plain(uint32_t first, uint32_t count) {
  return lock_bytes(first, count, GFX_LOCK_NOSYSLOCK, 2);
}
uint16_t*& INDEX_BUFFER::lock_range_discard(uint32_t first, uint32_t count) {
  return lock_bytes(first, count, discard_flags((data_.description.usage & GFX_USAGE_DYNAMIC) != 0), 3);
}
uint16_t*& INDEX_BUFFER::lock_discard() { return lock_range_discard(0, data_.index_count); }

bool INDEX_BUFFER::unlock() {
  data_.lock_kind = 0;
  data_.locked = nullptr;
  return !gfx_failed(data_.buffer->unlock());
}

bool STREAMING_VERTEX_BUFFER::create(VERTEX_FORMAT_CODE code, uint16_t vertex_capacity, uint32_t primitive_kind) {
  release();
  buffer = create_vertex_buffer(code, vertex_capacity, true, primitive_kind, true, false, 0);
  capacity = vertex_capacity;
  return buffer != nullptr;
}

bool STREAMING_VERTEX_BUFFER::create_with_format(const VERTEX_FORMAT& format, uint16_t vertex_capacity,
                                                 uint32_t primitive_kind) {
  release();
  capacity = vertex_capacity;
  if (display_device == nullptr || primitive_kind >= PRIMITIVE_KIND_COUNT || format.stride == 0) return false;
  constexpr uint32_t usage = GFX_USAGE_DYNAMIC | GFX_USAGE_WRITEONLY;
  GFX_BUFFER* device_buffer = nullptr;
  if (gfx_failed(display_device->create_vertex_buffer(uint32_t{vertex_capacity} * format.stride, usage, format.fvf,
                                                      GFX_POOL_DEFAULT, &device_buffer))) {
    return false;
  }
  buffer = finish_vertex_buffer(device_buffer, format, usage, primitive_kind);
  return buffer != nullptr;
}

void STREAMING_VERTEX_BUFFER::release() {
  destroy_vertex_buffer(buffer);
  *this = STREAMING_VERTEX_BUFFER{};
}

VERTEX_LOCK& STREAMING_VERTEX_BUFFER::lock(uint32_t count, uint32_t* first) {
  static VERTEX_LOCK refused;
  refused = VERTEX_LOCK{};
  if (buffer == nullptr || count > capacity) return refused;
  // 1.
  if (capacity - cursor >= count) {
    VERTEX_LOCK& view = buffer->lock();
    if (view.vertices != nullptr) {
      *first = cursor;
      last_count = static_cast<uint16_t>(count);
      locked = 1;
      cursor += count;
    }
    return view;
  }
  // 2.
  VERTEX_LOCK& view = buffer->lock_discard();
  if (view.vertices != nullptr) {
    *first = 0;
    last_count = static_cast<uint16_t>(count);
    locked = 1;
    cursor = count;
  }
  return view;
}

void STREAMING_VERTEX_BUFFER::unlock() {
  if (buffer != nullptr) buffer->unlock();
  locked = 0;
}

void STREAMING_VERTEX_BUFFER::set_count(uint32_t count) {
  if (count > last_count) count = last_count;
  cursor = cursor + count - last_count;
  last_count = static_cast<uint16_t>(count);
}

uint32_t STREAMING_VERTEX_BUFFER::free_vertices() const { return cursor == capacity ? capacity : capacity - cursor; }

bool STREAMING_VERTEX_BUFFER::draw() {
  return buffer != nullptr && buffer->draw_range(cursor - last_count, last_count);
}

bool STREAMING_VERTEX_BUFFER::draw_indexed(INDEX_BUFFER* indices, uint32_t first_index, uint32_t index_count) {
  return buffer != nullptr && buffer->draw_indexed(0, last_count, indices, first_index, index_count, cursor - last_count);
}
