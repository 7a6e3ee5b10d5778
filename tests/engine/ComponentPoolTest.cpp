/*
 * Checks a block pool first by itself and then as the store of a World's components. The first
 * tests allocate and free blocks by size class and compare addresses, where contiguity, alignment
 * and reuse show. The later ones mostly compare the pool's live blocks with constructor and
 * destructor runs, which are counted in two globals. Those globals must be zeroed before a test
 * that reads them, and a frame is run after Destroy before the results are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/core/ComponentPool.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using engine::Component;
using engine::ComponentPool;
using engine::SceneObject;
using testing_support::TestWorld;

namespace {

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Addresses of consecutive blocks that do not follow one another: one per
// slab boundary crossed.
int Gaps(const std::vector<std::uintptr_t>& addresses, std::size_t stride) {
  // With a stride of 64 the addresses 0, 64, 256, 320 have one gap. A list of none or one has no
  // pair to compare and gives 0.
  int gaps = 0;
  for (std::size_t i = 1; i < addresses.size(); ++i)
    if (addresses[i] != addresses[i - 1] + stride) ++gaps;
  return gaps;
}

struct SizeCase {
  std::size_t size;
  std::size_t block_bytes;  // 0: not pooled
};
// Sizes round up to a multiple of 8, and even size 0 takes 8 bytes: 17 becomes 24 and 1001 becomes
// 1008. 4096 is still pooled, 4097 is not.
constexpr SizeCase kSizes[] = {
    {0, 8},       {1, 8},       {8, 8},       {17, 24},  {104, 104},
    {1000, 1000}, {1001, 1008}, {4096, 4096}, {4097, 0}, {100000, 0},
};

TEST(ComponentPool, SizeClassesRoundUpToTheGranule) {
  for (const SizeCase& c : kSizes) {
    const std::uint16_t cls = ComponentPool::ClassOf(c.size);
    EXPECT_EQ(cls == 0 ? 0 : ComponentPool::BlockBytes(cls), c.block_bytes) << "size " << c.size;
  }
}

TEST(ComponentPool, ABatchOfOneSizeIsContiguous) {
  for (const SizeCase& c : kSizes) {
    if (c.block_bytes == 0) continue;
    ComponentPool pool;
    const std::uint16_t cls = ComponentPool::ClassOf(c.size);
    // Enough blocks for the first slab, then for several growing ones.
    const std::size_t first_slab = std::max<std::size_t>(ComponentPool::kFirstSlabBytes / c.block_bytes,
                                                         ComponentPool::kMinBlocksPerSlab);
    std::vector<std::uintptr_t> addresses;
    for (std::size_t i = 0; i < first_slab; ++i) addresses.push_back(Address(pool.Allocate(cls)));
    EXPECT_EQ(Gaps(addresses, c.block_bytes), 0) << "size " << c.size;
    EXPECT_EQ(pool.SlabCount(), 1u);
    for (std::size_t i = 0; i < 20 * first_slab; ++i) addresses.push_back(Address(pool.Allocate(cls)));
    EXPECT_EQ(Gaps(addresses, c.block_bytes), static_cast<int>(pool.SlabCount()) - 1) << "size " << c.size;
    // By now 21 times first_slab blocks are taken. Slabs of one fixed size would number 21, so a
    // limit of six holds only if later slabs are larger.
    EXPECT_LE(pool.SlabCount(), 6u) << "slabs grow, size " << c.size;
    // Aligned to the largest power of two (up to 64) dividing the block size.
    const std::size_t alignment = std::min<std::size_t>(64, c.block_bytes & (~c.block_bytes + 1));
    // The expression picks the lowest set bit of the block size: 24 gives 8, 1008 gives 16, and
    // 4096 is capped at 64.
    for (std::uintptr_t a : addresses) EXPECT_EQ(a % alignment, 0u) << "size " << c.size;
    EXPECT_EQ(pool.LiveBlocks(), addresses.size());
    for (std::uintptr_t a : addresses) pool.Free(reinterpret_cast<void*>(a), cls);
    EXPECT_EQ(pool.LiveBlocks(), 0u);
  }
}

TEST(ComponentPool, AFreedBlockIsTheNextOneHandedOut) {
  ComponentPool pool;
  const std::uint16_t cls = ComponentPool::ClassOf(64);
  void* a = pool.Allocate(cls);
  void* b = pool.Allocate(cls);
  void* c = pool.Allocate(cls);
  pool.Free(b, cls);
  EXPECT_EQ(pool.Allocate(cls), b);
  pool.Free(a, cls);
  pool.Free(c, cls);
  // Reuse runs last in, first out: a and then c were freed, so c comes back before a, and no new
  // slab is needed.
  EXPECT_EQ(pool.Allocate(cls), c);
  EXPECT_EQ(pool.Allocate(cls), a);
  EXPECT_EQ(pool.SlabCount(), 1u);
  // Another size class keeps its own blocks.
  void* other = pool.Allocate(ComponentPool::ClassOf(200));
  EXPECT_NE(other, a);
  EXPECT_NE(other, b);
  EXPECT_NE(other, c);
  EXPECT_EQ(pool.SlabCount(), 2u);
}

TEST(ComponentPool, BlocksOfManySizesKeepTheirBytes) {
  ComponentPool pool;
  struct Held {
    void* block;
    std::uint16_t cls;
    unsigned char fill;
  };
  std::vector<Held> held;
  for (int round = 0; round < 40; ++round)
    for (std::size_t size = 1; size <= ComponentPool::kMaxBlockBytes; size = size * 3 + 5) {
      const std::uint16_t cls = ComponentPool::ClassOf(size);
      // The sizes run 1, 8, 29, 92, 281, 848, 2549, so 40 rounds hold 280 blocks. Because 7 is
      // odd, the fill takes 256 different values before it repeats, and blocks allocated close
      // together differ.
      const auto fill = static_cast<unsigned char>(held.size() * 7 + 1);
      void* block = pool.Allocate(cls);
      std::memset(block, fill, ComponentPool::BlockBytes(cls));
      held.push_back({block, cls, fill});
    }
  // Reading starts after the last write, so a later block that overlapped an earlier one would
  // show up as a wrong byte in the earlier one.
  for (const Held& h : held) {
    const auto* bytes = static_cast<const unsigned char*>(h.block);
    for (std::size_t i = 0; i < ComponentPool::BlockBytes(h.cls); ++i) ASSERT_EQ(bytes[i], h.fill);
  }
  for (const Held& h : held) pool.Free(h.block, h.cls);
  EXPECT_EQ(pool.LiveBlocks(), 0u);
}

// ---- Components in their World's pool ----

int constructed = 0;
// Small, Large and SecondBase count here; Huge, Aligned and Throwing do not, which matters for the
// totals the tests expect.
int destructed = 0;

class Small : public Component {
 public:
  Small() { ++constructed; }
  ~Small() override { ++destructed; }
  int value = 0;
};

class Large : public Component {
 public:
  Large() { ++constructed; }
  ~Large() override { ++destructed; }
  double values[16] = {};
};

// Component is not its first base: the block starts before the Component.
// (GCC takes the deleting destructor's call of Component's destroying
// operator delete, on the Component inside the object, for a free of a
// pointer into a block; the operator frees the whole object's block.)
struct Other {
  virtual ~Other() = default;
  std::int64_t before[3] = {1, 2, 3};
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
class SecondBase : public Other, public Component {
 public:
  SecondBase() { ++constructed; }
  ~SecondBase() override { ++destructed; }
};
#pragma GCC diagnostic pop

// Its array alone is one byte larger than the largest pooled block, so it is stored outside the
// pool.
class Huge : public Component {
 public:
  char bytes[ComponentPool::kMaxBlockBytes + 1] = {};
};

class Aligned : public Component {
 public:
  alignas(16) double pair[2] = {};
  char tail = 0;
};

class Throwing : public Component {
 public:
  explicit Throwing(bool fail) {
    if (fail) throw std::runtime_error("refused");
  }
};

class ComponentPoolWorld : public ::testing::Test {
 protected:
  // The world member is built anew for each test, before SetUp runs. Zeroing here drops whatever
  // the teardown of an earlier test's world added.
  void SetUp() override { constructed = destructed = 0; }
  const ComponentPool& pool() { return world->component_pool(); }
  TestWorld world;
};

// Small and Large are added in turn, yet neither row has a gap, because each size class takes its
// blocks from its own slab.
TEST_F(ComponentPoolWorld, ComponentsOfOneTypeMadeTogetherAreContiguous) {
  std::vector<std::uintptr_t> small, large;
  // Few enough for the first slab of each size.
  for (int i = 0; i < 16; ++i) {
    SceneObject* o = world->CreateObject("o" + std::to_string(i));
    small.push_back(Address(o->AddComponent<Small>()));
    large.push_back(Address(o->AddComponent<Large>()));
  }
  EXPECT_EQ(Gaps(small, ComponentPool::BlockBytes(ComponentPool::ClassOf(sizeof(Small)))), 0);
  EXPECT_EQ(Gaps(large, ComponentPool::BlockBytes(ComponentPool::ClassOf(sizeof(Large)))), 0);
  EXPECT_EQ(pool().LiveBlocks(), 32u);
}

// A template's components come from the type registry: they too lie in the
// World's storage, and so do the objects of the tree, one after another and
// each on a cache line of its own; both go back when the tree is destroyed.
TEST_F(ComponentPoolWorld, ATemplatesObjectsAndComponentsLieInTheWorldsStorage) {
  world->types().Register<Small>("Small");
  const nlohmann::json tree = nlohmann::json::parse(R"({"name": "Root", "components": [{"type": "Small"}],
      "children": [{"name": "A", "components": [{"type": "Small"}],
                    "children": [{"name": "B", "components": [{"type": "Small"}]}]}]})");
  const std::size_t objects_before = world->object_pool().LiveBlocks();
  std::vector<std::uintptr_t> components, objects;
  for (int i = 0; i < 4; ++i) {
    SceneObject* root = world->Instantiate(tree, "test");
    ASSERT_NE(root, nullptr);
    // The addresses must follow the order parent before child: Root, A, B, then the next tree.
    // Four trees of three objects make the 12 expected below.
    for (SceneObject* o : {root, root->Find("A"), root->Find("A/B")}) {
      objects.push_back(Address(o));
      components.push_back(Address(o->GetComponent<Small>()));
    }
  }
  EXPECT_EQ(pool().LiveBlocks(), 12u);
  EXPECT_EQ(world->object_pool().LiveBlocks() - objects_before, 12u);
  EXPECT_EQ(Gaps(components, ComponentPool::BlockBytes(ComponentPool::ClassOf(sizeof(Small)))), 0);
  EXPECT_EQ(Gaps(objects, ComponentPool::BlockBytes(ComponentPool::ClassOf(sizeof(SceneObject)))), 0);
  for (std::uintptr_t a : objects) EXPECT_EQ(a % 64, 0u);
  // Walks a copy of the roots, so the loop holds even if Destroy changes the World's list.
  for (SceneObject* root : std::vector<SceneObject*>(world->roots()))
    if (root->name() == "Root") world->Destroy(root);
  world->RunFrames(1);
  EXPECT_EQ(destructed, 12);
  EXPECT_EQ(pool().LiveBlocks(), 0u);
  EXPECT_EQ(world->object_pool().LiveBlocks(), objects_before);
}

TEST_F(ComponentPoolWorld, AComponentGetsItsTypesAlignment) {
  static_assert(alignof(Aligned) == 16);
  SceneObject* o = world->CreateObject("o");
  o->AddComponent<Small>();  // a size that is not a multiple of 16 first
  // sizeof is a multiple of alignof, so the block size divides by 16, and the pool aligns blocks
  // to at least that power of two.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Address(o->AddComponent<Aligned>()) % 16, 0u);
}

TEST_F(ComponentPoolWorld, ADestroyedComponentsBlockIsReusedAndItsRefReadsEmpty) {
  SceneObject* o = world->CreateObject("o");
  Small* first = o->AddComponent<Small>();
  first->value = 5;
  engine::Ref<Small> ref(first);
  world->Destroy(first);
  world->RunFrames(1);
  EXPECT_EQ(destructed, 1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(pool().LiveBlocks(), 0u);
  Small* second = o->AddComponent<Small>();
  // first is dangling by now and just its address is used. The equal addresses make the next check
  // of ref meaningful: a handle that compared bare pointers would take second for first.
  EXPECT_EQ(Address(second), Address(first));
  EXPECT_EQ(second->value, 0);
  EXPECT_FALSE(ref) << "a handle to the old component stays empty";
  EXPECT_EQ(o->GetComponent<Small>(), second);
}

TEST_F(ComponentPoolWorld, ComponentsOfADestroyedObjectReturnTheirBlocks) {
  SceneObject* parent = world->CreateObject("parent");
  for (int i = 0; i < 5; ++i) {
    SceneObject* child = world->CreateObject("child", parent);
    child->AddComponent<Small>();
    child->AddComponent<SecondBase>();
  }
  parent->AddComponent<Large>();
  world->RunFrames(1);
  // Five children with two components each and one on the parent: 5 * 2 + 1 = 11. Destroying the
  // parent alone must release them all.
  EXPECT_EQ(pool().LiveBlocks(), 11u);
  world->Destroy(parent);
  world->RunFrames(1);
  EXPECT_EQ(destructed, 11);
  EXPECT_EQ(pool().LiveBlocks(), 0u);
  const std::size_t slabs = pool().SlabCount();
  for (int i = 0; i < 5; ++i) world->CreateObject("again")->AddComponent<SecondBase>();
  EXPECT_EQ(pool().SlabCount(), slabs) << "freed blocks are used again";
}

TEST_F(ComponentPoolWorld, ComponentsOutsideThePoolWorkAsBefore) {
  SceneObject* o = world->CreateObject("o");
  Huge* huge = o->AddComponent<Huge>();
  // Make is given no World, so this Small lies outside the pool although its size would fit. It is
  // also the one destructor run counted at the end, since Huge does not count.
  Component* made = o->AddComponent(Component::Make<Small>(), "");
  EXPECT_EQ(pool().LiveBlocks(), 0u);
  EXPECT_EQ(o->GetComponent<Huge>(), huge);
  EXPECT_EQ(o->GetComponent<Small>(), made);
  world->Destroy(o);
  world->RunFrames(1);
  EXPECT_EQ(destructed, 1);
}

TEST_F(ComponentPoolWorld, AConstructorThatThrowsReturnsItsBlock) {
  SceneObject* o = world->CreateObject("o");
  o->AddComponent<Throwing>(false);
  EXPECT_THROW(o->AddComponent<Throwing>(true), std::runtime_error);
  // The failed call must give back its block and leave no entry in the object, so what remains is
  // the block and component of the first call.
  EXPECT_EQ(pool().LiveBlocks(), 1u);
  EXPECT_EQ(o->components().size(), 1u);
}

// Storage belongs to one World: a component made in another is not attached.
TEST(ComponentPoolTwoWorlds, ReleaseAComponentOfAnotherWorldIsLoggedAndNotAttached) {
#ifndef NDEBUG
  GTEST_SKIP() << "a build without NDEBUG stops (see ComponentPoolDeathTest)";
#else
  constructed = destructed = 0;
  TestWorld home;
  TestWorld other;
  SceneObject* o = other->CreateObject("Holder");
  // The block comes from home. The refused component is destroyed within this call, with no frame
  // run, and its block goes back to home.
  EXPECT_EQ(o->AddComponent(Component::MakeIn<Small>(*home), ""), nullptr);
  EXPECT_TRUE(other.log.Contains(engine::LogLevel::Error, "not attached to 'Holder'"));
  EXPECT_TRUE(o->components().empty());
  EXPECT_EQ(destructed, 1);
  EXPECT_EQ(home->component_pool().LiveBlocks(), 0u);
  EXPECT_EQ(other->component_pool().LiveBlocks(), 0u);
#endif
}

TEST(ComponentPoolDeathTest, DebugAComponentOfAnotherWorldStops) {
#ifdef NDEBUG
  GTEST_SKIP() << "a build with NDEBUG logs and leaves the component out";
#else
  // The threadsafe style runs the statement in a child process that starts this test afresh. Both
  // worlds are made inside the statement, so they exist only in that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TestWorld home;
        TestWorld other;
        other->CreateObject("Holder")->AddComponent(Component::MakeIn<Small>(*home), "");
      },
      "not attached to 'Holder'");
#endif
}

TEST(ComponentPoolTeardown, AWorldDestroysEveryPooledComponentOnce) {
  constructed = destructed = 0;
  {
    // The inner scope ends the world before the final counts, so its teardown is part of what they
    // measure.
    TestWorld world;
    for (int i = 0; i < 500; ++i) {
      SceneObject* o = world->CreateObject("o");
      o->AddComponent<Small>();
      if (i % 3 == 0) o->AddComponent<SecondBase>();
      if (i % 7 == 0) world->Destroy(o);
    }
    world->RunFrames(2);
    EXPECT_GT(world->component_pool().LiveBlocks(), 0u);
    EXPECT_GT(world->component_pool().ReservedBytes(), 0u);
  }
  // i % 3 == 0 holds for 0, 3, ... 498, which is 167 values, so 667 components are made. Those of
  // the 72 destroyed objects go during the frames and the rest with the world; a missed or
  // repeated destructor run would upset the balance.
  EXPECT_EQ(constructed, 500 + 167);
  EXPECT_EQ(destructed, constructed);
}

}  // namespace
