#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resource/Template.h"
#include "game/GameSetup.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"
#include "tests/frame/PrefabFactoryTestSupport.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"

using game::PrefabFactory;
using game::PrefabName;
using Kind = game::PrefabFactory::PrefabType;
using testing_support::TestWorld;

namespace {

TEST(PrefabName, PadsAsStatedForEachKind) {
  const struct {
    std::string got, want;
  } cases[] = {
      {PrefabName::BattleMap(10510), "BattleMap00010510"},
      {PrefabName::MonsterIcon(3), "MonsterIcon00000003"},
      {PrefabName::BattleShadow(2), "BattleShadow2"},
      {PrefabName::BattleShadow(12), "BattleShadow12"},
      {PrefabName::ItemIcon(1234567), "ItemIcon1234567"},
      {PrefabName::ItemIcon(1001), "ItemIcon001001"},
      {PrefabName::TsukaimaIcon(100), "TsukaimaIcon000100"},
      {PrefabName::TsukaimaChara(100), "TsukaimaChara000100"},
      {PrefabName::TsukaimaBattleChara(200), "TsukaimaBattleChara000200"},
      {PrefabName::TsukaimaBattleIcon(300), "TsukaimaBattleIcon000300"},
      {PrefabName::TsukaimaMagic(10001), "TsukaimaMagicIcon010001"},
      {PrefabName::BasicMagic(1001), "BasicMagicIcon001001"},
      {PrefabName::Area(10101), "AreaIcon010101"},
      {PrefabName::WorldBG(10100), "WorldBG010100"},
      {PrefabName::World(1000), "WorldIcon001000"},
      {PrefabName::Quest(10000), "QuestIcon010000"},
      {PrefabName::BattleCard(4001), "BattleCardIcon004001"},
      {PrefabName::BattleEnemy(1010), "BattleEnemy001010"},
      {PrefabName::Bullet(123), "Bullet000123"},
      {PrefabName::Magic(10001), "Magic010001"},
      {PrefabName::SkillBG(10011), "SkillBG010011"},
      {PrefabName::SkillCutin(100), "SkillCutin000100"},
      {PrefabName::BattleItemTimeline(3001), "BattleItem003001"},
      {PrefabName::TsukaimaBannerIcon(100), "TsukaimaBanner000100"},
      {PrefabName::QuestBanner(1000), "QuestBanner001000"},
      {PrefabName::WorldBanner(10500), "WorldBanner010500"},
      {PrefabName::MonsterIcon(100105), "MonsterIcon00100105"},
      {PrefabName::ItemIcon(0), "ItemIcon000000"},
      {PrefabName::ItemIcon(-5), "ItemIcon-000005"},
      {PrefabName::BattleMap(INT_MIN), "BattleMap-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(PrefabFactoryKinds, EveryKindHasItsDirectory) {
  const char* names[] = {"Dialog",        "QuestSelect", "AreaIcon",
                         "Equipment",     "BattleMap",   "TsukaimaBattleChara",
                         "TsukaimaChara", "Talk",        "BattleEnemy",
                         "BattleShadow",  "Bullet",      "BattleParticle",
                         "SkillTimeline", "SkillBG",     "SkillCutin",
                         "BattleCard",    "ItemIcon",    "TsukaimaBattleThumbnail",
                         "TsukaimaIcon",  "Result",      "TsukaimaBanner",
                         "WorldBG",       "EventTalk",   "QuestBanner",
                         "WorldBanner",   "BattleTalk",  "MonsterIcon"};
  static_assert(std::size(names) == PrefabFactory::kTypeCount);
  for (int i = 0; i < PrefabFactory::kTypeCount; ++i) {
    const std::string want = i == 0 ? "Dialogs/" : std::string(names[i]) + "/";
    EXPECT_EQ(PrefabFactory::Directory(static_cast<Kind>(i)), want) << i;
  }
  EXPECT_EQ(PrefabFactory::Directory(static_cast<Kind>(27)), "");
  EXPECT_EQ(PrefabFactory::Directory(static_cast<Kind>(-1)), "");
}

using frame_test::PrefabFactoryTest;

TEST_F(PrefabFactoryTest, BuiltInLoadTakesTheKindsDirectoryAndArrivesOnALaterFrame) {
  Write("Prefabs/Dialogs/Same", "FromDialogs");
  Write("Prefabs/QuestSelect/Same", "FromQuestSelect");
  Calls dialog, quest;
  PrefabFactory::CreateFromResource(*world, "Same", Kind::Dialog, dialog.Event());
  PrefabFactory::CreateFromResource(*world, "Same", Kind::QuestSelect, quest.Event());
  EXPECT_EQ(dialog.count, 0) << "never inside the call";
  world->RunFrames(1);
  ASSERT_EQ(dialog.count, 1);
  ASSERT_EQ(quest.count, 1);
  EXPECT_EQ(dialog.last->name(), "FromDialogs");
  EXPECT_EQ(quest.last->name(), "FromQuestSelect");
  EXPECT_EQ(dialog.last->parent(), nullptr) << "at the scene's root";
  EXPECT_EQ(dialog.last->LocalPosition(), (engine::Vec3{3, 4, 0}));
  EXPECT_NE(dialog.last, quest.last);
}

TEST_F(PrefabFactoryTest, TwoRequestsForOneNameGiveTwoInstances) {
  Write("Prefabs/Talk/TalkMessage", "TalkMessage");
  Calls a, b;
  PrefabFactory::CreateFromResource(*world, "TalkMessage", Kind::Talk, a.Event());
  PrefabFactory::CreateFromResource(*world, "TalkMessage", Kind::Talk, b.Event());
  world->RunFrames(1);
  ASSERT_TRUE(a.last && b.last);
  EXPECT_NE(a.last, b.last);
}

TEST_F(PrefabFactoryTest, MissingBuiltInTemplateLogsAndCallsBackWithNothingOnce) {
  Calls calls;
  calls.last = reinterpret_cast<engine::SceneObject*>(1);
  PrefabFactory::CreateFromResource(*world, "Nope", Kind::Dialog, calls.Event());
  world->RunFrames(1);
  EXPECT_EQ(calls.count, 1);
  EXPECT_EQ(calls.last, nullptr);
  world->RunFrames(3);
  EXPECT_EQ(calls.count, 1);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "<color=red>アセット読み込み失敗</color>:Nope"));
  EXPECT_EQ(LinesWith("Nope"), 1);
}

TEST_F(PrefabFactoryTest, StoppedLoadDeliversNothing) {
  Write("Prefabs/Result/BattleResult", "BattleResult");
  Calls calls;
  const engine::RoutineId handle =
      PrefabFactory::CreateFromResource(*world, "BattleResult", Kind::Result, calls.Event());
  EXPECT_NE(handle, 0u);
  PrefabFactory::StopLoad(*world, handle);
  world->RunFrames(3);
  EXPECT_EQ(calls.count, 0);
  EXPECT_EQ(world->Find("BattleResult"), nullptr) << "nothing was created";
}

TEST_F(PrefabFactoryTest, LoadOutlivesTheSceneThatAskedForIt) {
  Write("Prefabs/Dialogs/Config", "Config");
  auto* scene_obj = world->CreateObject("SceneThing");
  Calls calls;
  PrefabFactory::CreateFromResource(*world, "Config", Kind::Dialog, calls.Event());
  world->Destroy(scene_obj);
  world->RunFrames(2);
  EXPECT_EQ(calls.count, 1);
}

// A component that asks for objects and records what reaches it.
struct Asker : engine::Component {
  std::vector<engine::SceneObject*> got;
};

TEST_F(PrefabFactoryTest, CreationForAnOwnerReachesItOnlyWhileItLives) {
  Write("Prefabs/Dialogs/Popup", "Popup");
  Write("AssetBundleResources/Prefabs/ItemIcon/Icon", "Icon");
  const struct {
    const char* why;
    const char* name;
    PrefabFactory::Source from;
    bool owner_dies;     // destroyed before the object arrives
    bool reaches_owner;  // the callback runs
    bool object_stays;   // the created object outlives the frame after arrival
  } cases[] = {
      {"a living owner receives its object", "Popup", PrefabFactory::Source::Resources, false, true, true},
      {"through the bundles' places", "Icon", PrefabFactory::Source::Bundles, false, true, true},
      {"a missing template reaches the owner as null", "Nope", PrefabFactory::Source::Resources, false, true,
       false},
      {"an owner gone first gets nothing and the object goes", "Popup", PrefabFactory::Source::Resources,
       true, false, false},
      {"likewise through the bundles", "Icon", PrefabFactory::Source::Bundles, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Asker* asker = world->CreateObject("Asker")->AddComponent<Asker>();
    const Kind kind = c.from == PrefabFactory::Source::Resources ? Kind::Dialog : Kind::ItemIcon;
    int calls = 0;
    const engine::RoutineId load = PrefabFactory::CreateFor(
        *asker, c.name, kind,
        [&calls](Asker& a, engine::SceneObject* o) {
          ++calls;
          a.got.push_back(o);
        },
        c.from);
    ASSERT_NE(load, 0u);
    if (c.owner_dies) world->DestroyNow(&asker->object());
    world->RunFrames(4);
    EXPECT_EQ(calls, c.reaches_owner ? 1 : 0);
    EXPECT_EQ(world->Find(c.name) != nullptr, c.object_stays);
    if (c.reaches_owner) {
      EXPECT_EQ(asker->got.front(), world->Find(c.name));
    }
    if (engine::SceneObject* o = world->Find(c.name)) world->DestroyNow(o);
    if (!c.owner_dies) world->DestroyNow(&asker->object());
    world.log.Clear();
  }
}

TEST(PrefabFactoryContent, EveryKindShipsTemplatesThatBuildWithoutAnError) {
  testing_support::GameWorld w;
  const auto root = w->resources().Root() / "Prefabs";
  int built = 0;
  for (int i = 0; i < PrefabFactory::kTypeCount; ++i) {
    const auto dir = root / std::string(PrefabFactory::DirectoryPath[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int in_dir = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string rel = "Prefabs/" +
                              std::string(PrefabFactory::DirectoryPath[static_cast<std::size_t>(i)]) +
                              e.path().stem().string();
      auto tmpl = w->resources().LoadTemplate(rel);
      ASSERT_TRUE(tmpl) << rel;
      engine::SceneObject* o = w->Instantiate(*tmpl);
      ASSERT_NE(o, nullptr) << rel;
      EXPECT_EQ(o->name(), e.path().stem().string()) << "named as its file";
      EXPECT_FALSE(o->components().empty() && o->children().empty()) << rel << " is an empty object";
      w->DestroyNow(o);
      ++in_dir;
      ++built;
    }
    EXPECT_GT(in_dir, 0) << dir;
  }
  EXPECT_EQ(w.log.Errors(), 0);
  EXPECT_GT(built, 100);
}

TEST(PrefabFactoryContent, EveryIconTheDemoDataNamesExists) {
  testing_support::GameWorld w;
  game::MasterAccess(*w).LoadBuiltInTables();
  auto& tables = w->State<game::MasterTables>();
  std::vector<std::string> names;
  for (const auto& r : tables.Instance<game::MstItem>().DataList())
    names.push_back("ItemIcon/" + PrefabName::ItemIcon(r.mst_id));
  for (const auto& r : tables.Instance<game::MstEnemy>().DataList())
    names.push_back("MonsterIcon/" + PrefabName::MonsterIcon(r.mst_id));
  for (const auto& r : tables.Instance<game::MstTsukaima>().DataList()) {
    names.push_back("TsukaimaIcon/" + PrefabName::TsukaimaIcon(r.mst_id));
    names.push_back("TsukaimaBanner/" + PrefabName::TsukaimaBannerIcon(r.mst_id));
    names.push_back("TsukaimaBattleThumbnail/" + PrefabName::TsukaimaBattleIcon(r.mst_id));
  }
  for (const auto& r : tables.Instance<game::MstBattleItem>().DataList())
    names.push_back("BattleCard/" + PrefabName::BattleCard(r.mst_id));
  for (const auto& r : tables.Instance<game::MstArea>().DataList())
    names.push_back("AreaIcon/" + PrefabName::Area(r.areaIcon));
  for (const auto& r : tables.Instance<game::MstQuest>().DataList())
    names.push_back("QuestBanner/" + PrefabName::QuestBanner(r.mst_id));
  for (const auto& r : tables.Instance<game::MstWorld>().DataList()) {
    names.push_back("WorldBanner/" + PrefabName::WorldBanner(r.mst_id));
    names.push_back("WorldBG/" + PrefabName::WorldBG(r.mst_id));
  }
  ASSERT_GT(names.size(), 50u);
  // Where the factory finds it: built in, an offline copy or a built bundle.
  for (const auto& n : names) {
    const auto slash = n.find('/');
    EXPECT_NE(testing_support::BundleFixture::FindTemplate(*w, n.substr(0, slash + 1), n.substr(slash + 1)),
              nullptr)
        << n;
  }
}

}  // namespace
