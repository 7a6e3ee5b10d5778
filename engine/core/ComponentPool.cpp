#include "engine/core/ComponentPool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_ASAN 1
#endif
#endif
#if defined(ENGINE_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

constexpr std::align_val_t kSlabAlignment{64};  // a cache line

// Under AddressSanitizer the bytes of a block that is not handed out are
// poisoned, so that a component read after its destruction is reported as it
// would be on the heap.
void Poison(void* p, std::size_t bytes) {
#if defined(ENGINE_POOL_ASAN)
  ASAN_POISON_MEMORY_REGION(p, bytes);
#else
  (void)p;
  (void)bytes;
#endif
}

void Unpoison(void* p, std::size_t bytes) {
#if defined(ENGINE_POOL_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace

ComponentPool::~ComponentPool() {
  for (const Slab& slab : slabs_) {
    Unpoison(slab.memory, slab.bytes);
    ::operator delete(slab.memory, kSlabAlignment);
  }
}

void* ComponentPool::Allocate(std::uint16_t size_class) {
  if (size_class >= classes_.size()) classes_.resize(size_class + 1);
  SizeClass& cls = classes_[size_class];
  const std::size_t block_bytes = BlockBytes(size_class);
  ++live_blocks_;
  if (FreeBlock* block = cls.free) {
    Unpoison(block, block_bytes);
    cls.free = block->next;
    return block;
  }
  if (cls.next == cls.end) AddSlab(cls, block_bytes);
  std::byte* block = cls.next;
  cls.next += block_bytes;
  Unpoison(block, block_bytes);
  return block;
}

void ComponentPool::Free(void* block, std::uint16_t size_class) {
  SizeClass& cls = classes_[size_class];
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = cls.free;
  cls.free = freed;
  Poison(block, BlockBytes(size_class));
  --live_blocks_;
}

// The rest of the newest slab is used up (or there is none): a class's slabs
// grow by doubling, so a long run of one size lies in few, large slabs.
void ComponentPool::AddSlab(SizeClass& cls, std::size_t block_bytes) {
  std::size_t bytes = cls.slab_bytes == 0 ? kFirstSlabBytes : std::min(cls.slab_bytes * 2, kMaxSlabBytes);
  const std::size_t blocks = std::max(bytes / block_bytes, kMinBlocksPerSlab);
  bytes = blocks * block_bytes;
  slabs_.reserve(slabs_.size() + 1);  // so that the slab is recorded once it is taken
  auto* memory = static_cast<std::byte*>(::operator new(bytes, kSlabAlignment));
  Poison(memory, bytes);
  slabs_.push_back({memory, bytes});
  reserved_bytes_ += bytes;
  cls.slab_bytes = bytes;
  cls.next = memory;
  cls.end = memory + bytes;
}

}  // namespace engine
