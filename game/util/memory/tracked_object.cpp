#include "game/util/memory/tracked_object.h"

#include "zi_dudi/core/core_memory.h"

namespace {

struct TRACKED_NODE_BLOCK {
  TRACKED_NODE nodes[TRACKED_NODES_PER_BLOCK];  // chained into the free list when made
  TRACKED_NODE_BLOCK* next;                     // previously made block
};

TRACKED_NODE_BLOCK* node_blocks = nullptr;  // newest first
TRACKED_NODE* free_nodes = nullptr;         // head of the free list
uint32_t block_count = 0;
uint32_t nodes_in_use = 0;

// Frees the blocks at exit, before the allocator's leak report runs.
struct TRACKED_NODE_POOL_RELEASER {
  ~TRACKED_NODE_POOL_RELEASER() { tracked_node_pool_release(); }
} tracked_node_pool_releaser;

bool refill_free_list() {
  TRACKED_NODE_BLOCK* block = HF_NEW(TRACKED_NODE_BLOCK);
  if (!block) return false;
  for (uint32_t i = 0; i < TRACKED_NODES_PER_BLOCK; ++i) {
    block->nodes[i].reference = nullptr;
    block->nodes[i].next = i + 1 < TRACKED_NODES_PER_BLOCK ? &block->nodes[i + 1] : nullptr;
  }
  block->next = node_blocks;
  node_blocks = block;
  ++block_count;
  free_nodes = &block->nodes[0];
  return true;
}

void give_back(TRACKED_NODE* node) {
  node->reference = nullptr;
  node->next = free_nodes;
  free_nodes = node;
  --nodes_in_use;
}

}  // namespace

TRACKED_NODE* TRACKED_OBJECT::add_reference(TRACKED_REFERENCE* reference) {
  if (!free_nodes && !refill_free_list()) return nullptr;
  TRACKED_NODE* node = free_nodes;
  free_nodes = node->next;
  ++nodes_in_use;
  node->reference = reference;
  node->next = references;
  references = node;
  return node;
}

TRACKED_OBJECT::~TRACKED_OBJECT() {
  being_destroyed = true;
  TRACKED_NODE* node = references;
  while (node) {
    TRACKED_NODE* next = node->next;
    if (node->reference) node->reference->object_destroyed();
    give_back(node);
    node = next;
  }
  references = nullptr;
}

void TRACKED_REFERENCE::attach(TRACKED_OBJECT* object) {
  if (object) object->add_reference(this);
}

void TRACKED_REFERENCE::detach(TRACKED_OBJECT* object) {
  if (!object || object->being_destroyed) return;
  TRACKED_NODE** link = &object->references;
  while (*link) {
    TRACKED_NODE* node = *link;
    if (node->reference == this) {
      *link = node->next;
      give_back(node);
      return;
    }
    link = &node->next;
  }
}

uint32_t tracked_node_block_count() { return block_count; }

uint32_t tracked_nodes_in_use() { return nodes_in_use; }

bool tracked_node_pool_release() {
  if (nodes_in_use) return false;
  while (node_blocks) {
    TRACKED_NODE_BLOCK* next = node_blocks->next;
    HF_DELETE(node_blocks);
    node_blocks = next;
  }
  free_nodes = nullptr;
  block_count = 0;
  return true;
}
