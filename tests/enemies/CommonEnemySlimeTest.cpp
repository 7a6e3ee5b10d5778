#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemySlime.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemySlime;
using Division = game::CommonEnemySlime::DivisionState;

namespace {

constexpr int kSlime = 1130;

std::vector<CommonEnemySlime*> Slimes(engine::World& world) {
  std::vector<CommonEnemySlime*> out;
  for (const auto& ref : game::BattleEnemyManager::Instance(world)->EnemyList())
    if (auto* s = dynamic_cast<CommonEnemySlime*>(ref.Get())) out.push_back(s);
  return out;
}

// Kills the slime in the step in which it asks for its child, after its own step.
class KillAfterSplit : public engine::Component {
 public:
  engine::Ref<CommonEnemySlime> slime;
  std::size_t slimes_at_kill = 0;
  void FixedUpdate() override {
    CommonEnemySlime* s = slime.Get();
    if (s == nullptr || s->DivisionNum() == 0) return;
    slimes_at_kill = Slimes(world()).size();
    s->Dead();
    slime.Reset();
  }
};

// The splitting slime of area 10101's timed row: it splits after 3 tiles and
// again after 4 more; its first child splits once after 4 tiles; so one
// slime becomes four, and each split swells (sound 1124) and splits (1125).
TEST(CommonEnemySlime, OneSlimeSplitsIntoAtMostFour) {
  kind_test::AreaBattle b(10101);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-4, -5);
  auto* first = b.Spawn<CommonEnemySlime>(kSlime, -1, 4, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(kind_test::UntilControlable(b, first));
  // Tiles each slime walked before each of its splits began.
  std::vector<std::vector<int>> tiles_before_split;
  std::vector<engine::Ref<CommonEnemySlime>> seen;
  std::vector<int> walked;
  std::vector<std::pair<int, int>> at;
  for (int i = 0; i < 6000; ++i) {
    for (CommonEnemySlime* s : Slimes(*b.world)) {
      std::size_t k = 0;
      while (k < seen.size() && seen[k].Get() != s) ++k;
      if (k == seen.size()) {
        seen.emplace_back(s);
        tiles_before_split.emplace_back();
        walked.push_back(0);
        at.emplace_back(s->tileX, s->tileY);
      }
      if (at[k] != std::make_pair(s->tileX, s->tileY)) {
        at[k] = {s->tileX, s->tileY};
        ++walked[k];
      }
      if (s->GetDivisionState() == Division::Prepare && s->DivisionCnt() == 0) {
        tiles_before_split[k].push_back(walked[k]);
        walked[k] = 0;
      }
    }
    b.world->RunFixedSteps(1);
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(tiles_before_split[0], (std::vector<int>{3, 4}));
  EXPECT_EQ(tiles_before_split[1], (std::vector<int>{4})) << "the first child";
  EXPECT_TRUE(tiles_before_split[2].empty());
  EXPECT_TRUE(tiles_before_split[3].empty());
  for (const auto& s : seen) EXPECT_EQ(s.Get()->DivisionNum(), 2);
  EXPECT_TRUE(kind_test::Sounded(b, CommonEnemySlime::kSoundSwell));
  EXPECT_TRUE(kind_test::Sounded(b, CommonEnemySlime::kSoundSplit));
}

// A slime killed in the step in which it asked for its child still brings
// the child, which carries on the split count.
TEST(CommonEnemySlime, ASlimeKilledInTheFrameOfItsSplitStillBringsItsChild) {
  kind_test::AreaBattle b(10101);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-4, -5);
  auto* parent = b.Spawn<CommonEnemySlime>(kSlime, -1, 4, 1);
  ASSERT_NE(parent, nullptr);
  engine::SceneObject* killer = b.world->CreateObject("KillAfterSplit");
  auto* kill = killer->AddComponent<KillAfterSplit>();
  kill->slime = engine::Ref<CommonEnemySlime>(parent);
  ASSERT_TRUE(
      b.world->RunUntil([&] { return parent->state == game::EnemyObject::EnemyObjectState::DEAD; }, 3000));
  EXPECT_EQ(kill->slimes_at_kill, 1u) << "killed before the frame's end made the child";
  const auto slimes = Slimes(*b.world);
  ASSERT_EQ(slimes.size(), 2u) << "the dying parent and its child";
  CommonEnemySlime* child = slimes[0] == parent ? slimes[1] : slimes[0];
  EXPECT_EQ(child->DivisionNum(), 1);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(child->DivisionNum(), 1) << "kept through its start";
}

}  // namespace
