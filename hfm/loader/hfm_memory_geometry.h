// HFM_MEMORY_GEOMETRY: a geometry record whose vertices are held in memory.
//
// A plain list of positions with the record's placement matrix: what tools,
// generated models and tests hand to the code that reads geometry records
// (the ground outlines of siege engines, PERIMETER_SLOTS) when no model file
// is involved. The chunk reader's own record kinds answer the same two
// operations from the file's vertex data.
//
// Fields after the HFM_GEOMETRY base (its placement matrix):
//   positions  float*, tracked array of 3 * count floats (x, y, z per vertex)
//   count      uint32_t, vertices held
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_file.h"

class HFM_MEMORY_GEOMETRY final : public HFM_GEOMETRY {
 public:
  HFM_MEMORY_GEOMETRY() = default;
  HFM_MEMORY_GEOMETRY(const HFM_MEMORY_GEOMETRY&) = delete;
  HFM_MEMORY_GEOMETRY& operator=(const HFM_MEMORY_GEOMETRY&) = delete;
  ~HFM_MEMORY_GEOMETRY() override;

  // Copies vertex_total xyz triples; false (record left empty) when the heap
  // refused or the positions are missing.
  bool set_vertices(const float* xyz, uint32_t vertex_total);
  // Sets the placement: rows x axis, y axis, z axis, translation (the fourth
  // column of each row is 0, 0, 0, 1).
  void set_placement(const float x_axis[3], const float y_axis[3], const float z_axis[3],
                     const float translation[3]);

  uint32_t vertex_count() const override { return count_; }
  // Vertex n; (0, 0, 0) for n past the count.
  void vertex(uint32_t n, float out[3]) const override;

 private:
  float* positions_ = nullptr;  // 3 * count_ floats
  uint32_t count_ = 0;          // vertices held
};
