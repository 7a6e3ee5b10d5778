/*
 * Checks that a record follows the state of a world and nothing else. The first two tests build
 * pairs of Scene values by the same steps, vary either the memory addresses or one piece of state,
 * and compare the records. The last leaves worlds aside and chains short strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "tests/golden/StateRecord.h"
#include "tests/support/TestWorld.h"

using golden::StateRecord;
using testing_support::TestWorld;

namespace {

// A small scene: a parent with a sprite and two children, one of them
// inactive, drawn for one frame.
struct Scene {
  TestWorld world;
  engine::SceneObject* parent = nullptr;
  engine::SceneObject* child = nullptr;
  engine::SpriteRenderer* sprite = nullptr;

  // ballast: allocations between the objects, so that two scenes differ in
  // their addresses.
  explicit Scene(int ballast = 0) {
    // Holds the blocks until the constructor ends; freed at once, their memory could be handed out
    // again and the addresses would not move.
    std::vector<std::unique_ptr<std::string>> keep;
    parent = world->CreateObject("Parent");
    for (int i = 0; i < ballast; ++i) keep.push_back(std::make_unique<std::string>(100, 'x'));
    parent->SetLocalPosition({1.5f, -2.25f, 0});
    sprite = parent->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "atlas/parent";
    for (int i = 0; i < ballast; ++i) keep.push_back(std::make_unique<std::string>(100, 'y'));
    child = world->CreateObject("Child", parent);
    child->SetLocalRotation(30);
    // Made after Child, it also gives Child a sibling to change places with in the sibling order
    // case.
    world->CreateObject("Hidden", parent)->SetActive(false);
    world->RunFrames(1);
  }
  std::string Record() { return StateRecord::Of(*world, StateRecord::Save::With); }
};

TEST(StateRecord, SameStateGivesTheSameBytesWhateverTheAddresses) {
  Scene a;
  Scene b(500);
  EXPECT_EQ(a.Record(), b.Record());
  // Recording must not disturb what it records, such as the random source.
  EXPECT_EQ(a.Record(), a.Record());
}

// Each change of state shows in the record, down to one bit of a float.
TEST(StateRecord, EveryChangeOfStateShows) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
  };
  // nextafter(0, 1) is the smallest positive float, with only the lowest bit set, so a record that
  // rounded its floats would miss it.
  const Case cases[] = {
      {"position by one ulp", [](Scene& s) { s.child->SetLocalPositionX(std::nextafter(0.0f, 1.0f)); }},
      {"negative zero", [](Scene& s) { s.child->SetLocalPositionY(-0.0f); }},
      {"scale",
       [](Scene& s) {
         s.parent->SetLocalScale({s.parent->LocalScale().x, 2, s.parent->LocalScale().z});
       }},
      {"rotation", [](Scene& s) { s.child->SetLocalRotation(31); }},
      {"activity", [](Scene& s) { s.child->SetActive(false); }},
      {"name", [](Scene& s) { s.child->SetName("Other"); }},
      {"sibling order", [](Scene& s) { s.child->SetSiblingIndex(1); }},
      {"component enabled", [](Scene& s) { s.sprite->SetEnabled(false); }},
      {"sprite colour", [](Scene& s) { s.sprite->color.a = 0.5f; }},
      {"one more frame", [](Scene& s) { s.world->RunFrames(1); }},
      {"wall clock", [](Scene& s) { s.world->manual_clock()->Advance(1); }},
      {"a random draw", [](Scene& s) { s.world->random().Next(); }},
  };
  for (const Case& c : cases) {
    Scene base;
    Scene changed;
    // Both scenes then run one more frame, so their frame counts agree and only the change can
    // tell them apart. In the "one more frame" case the counts are three against two.
    c.change(changed);
    // State read by the draw list shows once the next frame has drawn it.
    base.world->RunFrames(1);
    changed.world->RunFrames(1);
    EXPECT_NE(base.Record(), changed.Record()) << c.what;
  }
}

TEST(StateRecord, ChainDependsOnEveryRecordAndTheirOrder) {
  auto chain = [](std::vector<std::string> records) {
    golden::RecordChain c;
    for (const auto& r : records) c.Add(r);
    return c.Hex();
  };
  EXPECT_EQ(chain({"a", "b"}), chain({"a", "b"}));
  EXPECT_NE(chain({"a", "b"}), chain({"b", "a"}));
  EXPECT_NE(chain({"a", "b"}), chain({"a", "c"}));
  // The same letters split into two records give another result, since each record is hashed on
  // its own.
  EXPECT_NE(chain({"ab"}), chain({"a", "b"}));
  // 32 digest bytes at two hex digits each.
  EXPECT_EQ(chain({"a"}).size(), 64u);
}

}  // namespace
