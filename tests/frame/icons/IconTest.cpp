#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/icons/AreaIcon.h"
#include "game/frame/icons/IconBase.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/frame/icons/QuestBannerIcon.h"
#include "game/frame/icons/TsukaimaBannerIcon.h"
#include "game/frame/icons/TypeIcon.h"
#include "tests/support/TestWorld.h"

using Kind = game::PrefabFactory::PrefabType;
using testing_support::TestWorld;

namespace {

constexpr const char* kItemWithFrame = R"({"components":[{"type":"SpriteRenderer","sprite":"item"},
  {"type":"ItemIconCommonBase","back":"Back","frame":"Frame"}],
  "children":[{"name":"Back","components":[{"type":"SpriteRenderer","sprite":"back"}]},
              {"name":"Frame","components":[{"type":"SpriteRenderer","sprite":"frame"}]}]})";

class IconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes(world->types());
    world->CreateObject("Services")->AddComponent<game::PrefabFactory>();
    Write("Prefabs/ItemIcon/ItemIcon000005", kItemWithFrame);
    Write("Prefabs/ItemIcon/ItemIcon000007", kItemWithFrame);
    Write("Prefabs/ItemIcon/ItemIcon000009",
          R"({"components":[{"type":"SpriteRenderer","sprite":"plain"}]})");
    Write("Prefabs/MonsterIcon/MonsterIcon00001010",
          R"({"components":[{"type":"SpriteRenderer","sprite":"m"}]})");
    Write("Prefabs/AreaIcon/AreaIcon000003",
          R"({"transform":{"position":[5,6,0]},"components":[{"type":"SpriteRenderer","sprite":"area"}]})");
    Write("Prefabs/QuestBanner/QuestBanner000001",
          R"({"components":[{"type":"SpriteRenderer","sprite":"q"}]})");
    Write("Prefabs/TsukaimaBanner/TsukaimaBanner000100",
          R"({"components":[{"type":"SpriteRenderer","sprite":"t"}]})");
    panel = world->CreateObject("Panel");
    panel->SetLocalPosition({100, 0, 0});
  }
  // A template file whose root is named after the file, placed as the
  // content build places a bundle kind's template: under "Prefabs/" and as
  // its offline copy under "AssetBundleResources/Prefabs/".
  void Write(const std::string& rel, const std::string& text) {
    auto tree = nlohmann::json::parse(text);
    tree["name"] = std::filesystem::path(rel).filename().string();
    for (const std::string& place : {rel, "AssetBundleResources/" + rel}) {
      auto p = world->resources().Root() / (place + ".json");
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p) << tree.dump();
    }
  }
  template <class T>
  T* Icon(const std::string& name = "Icon") {
    return world->CreateObject(name, panel)->AddComponent<T>();
  }
  int Count(const std::string& name) {
    int n = 0;
    std::function<void(const engine::SceneObject*)> walk = [&](const engine::SceneObject* o) {
      n += o->name() == name && !o->IsBeingDestroyed();
      for (auto* c : o->children()) walk(c);
    };
    for (auto* r : world->roots()) walk(r);
    return n;
  }
  TestWorld world;
  engine::SceneObject* panel = nullptr;
};

TEST_F(IconTest, SecondSetIconInOneFrameLeavesOnlyTheSecondObject) {
  auto* icon = Icon<game::ItemIcon>();
  icon->SetIcon(5);
  icon->SetIcon(7);
  EXPECT_EQ(icon->MstId(), 7);
  world->RunFrames(3);
  ASSERT_NE(icon->LoadedObj(), nullptr);
  EXPECT_EQ(icon->LoadedObj()->name(), "ItemIcon000007");
  EXPECT_EQ(icon->object().children().size(), 1u);
  EXPECT_EQ(Count("ItemIcon000005"), 0) << "the cancelled load made nothing";
  EXPECT_TRUE(icon->IsReady());
  EXPECT_TRUE(icon->LoadedObj()->Find("Back")->activeSelf());
  EXPECT_TRUE(world.log.Contains("<color=red>LoadCoroutine Stopped : ItemIcon000007(Panel/Icon)</color>"));
}

TEST_F(IconTest, WithoutFrameHidesBackAndFrameAndAPlainIconIsNeverReady) {
  auto* framed = Icon<game::ItemIcon>("Framed");
  auto* plain = Icon<game::ItemIcon>("Plain");
  framed->SetIconWithoutFrame(5);
  plain->SetIconWithoutFrame(9);
  world->RunFrames(3);
  EXPECT_TRUE(framed->IsReady());
  EXPECT_FALSE(framed->LoadedObj()->Find("Back")->activeSelf());
  EXPECT_FALSE(framed->LoadedObj()->Find("Frame")->activeSelf());
  ASSERT_NE(plain->LoadedObj(), nullptr) << "shown all the same";
  EXPECT_FALSE(plain->IsReady());
}

TEST_F(IconTest, ArrivedObjectKeepsItsPlacementRelativeToTheIcon) {
  auto* icon = Icon<game::AreaIcon>();
  EXPECT_EQ(icon->AreaImage(), nullptr);
  icon->SetIcon(3);
  world->RunFrames(3);
  ASSERT_NE(icon->LoadedObj(), nullptr);
  EXPECT_EQ(icon->LoadedObj()->parent(), &icon->object());
  EXPECT_EQ(icon->LoadedObj()->LocalPosition(), (engine::Vec3{5, 6, 0}));
  EXPECT_FLOAT_EQ(icon->LoadedObj()->WorldPosition().x, 105);
  ASSERT_NE(icon->AreaImage(), nullptr);
  EXPECT_EQ(icon->AreaImage()->sprite, "area");
}

TEST_F(IconTest, MonsterIconLoadsTheEightDigitNameAndLogsEachStep) {
  auto* icon = Icon<game::MonsterIcon>();
  icon->SetIcon(1010);
  world->RunFrames(3);
  ASSERT_NE(icon->LoadedObj(), nullptr);
  EXPECT_EQ(icon->LoadedObj()->name(), "MonsterIcon00001010");
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info,
                                 "<color=red>LoadIcon Called : MonsterIcon00001010(Panel/Icon)</color>"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info,
                                 "<color=red>Load Complete : MonsterIcon00001010(Panel/Icon)</color>"));
  icon->SetIcon(1010);
  EXPECT_EQ(icon->LoadedObj(), nullptr) << "empty until the new one arrives";
  EXPECT_TRUE(world.log.Contains("<color=red>LoadedObj Destroyed : MonsterIcon00001010(Panel/Icon)</color>"));
  world->RunFrames(3);
  EXPECT_EQ(Count("MonsterIcon00001010"), 1) << "the old object is gone";
}

TEST_F(IconTest, IconFoundNowhereStaysEmptyAndStopsWaiting) {
  auto* icon = Icon<game::QuestBannerIcon>();
  icon->SetIcon(99);
  EXPECT_TRUE(icon->IsLoading());
  world->RunFrames(4);
  EXPECT_FALSE(icon->IsLoading()) << "the factory answered with nothing";
  EXPECT_EQ(icon->LoadedObj(), nullptr);
  EXPECT_FALSE(icon->IsLoaded());
  EXPECT_TRUE(icon->IsDone()) << "a waiter for the picture stops waiting";
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning,
                                 "<color=red>Load Failed : QuestBanner000099(Panel/Icon)</color>"));
  icon->SetIcon(1);
  EXPECT_FALSE(icon->IsDone()) << "a new load is under way";
  world->RunFrames(3);
  EXPECT_TRUE(icon->IsLoaded());
  EXPECT_TRUE(icon->IsDone());
}

TEST_F(IconTest, LoadsThatFindNothingRunTheirFailureStepAndAreaIconsCountAsDone) {
  auto* base = Icon<game::IconBase>("Base");
  int finished = 0, failed = 0;
  base->LoadIcon(
      "ItemIcon000404", Kind::ItemIcon, [&] { ++finished; }, [&] { ++failed; });
  auto* area = Icon<game::AreaIcon>("Area");
  area->SetIcon(404);
  EXPECT_FALSE(area->IsDone());
  world->RunFrames(4);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(area->IsDone());
  EXPECT_EQ(area->AreaImage(), nullptr);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning,
                                 "<color=red>Load Failed : AreaIcon000404(Panel/Area)</color>"));
  area->SetIcon(3);
  world->RunFrames(3);
  EXPECT_TRUE(area->IsDone());
  ASSERT_NE(area->AreaImage(), nullptr);
}

TEST_F(IconTest, ObjectsArrivingForADestroyedPanelAreNotPlacedAndNoFinishRuns) {
  auto* icon = Icon<game::IconBase>();
  int finished = 0;
  icon->LoadIcon("ItemIcon000005", Kind::ItemIcon, [&] { ++finished; });
  icon->LoadIconResource("ItemIcon000007", Kind::ItemIcon, [&] { ++finished; });
  world->DestroyNow(panel);
  world->RunFrames(4);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(Count("ItemIcon000005"), 0);
  EXPECT_EQ(Count("ItemIcon000007"), 0);
}

TEST_F(IconTest, ResourceVariantRunsItsFinishEvenWhenNothingArrived) {
  auto* icon = Icon<game::IconBase>();
  int finished = 0;
  icon->LoadIconResource("Missing", Kind::Dialog, [&] { ++finished; });
  world->RunFrames(2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(icon->LoadedObj(), nullptr);

  auto* banner = Icon<game::TsukaimaBannerIcon>("Banner");
  banner->SetIconFromResource(100);
  world->RunFrames(2);
  ASSERT_NE(banner->LoadedObj(), nullptr);
  EXPECT_EQ(banner->LoadedObj()->name(), "TsukaimaBanner000100");
}

TEST_F(IconTest, ReleaseIconDestroysTheShownObject) {
  auto* icon = Icon<game::ItemIcon>();
  icon->SetIcon(5);
  world->RunFrames(3);
  icon->ReleaseIcon();
  EXPECT_EQ(icon->LoadedObj(), nullptr);
  world->RunFrames(1);
  EXPECT_TRUE(icon->object().children().empty());
}

TEST_F(IconTest, FullPathJoinsTheNamesFromTheRoot) {
  engine::SceneObject* row = world->CreateObject("Row", panel);
  engine::SceneObject* leaf = world->CreateObject("Leaf", row);
  const struct {
    const engine::SceneObject* obj;
    const char* child;
    std::string want;
  } cases[] = {{leaf, "", "Panel/Row/Leaf"},
               {leaf, "Sub", "Panel/Row/Leaf/Sub"},
               {panel, "", "Panel/"},
               {panel, "Sub", "Panel/Sub"}};
  for (const auto& c : cases) EXPECT_EQ(game::IconBase::GetFullPath(c.child, c.obj), c.want);
}

TEST_F(IconTest, TypeIconShowsTheOneBadgeOfItsElement) {
  auto tree = nlohmann::json::parse(R"({"name":"Badge","components":[{"type":"TypeIcon",
      "type_icon_none":"None","type_icon_water":"Water","type_icon_ice":"Ice"}],
      "children":[{"name":"None"},{"name":"Water"},{"name":"Ice"}]})");
  engine::SceneObject* o = world->Instantiate(tree, "test");
  auto* badge = o->GetComponent<game::TypeIcon>();
  auto shown = [&] {
    std::string s;
    for (auto* c : o->children())
      if (c->activeSelf()) s += c->name();
    return s;
  };
  const struct {
    int type;
    std::string want;
  } cases[] = {{0, "None"}, {4, "Water"}, {8, "Ice"}, {3, ""}, {9, ""}, {-1, ""}};
  for (const auto& c : cases) {
    badge->SetType(static_cast<game::ElementType>(c.type));
    EXPECT_EQ(shown(), c.want) << c.type;
  }
}

}  // namespace
