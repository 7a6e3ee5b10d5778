#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "game/battle/result/BattleResultBoxOpenAnimater.h"
#include "game/battle/result/BattleResultDropItem.h"
#include "game/battle/result/BattleResultDropItemSolo.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/sound/Snd.h"
#include "tests/battle/result/BattleResultWindowsTestSupport.h"
#include "tests/battle/result/ResultTestWorld.h"

namespace {

using result_test::Mode;
using result_test::ResultState;
using result_windows_test::BattleResultWindowsTest;

// An item id without an item row hides its cell; no pickups show the empty text.
TEST_F(BattleResultWindowsTest, AnItemWithoutARowHidesItsCell) {
  StartBattle(10101);
  player()->AddTreasure(2001, 1);
  player()->AddTreasure(999999, 1);
  OpenResult(Mode::Lose);
  ToSecondWindow();
  ASSERT_EQ(w2()->DropItems().size(), 2u);
  EXPECT_EQ(w2()->DropItems()[1], nullptr);
  auto* drop = w2()->list_view->ItemAt(0)->GetComponent<game::BattleResultDropItem>();
  EXPECT_TRUE(drop->items[0]->object().activeSelf());
  EXPECT_FALSE(drop->items[1]->object().activeSelf());
  EXPECT_FALSE(drop->items[2]->object().activeSelf());
}

TEST_F(BattleResultWindowsTest, NoPickupsShowTheEmptyText) {
  StartBattle(10101);
  OpenResult(Mode::Lose);
  ToSecondWindow();
  EXPECT_EQ(w2()->ListItemCount(), 0);
  EXPECT_TRUE(w2()->no_drop_item_text->activeSelf());
}

// At 60 frames a second 1000 jewels are counted in four frames with one
// tick; the wall clock drives the count.
TEST_F(BattleResultWindowsTest, ThousandJewelsCountInFourFramesWithOneTick) {
  StartBattle(10101);
  player()->AddJewel(1000);
  OpenResult(Mode::Lose);
  const int total = result()->JewelTotalBefore();
  ToSecondWindow();
  game::BattleResultWindow2* window = w2();
  EXPECT_EQ(window->text_jewel_get->text, "1000");
  EXPECT_EQ(window->text_jewel_total->text, std::to_string(total));
  engine::ManualWallClock* clock = world()->manual_clock();
  ASSERT_NE(clock, nullptr);
  // Two seconds (scaled) before the count.
  int frames = 0;
  std::int64_t start = clock->NowMillis();
  auto run_frame = [&] {
    ++frames;
    clock->Set(start + (frames * 1000 + 30) / 60);
    world()->RunFrames(1);
  };
  while (frames < 200 && window->text_jewel_get->text == "1000") run_frame();
  ASSERT_LT(frames, 200);
  const int counting_from = frames;
  while (frames < 400 && window->text_jewel_get->text != "0") run_frame();
  EXPECT_EQ(frames - counting_from + 1, 4);
  EXPECT_EQ(window->text_jewel_total->text, std::to_string(total + 1000));
  EXPECT_EQ(window->JewelTicks(), 1);
  EXPECT_EQ(window->ExpTicks(), 0);
}

// A tick count of 0 or less plays no tick (logged); a clock jump of days is
// held to the gain.
TEST_F(BattleResultWindowsTest, NoTicksWithoutATickCountAndAClockJumpIsHeldToTheGain) {
  StartBattle(10101);
  player()->AddJewel(50);
  player()->AddExp(5000);
  OpenResult(Mode::Lose);
  w2()->jewel_snd_cnt = 0;
  w2()->exp_snd_cnt = 1000;
  ToSecondWindow();
  world()->RunFrames(125);
  engine::ManualWallClock* clock = world()->manual_clock();
  clock->Advance(std::int64_t{5} * 24 * 3600 * 1000);
  world()->RunFrames(2);
  EXPECT_EQ(w2()->text_jewel_get->text, "0");
  EXPECT_EQ(w2()->JewelTicks(), 0);
  EXPECT_TRUE(world().log.Contains(engine::LogLevel::Warning, "jewel_snd_cnt 0 is not above 0"));
  world()->RunFrames(40);  // the half-second pause, then the experience
  clock->Advance(std::int64_t{5} * 24 * 3600 * 1000);
  world()->RunFrames(2);
  EXPECT_EQ(w2()->text_exp_get->text, "0");
  EXPECT_EQ(w2()->ExpTicks(), 5);
}

// Without a world or quest row (or outside a normal quest) the default
// background shows; a normal quest's world hides it.
TEST_F(BattleResultWindowsTest, DefaultBackgroundWithoutAWorldOrQuestRow) {
  struct Case {
    int world_id, quest_id;
    bool default_bg;
  };
  const Case cases[] = {{10100, 10000, false}, {0, 10000, true}, {10100, 424242, true}, {1000, 1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("world " + std::to_string(c.world_id) + " quest " + std::to_string(c.quest_id));
    Fresh();
    StartBattle(10101);
    auto& menu = game::MenuGameData::Instance(*world());
    menu.SelectedWorldID = c.world_id;
    menu.SelectedQuestID = c.quest_id;
    OpenResult(Mode::Lose);
    EXPECT_EQ(result()->default_bg->activeSelf(), c.default_bg);
  }
}

// The result plays the win or the loss music on the music channel.
TEST_F(BattleResultWindowsTest, PlaysTheWinOrLossMusic) {
  for (Mode mode : {Mode::Win, Mode::Lose}) {
    Fresh();
    StartBattle(10101);
    OpenResult(mode);
    world()->RunFrames(2);
    const engine::AudioSource* source = game::Snd::Instance(*world())->Player(game::Snd::CH::BGM).source();
    ASSERT_TRUE(source && source->Clip());
    EXPECT_NE(source->Clip()->name.find(mode == Mode::Win ? "bgm_13_win" : "bgm_14_lose"), std::string::npos)
        << source->Clip()->name;
  }
}

}  // namespace
