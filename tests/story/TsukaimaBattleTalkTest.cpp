#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterAccess.h"
#include "game/frame/sound/MainGameSE.h"
#include "game/story/TsukaimaBattleTalk.h"
#include "game/story/TsukaimaBattleTalkFactory.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using game::TsukaimaBattleTalk;
using game::TsukaimaBattleTalkFactory;

// A real battle of the area, run until it takes input.
struct BattleRig {
  explicit BattleRig(int area) : bundles(*world) { scene = bundles.StartAreaBattle(area); }
  TsukaimaBattleTalkFactory* factory() { return TsukaimaBattleTalkFactory::Instance(*world); }
  game::BattleTsukaimaObject* familiar() {
    return scene != nullptr && !scene->players.empty() && scene->players[0]
               ? scene->players[0]->TsukaimaObject()
               : nullptr;
  }
  TsukaimaBattleTalk* Shown() {
    auto* f = factory();
    return f != nullptr && f->ActiveList().size() == 1 ? f->ActiveList()[0].Get() : nullptr;
  }
  static std::string Line(const TsukaimaBattleTalk& b) { return b._Text.Get() ? b._Text.Get()->text : "?"; }

  testing_support::GameWorld world;
  testing_support::BundleFixture bundles;
  game::Scene_Battle* scene = nullptr;
};

// The battle's start shows the familiar's line for the area above it, with
// its sound and the needle of its column; an ended balloon is reused.
TEST(TsukaimaBattleTalk, TheBattleStartShowsTheAreaLineOverTheFamiliar) {
  BattleRig rig(1001);
  ASSERT_NE(rig.scene, nullptr);
  TsukaimaBattleTalk* balloon = rig.Shown();
  ASSERT_NE(balloon, nullptr);
  game::BattleTsukaimaObject* familiar = rig.familiar();
  ASSERT_NE(familiar, nullptr);
  EXPECT_EQ(BattleRig::Line(*balloon), "My first battle... I will do my best!");
  EXPECT_EQ(balloon->_State, TsukaimaBattleTalk::State::Active);
  EXPECT_TRUE(balloon->object().activeInHierarchy());
  EXPECT_FLOAT_EQ(balloon->y, familiar->y + 160);
  EXPECT_FLOAT_EQ(balloon->object().LocalPosition().y, familiar->y + 160);
  EXPECT_EQ(balloon->ShownNeedle(), familiar->tileX + 5);
  int shown = 0;
  for (const auto& n : balloon->_BalloonNeedles) shown += n.Get() != nullptr && n.Get()->activeSelf();
  EXPECT_EQ(shown, 1);
  const auto& queue = game::MainGameSE::Instance(*rig.world)->SEQueue();
  EXPECT_NE(std::find(queue.begin(), queue.end(), TsukaimaBattleTalk::kSoundId), queue.end());
  EXPECT_NE(&balloon->object(), rig.factory()->_Source.Get()) << "a clone, not the hidden source";
  EXPECT_FALSE(rig.factory()->_Source.Get()->activeSelf());

  // Its animation ends it: hidden, back in the pool; the next line reuses it.
  ASSERT_TRUE(rig.world->RunUntil([&] { return balloon->_State == TsukaimaBattleTalk::State::End; }, 600));
  EXPECT_FALSE(balloon->object().activeSelf());
  EXPECT_TRUE(rig.factory()->ActiveList().empty());
  ASSERT_EQ(rig.factory()->RecycleObjects().size(), 1u);
  EXPECT_EQ(rig.factory()->Create(familiar, 1001), balloon);
  EXPECT_TRUE(rig.factory()->RecycleObjects().empty());
  EXPECT_TRUE(balloon->object().activeSelf());

  // Columns -5 and 5 take the end pictures; one outside them the nearest, logged once.
  struct Case {
    int column;
    int needle;
  } cases[] = {{-5, 0}, {5, 10}, {0, 5}, {-9, 0}, {12, 10}};
  const int kept = familiar->tileX;
  for (const Case& c : cases) {
    familiar->tileX = c.column;
    balloon->Init("x", *familiar);
    EXPECT_EQ(balloon->ShownNeedle(), c.needle) << c.column;
    EXPECT_TRUE(balloon->_BalloonNeedles[static_cast<std::size_t>(c.needle)].Get()->activeSelf()) << c.column;
  }
  familiar->tileX = kept;
  int warned = 0;
  for (const auto& e : rig.world.log.Entries())
    warned += e.line.find("has no needle picture") != std::string::npos;
  EXPECT_EQ(warned, 1);
  for (const auto& e : rig.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

// Without a line for the area, one of the familiar's general lines; a
// familiar with no rows, or none on the field, gets nothing.
TEST(TsukaimaBattleTalk, GeneralLinesElsewhereAndNothingWithoutRows) {
  BattleRig rig(10101);
  ASSERT_NE(rig.scene, nullptr);
  TsukaimaBattleTalk* balloon = rig.Shown();
  ASSERT_NE(balloon, nullptr);
  const std::string line = BattleRig::Line(*balloon);
  EXPECT_TRUE(line == "Let us go!" || line == "Leave it to me!") << line;
  for (int i = 0; i < 30; ++i) {
    const std::string drawn = rig.factory()->LotText(100, 10101);
    EXPECT_TRUE(drawn == "Let us go!" || drawn == "Leave it to me!") << drawn;
  }
  EXPECT_EQ(rig.factory()->LotText(100, 1001), "My first battle... I will do my best!");
  EXPECT_EQ(rig.factory()->LotText(999, 1001), "");
  EXPECT_EQ(rig.factory()->Create(nullptr, 10101), nullptr);
  EXPECT_EQ(rig.factory()->Create(nullptr, 10101), nullptr);
  int logged = 0;
  for (const auto& e : rig.world.log.Entries())
    logged += e.line.find("not on the field") != std::string::npos;
  EXPECT_EQ(logged, 1);
  // A source without the balloon's component (no ended balloon to reuse):
  // nothing shows, logged once.
  ASSERT_TRUE(rig.factory()->RecycleObjects().empty());
  rig.factory()->_Source.Reset(rig.world->CreateObject("PlainSource"));
  EXPECT_EQ(rig.factory()->Create(rig.familiar(), 10101), nullptr);
  EXPECT_EQ(rig.factory()->Create(rig.familiar(), 10101), nullptr);
  int no_balloon = 0;
  for (const auto& e : rig.world.log.Entries())
    no_balloon += e.line.find("has no TsukaimaBattleTalk") != std::string::npos;
  EXPECT_EQ(no_balloon, 1);
  // The familiar on the field, with its rows gone.
  ASSERT_TRUE(game::MasterAccess(*rig.world).SetMaster("MstBattleTsukaimaTalk", "[]"));
  EXPECT_EQ(rig.factory()->Create(rig.familiar(), 10101), nullptr);
}

}  // namespace
