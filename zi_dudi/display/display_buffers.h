// Vertex and index buffers: the handles through which all geometry reaches
// the device, the 3-byte vertex-format code callers name layouts with, the
// locks, and the draws, which cache the stream-0 buffer, the index buffer
// with its base vertex and the vertex shader so that a repeated draw sends
// only the draw itself. Every draw feeds the frame statistics.
//
// VERTEX_FORMAT_CODE bytes: 0 bits 0-1 normal, bits 2-3 colour count (1
// diffuse, 2 diffuse and specular), bits 4-7 texture sets (two floats each);
// 1 bits 0-3 position kind n (0-2 plain; with bit 5, 2-6 = n - 1 blend
// weights), bit 4 shader buffer (no fixed-function format; the override
// vertex shader draws it), bit 5 blend weights, bit 6 pre-transformed (hand
// built only); 2 bit 0 the last weight holds four matrix-index bytes. Codes
// with n above 6, colour count 3, or matrix indices without weights have no
// layout: creation refuses them.
//
// Primitive kinds 0 point list, 1 line list, 2 line strip, 3 triangle list,
// 4 triangle strip, 5 triangle fan; count of n vertices = (n - extra) / step.
// Lock kinds 0 unlocked, 1 write, 2 plain or append, 3 discard.
//
// Checks on callers' numbers: a lock of a range beyond the buffer answers a
// null pointer; a draw of a range beyond its buffers, or of fewer vertices
// or indices than the kind's extra vertices, answers false and sends nothing;
// a streaming lock larger than the capacity answers null and changes nothing;
// a streaming count above the last lock is clamped to it.
//
// Ownership: handles are made with the tracked allocator and registered with
// the resource log; only an owning handle releases the device buffer, a view
// shares it. Main thread only; the caches are plain globals.
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_resource_log.h"

class GFX_BUFFER;

struct VERTEX_FORMAT_CODE {
  uint8_t byte[3];  // see above
};

struct VERTEX_FORMAT {
  uint32_t fvf;                    // fixed-function vertex-format bits
  uint32_t stride;                 // bytes per vertex
  VERTEX_FORMAT_CODE code;         // the code it was decoded from
  uint32_t weights_offset;         // byte offsets, 0 when absent
  uint32_t normal_offset;
  uint32_t colour_offset;
  uint32_t texture_offset;
  uint32_t matrix_indices_offset;

  static VERTEX_FORMAT from_code(VERTEX_FORMAT_CODE code);
  // Whether the code has a layout (see above).
  static bool is_valid_code(VERTEX_FORMAT_CODE code);
};

constexpr uint32_t PRIMITIVE_KIND_COUNT = 6;
// Primitive count of n vertices or indices of a kind (0 below the extra vertices).
uint32_t display_primitive_count(uint32_t primitive_kind, uint32_t n);

struct VERTEX_LOCK {
  uint8_t* vertices = nullptr;  // vertex 0 of the locked range; null unlocked or refused
  uint32_t stride = 0;
  uint32_t weights_offset = 0;
  uint32_t normal_offset = 0;
  uint32_t colour_offset = 0;
  uint32_t texture_offset = 0;
  uint32_t matrix_indices_offset = 0;
};

// The device's description of a buffer as it was made and read back.
struct BUFFER_DESCRIPTION {
  uint32_t format;         // 0 vertices; 101 16-bit indices
  uint32_t resource_type;  // 6 vertex buffer, 7 index buffer
  uint32_t usage;          // GFX_USAGE_* bits (0x200 dynamic, 0x08 write only, 0x10 software, 0x40 points)
  uint32_t pool;           // GFX_POOL_*
  uint32_t size;           // bytes
  uint32_t fvf;            // fixed-function format, 0 for a shader buffer or indices
};

struct VERTEX_BUFFER_DATA {
  BUFFER_DESCRIPTION description;
  uint32_t vertex_count;        // size / stride
  uint32_t primitive_count;     // of the whole buffer
  uint32_t extra_vertices;      // of the primitive kind
  uint32_t vertices_per_step;   // of the primitive kind
  uint32_t stride;
  uint32_t primitive_kind;      // 0-5
  uint8_t system_memory;        // pool is system memory
  VERTEX_FORMAT_CODE code;
  GFX_BUFFER* buffer;           // the device buffer
  VERTEX_LOCK lock;             // the view handed to callers
  uint32_t lock_kind;           // 0-3
};

class VERTEX_BUFFER {
 public:
  VERTEX_BUFFER(const VERTEX_BUFFER_DATA& data, uint32_t base_vertex, bool owns);
  virtual ~VERTEX_BUFFER();
  VERTEX_BUFFER(const VERTEX_BUFFER&) = delete;
  VERTEX_BUFFER& operator=(const VERTEX_BUFFER&) = delete;

  VERTEX_LOCK& lock_range_write(uint32_t first, uint32_t count);
  VERTEX_LOCK& lock_write();
  VERTEX_LOCK& lock_range(uint32_t first, uint32_t count);
  VERTEX_LOCK& lock();
  VERTEX_LOCK& lock_range_plain(uint32_t first, uint32_t count);
  VERTEX_LOCK& lock_plain();
  VERTEX_LOCK& lock_range_discard(uint32_t first, uint32_t count);
  VERTEX_LOCK& lock_discard();
  bool unlock();

  uint32_t get_count() const { return data_->vertex_count; }
  void enable_shader_override() { data_->code.byte[1] |= 0x10; }

  bool bind_stream();
  bool draw();
  bool draw_range(uint32_t first_vertex, uint32_t vertex_count);
  bool draw_indexed_all(class INDEX_BUFFER* indices, uint32_t base_vertex_index);
  bool draw_indexed(uint32_t minimum_index, uint32_t vertex_count, INDEX_BUFFER* indices, uint32_t first_index,
                    uint32_t index_count, uint32_t base_vertex_index);

  const VERTEX_BUFFER_DATA& data() const { return *data_; }
  uint32_t base_vertex() const { return base_vertex_; }
  bool owns() const { return owns_ != 0; }

 private:
  VERTEX_LOCK& lock_bytes(uint32_t first, uint32_t count, uint32_t flags, uint32_t kind);
  bool dynamic() const;

  VERTEX_BUFFER_DATA* data_;  // this handle's own record
  uint32_t base_vertex_;      // added to every first and base vertex when drawing
  uint8_t owns_;              // only an owning handle releases the device buffer
};

struct INDEX_BUFFER_DATA {
  BUFFER_DESCRIPTION description;
  uint32_t index_count;   // size / 2
  uint8_t system_memory;  // pool is system memory
  GFX_BUFFER* buffer;     // the device buffer
  uint16_t* locked;       // the locked indices, null when none
  uint32_t lock_kind;     // 0-3
};

class INDEX_BUFFER {
 public:
  explicit INDEX_BUFFER(const INDEX_BUFFER_DATA& data) : data_(data) {}
  virtual ~INDEX_BUFFER();
  INDEX_BUFFER(const INDEX_BUFFER&) = delete;
  INDEX_BUFFER& operator=(const INDEX_BUFFER&) = delete;

  uint16_t*& lock_range_write(uint32_t first, uint32_t count);
  uint16_t*& lock_range(uint32_t first, uint32_t count);
  uint16_t*& lock();
  uint16_t*& lock_range_plain(uint32_t first, uint32_t count);
  uint16_t*& lock_range_discard(uint32_t first, uint32_t count);
  uint16_t*& lock_discard();
  bool unlock();
  uint32_t get_count() const { return data_.index_count; }
  const INDEX_BUFFER_DATA& data() const { return data_; }

 private:
  uint16_t*& lock_bytes(uint32_t first, uint32_t count, uint32_t flags, uint32_t kind);

  INDEX_BUFFER_DATA data_;
};

// Pool 1 managed, anything else default (managed resources are evicted first).
// Null for a refused code or primitive kind, or when the device refuses.
VERTEX_BUFFER* create_vertex_buffer(VERTEX_FORMAT_CODE code, uint32_t vertex_count, bool dynamic,
                                    uint32_t primitive_kind, bool write_only, bool software_processing,
                                    uint32_t pool);
// A non-owning handle on the same device buffer with its own base vertex.
VERTEX_BUFFER* create_vertex_buffer_view(const VERTEX_BUFFER* buffer, uint32_t base_vertex);
void destroy_vertex_buffer(VERTEX_BUFFER* buffer);
// Pool 0 default, 1 managed, anything else system memory; 16-bit indices.
INDEX_BUFFER* create_index_buffer(uint32_t index_count, bool dynamic, bool write_only, uint32_t pool);
void destroy_index_buffer(INDEX_BUFFER* buffer);

// Consecutive ranges of one dynamic buffer; a request that no longer fits
// restarts it at vertex 0 with a discard lock.
struct STREAMING_VERTEX_BUFFER {
  VERTEX_BUFFER* buffer = nullptr;  // null until created
  uint32_t cursor = 0;              // first vertex not yet handed out
  uint32_t capacity = 0;            // vertices
  uint16_t last_count = 0;          // vertices of the last lock
  uint8_t locked = 0;

  bool create(VERTEX_FORMAT_CODE code, uint16_t vertex_capacity, uint32_t primitive_kind);
  bool create_with_format(const VERTEX_FORMAT& format, uint16_t vertex_capacity, uint32_t primitive_kind);
  void release();
  // The view's pointer addresses vertex 0; the caller writes from *first.
  VERTEX_LOCK& lock(uint32_t count, uint32_t* first);
  void unlock();
  void set_count(uint32_t count);
  uint32_t free_vertices() const;
  bool draw();
  bool draw_indexed(INDEX_BUFFER* indices, uint32_t first_index, uint32_t index_count);
};

// The device buffer bound to stream 0, the current index buffer and its
// base vertex are forgotten (a new or reset device has none).
void display_forget_buffer_bindings();
