#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The memory of one World's components. Blocks are grouped in size classes
// (multiples of kGranule bytes); the blocks of a class are cut one after
// another from that class's slabs, so components made one after another lie
// side by side and a pass over them walks memory in order instead of
// scattered heap blocks. A freed block goes on its class's free list and is
// the next one that class hands out. Slabs are kept while the pool lives and
// go back to the system with it, that is with the World.
//
// Slabs are cache-line aligned, so a block is aligned to the largest power
// of two (up to 64) that divides its class's block size: at least 8, and a
// type's own alignment for a type whose size is a multiple of it, as every
// C++ type's is. Sizes above kMaxBlockBytes are not pooled (ClassOf gives 0
// and the caller uses the heap). Used from the World's one thread only, like
// the World itself.
class ComponentPool {
 public:
  // Block sizes are multiples of the granule: no header and at most 7 bytes
  // of padding per block, so a run of blocks is as dense as an array.
  static constexpr std::size_t kGranule = 8;
  static constexpr std::size_t kMaxBlockBytes = 4096;
  // A class's first slab holds at least this many bytes; each further slab
  // of the class is twice the one before, up to kMaxSlabBytes.
  static constexpr std::size_t kFirstSlabBytes = 4096;
  static constexpr std::size_t kMaxSlabBytes = 256 * 1024;
  static constexpr std::size_t kMinBlocksPerSlab = 4;

  ComponentPool() = default;
  ~ComponentPool();
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  // The size class of a block of size bytes (1 for up to kGranule bytes), or
  // 0 for a size that is not pooled.
  static constexpr std::uint16_t ClassOf(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxBlockBytes) return 0;
    return static_cast<std::uint16_t>((size + kGranule - 1) / kGranule);
  }
  static constexpr std::size_t BlockBytes(std::uint16_t size_class) { return size_class * kGranule; }

  // A block of BlockBytes(size_class) bytes (size_class from ClassOf, not 0):
  // the last one freed in that class, else the next one of its newest slab.
  void* Allocate(std::uint16_t size_class);
  // Returns a block Allocate gave out for the same class.
  void Free(void* block, std::uint16_t size_class);

  // Blocks handed out and not freed.
  std::size_t LiveBlocks() const { return live_blocks_; }
  // Slabs taken from the system, and their bytes.
  std::size_t SlabCount() const { return slabs_.size(); }
  std::size_t ReservedBytes() const { return reserved_bytes_; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* next = nullptr;  // the newest slab's first block not yet handed out
    std::byte* end = nullptr;
    std::size_t slab_bytes = 0;  // of the newest slab; 0 before the first
  };
  struct Slab {
    std::byte* memory;
    std::size_t bytes;
  };
  void AddSlab(SizeClass& cls, std::size_t block_bytes);

  std::vector<SizeClass> classes_;  // by size class, grown on first use of a class
  std::vector<Slab> slabs_;
  std::size_t live_blocks_ = 0;
  std::size_t reserved_bytes_ = 0;
};

}  // namespace engine
