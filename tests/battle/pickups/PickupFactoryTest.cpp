#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/pickups/BattleExpOrbFactory.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/battle/pickups/BattleTreasureBoxFactory.h"
#include "game/frame/sound/MainGameSE.h"
#include "tests/battle/BattleTestWorld.h"

using nlohmann::json;

namespace {

constexpr const char* kOrb100 = "Prefabs/BattleExpOrb/BattleExpOrb100";
constexpr const char* kOrb10 = "Prefabs/BattleExpOrb/BattleExpOrb010";
constexpr const char* kOrb1 = "Prefabs/BattleExpOrb/BattleExpOrb001";
constexpr const char* kJewel100 = "Prefabs/BattleJewel/BattleJewel100";
constexpr const char* kJewel10 = "Prefabs/BattleJewel/BattleJewel010";
constexpr const char* kJewel1 = "Prefabs/BattleJewel/BattleJewel001";
constexpr const char* kBox1 = "Prefabs/BattleTreasureBox/BattleTreasureBox1";
constexpr const char* kBox2 = "Prefabs/BattleTreasureBox/BattleTreasureBox2";
constexpr const char* kBox3 = "Prefabs/BattleTreasureBox/BattleTreasureBox3";

// A battle World (CONTROLABLE) with the three managers, the one-shot sound
// throttle and factories made from the game's own pickup templates.
class PickupWorld {
 public:
  PickupWorld() {
    engine::SceneObject* managers = w->CreateObject("Managers");
    managers->AddComponent<game::BattleExpOrbManager>();
    managers->AddComponent<game::BattleJewelManager>();
    managers->AddComponent<game::BattleTreasureBoxManager>();
    se = managers->AddComponent<game::MainGameSE>();
    w.SetTable("MstItem",
               json::array({Item(2001, 0), Item(2002, 1), Item(2003, 2), Item(2004, 3), Item(2005, 4)}));
  }

  static json Item(int id, int rarity) { return {{"id", id}, {"mst_id", id}, {"rarity", rarity}}; }

  // A factory object of that type with those template paths and counters
  // at (10 * i, 400) under it; its field naming them is target or targets.
  engine::SceneObject* MakeFactory(const std::string& type, const std::vector<std::string>& source,
                                   int counters = 1) {
    json components = json::array();
    json comp = {{"type", type}, {"source", source}, {"root", "Root"}, {"root_move", "RootMove"}};
    json kids = json::array({{{"name", "Root"}}});
    json move = {{"name", "RootMove"}, {"children", json::array()}};
    json names = json::array();
    for (int i = 0; i < counters; ++i) {
      const std::string name = "Counter" + std::to_string(i + 1);
      move["children"].push_back({{"name", name}, {"transform", {{"position", {10.0 * i, 400.0, 0.0}}}}});
      names.push_back("RootMove/" + name);
    }
    kids.push_back(move);
    if (type == "BattleTreasureBoxFactory")
      comp["targets"] = names;
    else
      comp["target"] = counters > 0 ? names[0] : json("");
    components.push_back(comp);
    return w->Instantiate(json{{"name", type}, {"components", components}, {"children", kids}}, "test");
  }

  template <class Manager, class Object>
  std::vector<int> ActiveKeys() {
    std::vector<int> keys;
    if (Manager* m = Manager::Instance(*w))
      for (const auto& r : m->ActiveObjects())
        if (const auto* o = dynamic_cast<const Object*>(r.Get())) keys.push_back(o->PoolKey());
    return keys;
  }

  battle_test::BattleWorld w;
  game::MainGameSE* se = nullptr;
};

struct SplitCase {
  const char* name;
  std::vector<std::string> source;
  int total;
  std::vector<int> pieces;  // the values created, in creation order
};

const std::vector<SplitCase>& SplitCases() {
  static const std::vector<SplitCase> cases = {
      {"LargestFirst", {kOrb100, kOrb10, kOrb1}, 125, {100, 10, 1, 10, 1, 1, 1, 1}},
      {"SmallestFirst", {kOrb1, kOrb10, kOrb100}, 125, {1, 10, 100, 1, 10, 1, 1, 1}},
      {"Exact", {kOrb100, kOrb10, kOrb1}, 111, {100, 10, 1}},
      {"Zero", {kOrb100, kOrb10, kOrb1}, 0, {}},
      {"Negative", {kOrb100, kOrb10, kOrb1}, -3, {}},
  };
  return cases;
}

TEST(BattleExpOrbFactory, SplitsATotalPassByPassInSourceOrder) {
  for (const SplitCase& c : SplitCases()) {
    PickupWorld pw;
    pw.MakeFactory("BattleExpOrbFactory", c.source);
    auto* factory = game::BattleExpOrbFactory::Instance(*pw.w);
    ASSERT_NE(factory, nullptr) << c.name;
    ASSERT_EQ(factory->Source().size(), 3u) << c.name;
    factory->Create({5, 6, 0}, c.total);
    EXPECT_EQ((pw.ActiveKeys<game::BattleExpOrbManager, game::BattleExpOrbObject>()), c.pieces) << c.name;
    EXPECT_EQ(pw.w.w.log.Errors(), 0) << c.name;
  }
}

TEST(BattleJewelFactory, SplitsLikeOrbsAndPlaysItsDropSoundEvenForNothing) {
  struct Case {
    int total;
    std::vector<int> pieces;
  };
  for (const Case& c : std::vector<Case>{{125, {100, 10, 1, 10, 1, 1, 1, 1}}, {0, {}}, {-3, {}}}) {
    PickupWorld pw;
    pw.MakeFactory("BattleJewelFactory", {kJewel100, kJewel10, kJewel1});
    game::BattleJewelFactory::Instance(*pw.w)->Create({0, 0, 0}, c.total);
    EXPECT_EQ((pw.ActiveKeys<game::BattleJewelManager, game::BattleJewelObject>()), c.pieces) << c.total;
    EXPECT_EQ(pw.se->SEQueue(), std::vector<int>{game::BattleJewelFactory::kSoundDrop}) << c.total;
  }
}

// A rest no template fits (2 of 12 over a single piece of 5) ends the split
// with a logged drop instead of looping for ever; so do templates of no worth.
TEST(BattleExpOrbFactory, ARestNoTemplateFitsIsDroppedAndLogged) {
  PickupWorld pw;
  // Templates worth 5 and 0, made from the game's orb of 1 in a resource root of the test.
  testing_support::TempDir dir;
  const auto text = pw.w->resources().LoadText(kOrb1);
  ASSERT_TRUE(text.has_value());
  std::filesystem::create_directories(dir.path() / "Prefabs");
  for (int value : {5, 0}) {
    json tmpl = json::parse(*text);
    tmpl["components"][0]["get_exp"] = value;
    std::ofstream(dir.path() / "Prefabs" / ("Orb" + std::to_string(value) + ".json")) << tmpl.dump();
  }
  const std::filesystem::path real_root = pw.w->resources().Root();
  pw.w->resources().SetRoot(dir.path());
  pw.MakeFactory("BattleExpOrbFactory", {"Prefabs/Orb0", "Prefabs/Orb5"});
  pw.w->resources().SetRoot(real_root);
  auto* factory = game::BattleExpOrbFactory::Instance(*pw.w);
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "is worth 0; the split never uses it"));

  factory->Create({0, 0, 0}, 12);
  EXPECT_EQ((pw.ActiveKeys<game::BattleExpOrbManager, game::BattleExpOrbObject>()), (std::vector<int>{5, 5}));
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "2 of 12 fit no orb template and are dropped"));
}

TEST(BattleExpOrbFactory, WithoutTemplatesCreatesNothingAndEnds) {
  PickupWorld pw;
  pw.MakeFactory("BattleExpOrbFactory", {"Prefabs/BattleExpOrb/NoSuchOrb"});
  auto* factory = game::BattleExpOrbFactory::Instance(*pw.w);
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(factory->Source().empty());
  EXPECT_TRUE(
      pw.w.w.log.Contains(engine::LogLevel::Error, "template 'Prefabs/BattleExpOrb/NoSuchOrb' not found"));
  factory->Create({0, 0, 0}, 30);
  EXPECT_TRUE((pw.ActiveKeys<game::BattleExpOrbManager, game::BattleExpOrbObject>()).empty());
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "30 of 30 fit no orb template"));
}

TEST(BattleTreasureBoxFactory, RankFollowsRarityWithItsSound) {
  struct Case {
    int item;
    int rank;   // 0: nothing created
    int sound;  // 0: none
  };
  const std::vector<Case> cases = {{2004, 3, 1063}, {2003, 2, 1062}, {2001, 1, 1061},
                                   {2002, 1, 1061}, {2005, 1, 1061}, {9999, 0, 0}};
  for (const Case& c : cases) {
    PickupWorld pw;
    pw.MakeFactory("BattleTreasureBoxFactory", {kBox1, kBox2, kBox3}, 3);
    auto* factory = game::BattleTreasureBoxFactory::Instance(*pw.w);
    game::BattleTreasureBoxObject* box = factory->Create({0, 0, 0}, c.item);
    EXPECT_EQ(pw.se->SEQueue(), c.sound ? std::vector<int>{c.sound} : std::vector<int>{}) << c.item;
    if (c.rank == 0) {
      EXPECT_EQ(box, nullptr) << c.item;
      EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "no MstItem row 9999"));
      continue;
    }
    ASSERT_NE(box, nullptr) << c.item;
    EXPECT_EQ(box->rank, c.rank) << c.item;
    EXPECT_EQ(box->item_mst_id, c.item);
    // Counter i + 1 stands at (10 i, 400).
    EXPECT_FLOAT_EQ(box->dest_pos.x, 10.0f * static_cast<float>(c.rank - 1)) << c.item;
    EXPECT_FLOAT_EQ(box->dest_pos.y, 400.0f);
    EXPECT_EQ((pw.ActiveKeys<game::BattleTreasureBoxManager, game::BattleTreasureBoxObject>()),
              std::vector<int>{c.rank});
  }
}

TEST(BattleTreasureBoxFactory, ARankWithoutACounterPlaysItsSoundAndCreatesNothing) {
  PickupWorld pw;
  pw.MakeFactory("BattleTreasureBoxFactory", {kBox1, kBox2, kBox3}, 2);
  EXPECT_EQ(game::BattleTreasureBoxFactory::Instance(*pw.w)->Create({0, 0, 0}, 2004), nullptr);
  EXPECT_EQ(pw.se->SEQueue(), std::vector<int>{1063});
  EXPECT_TRUE((pw.ActiveKeys<game::BattleTreasureBoxManager, game::BattleTreasureBoxObject>()).empty());
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "no 'targets' entry for rank 3"));
}

TEST(BattleTreasureBoxFactory, ARankWithoutATemplatePlaysItsSoundAndCreatesNothing) {
  PickupWorld pw;
  pw.MakeFactory("BattleTreasureBoxFactory", {kBox1, kBox2}, 3);
  EXPECT_EQ(game::BattleTreasureBoxFactory::Instance(*pw.w)->Create({0, 0, 0}, 2004), nullptr);
  EXPECT_EQ(pw.se->SEQueue(), std::vector<int>{1063});
  EXPECT_TRUE(pw.w.w.log.Contains(engine::LogLevel::Error, "no BattleTreasureBoxObject template of 3"));
}

TEST(BattleJewelFactory, AJewelHoversOnTheShiftedRing) {
  PickupWorld pw;
  pw.MakeFactory("BattleJewelFactory", {kJewel1});
  auto* factory = game::BattleJewelFactory::Instance(*pw.w);
  for (int i = 0; i < 20; ++i) {
    game::BattleJewelObject* jewel = factory->CreateCore({0, 0, 0}, 1);
    ASSERT_NE(jewel, nullptr);
    jewel->appear_distance = 40;
    jewel->appear_distance_random = 10;
    jewel->Init({0, 0, 0}, {0, 400, 0});
    // Within 40 of (e, e) for some e in 0..10.
    const float e = (jewel->wait_pos.x + jewel->wait_pos.y) / 2;
    const float dx = jewel->wait_pos.x - e, dy = jewel->wait_pos.y - e;
    EXPECT_LE(std::sqrt(dx * dx + dy * dy), 40.01f);
    EXPECT_GE(jewel->tilt, -45.0f);
    EXPECT_LE(jewel->tilt, 44.0f);
    EXPECT_GE(jewel->wait_random_frame, 0);
    EXPECT_LT(jewel->wait_random_frame, jewel->random_frame);
  }
}

TEST(BattlePickupFactory, TheServiceClearsWhenTheFactoryIsDestroyed) {
  PickupWorld pw;
  engine::SceneObject* orbs = pw.MakeFactory("BattleExpOrbFactory", {kOrb1});
  engine::SceneObject* jewels = pw.MakeFactory("BattleJewelFactory", {kJewel1});
  engine::SceneObject* boxes = pw.MakeFactory("BattleTreasureBoxFactory", {kBox1}, 1);
  ASSERT_NE(game::BattleExpOrbFactory::Instance(*pw.w), nullptr);
  for (engine::SceneObject* o : {orbs, jewels, boxes}) pw.w->Destroy(o);
  pw.w->RunFrames(1);
  EXPECT_EQ(game::BattleExpOrbFactory::Instance(*pw.w), nullptr);
  EXPECT_EQ(game::BattleJewelFactory::Instance(*pw.w), nullptr);
  EXPECT_EQ(game::BattleTreasureBoxFactory::Instance(*pw.w), nullptr);
}

TEST(BulletObject, DeadDropsItsDestructJewelWhereItIs) {
  PickupWorld pw;
  pw.w.SetTable("MstAttack", json::array({battle_test::AttackRow(7, {{"destructJewel", 12}})}));
  pw.w.AddBulletSystem({7});
  pw.MakeFactory("BattleJewelFactory", {kJewel10, kJewel1});
  game::BulletObject* bullet = pw.w.factory->Create(7, 30, -20, 5, nullptr, nullptr, 0);
  ASSERT_NE(bullet, nullptr);
  bullet->Dead();
  EXPECT_EQ(bullet->state, game::BulletObject::BulletObjectState::END);
  EXPECT_EQ((pw.ActiveKeys<game::BattleJewelManager, game::BattleJewelObject>()),
            (std::vector<int>{10, 1, 1}));
  for (const auto& r : game::BattleJewelManager::Instance(*pw.w)->ActiveObjects()) {
    const auto* jewel = static_cast<const game::BattleJewelObject*>(r.Get());
    EXPECT_FLOAT_EQ(jewel->start_pos.x, 30.0f);
    EXPECT_FLOAT_EQ(jewel->start_pos.y, -20.0f) << "the ground point, without the height";
  }
}

}  // namespace
