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
#include "tests/battle/result/ResultTestWorld.h"

namespace {

using result_test::Mode;
using result_test::ResultState;

class BattleResultWindowsTest : public result_test::ResultBattle {
 protected:
  game::BattleResultWindow1* w1() { return result()->Window1(); }
  game::BattleResultWindow2* w2() { return result()->Window2(); }
  // Taps the first window and runs until the second shows.
  void ToSecondWindow() {
    ASSERT_TRUE(result_test::TapResultWindow(*world()));
    ASSERT_TRUE(world()->RunUntil([&] { return result()->state() == ResultState::Result2; }, 120));
    world()->RunFrames(1);  // the window's start sequence runs on its first frame
  }
  // The seconds of the manual frames run so far.
  static constexpr double kFrame = 1.0 / 60.0;
};

// Nine items make three rows (4, 4, 1): the last row hides three cells; the
// ninth item shows opened at once, item k's box opens k x 0.02 s after its
// cell was filled.
TEST_F(BattleResultWindowsTest, NineItemsMakeThreeRowsAndOpenTheirBoxesOneAfterAnother) {
  StartBattle(10101);
  const int ids[] = {2001, 2002, 2101, 2102, 2201, 2202, 2301, 2302, 4001};
  for (int id : ids) player()->AddTreasure(id, 1);
  OpenResult(Mode::Win);
  ToSecondWindow();
  game::BattleResultWindow2* window = w2();
  ASSERT_EQ(window->ListItemCount(), 3);
  EXPECT_FALSE(window->no_drop_item_text->activeSelf());
  engine::RecyclingList* list = window->list_view.Get();
  std::vector<game::BattleResultDropItemSolo*> cells;
  const int shown[] = {4, 4, 1};
  for (int r = 0; r < 3; ++r) {
    engine::SceneObject* row = list->ItemAt(r);
    ASSERT_NE(row, nullptr) << r << " of a pool of " << list->PoolSize();
    auto* drop = row->GetComponent<game::BattleResultDropItem>();
    int active = 0;
    for (const auto& cell : drop->items) {
      if (cell->object().activeSelf()) {
        ++active;
        cells.push_back(cell.Get());
      }
    }
    EXPECT_EQ(active, shown[r]) << "row " << r;
  }
  ASSERT_EQ(cells.size(), 9u);
  // The ninth: its icon at once, at a quarter of its size, no box.
  game::ItemIcon* ninth = cells[8]->icon.Get();
  EXPECT_TRUE(ninth->object().activeSelf());
  EXPECT_FLOAT_EQ(ninth->object().LocalScale().x, 0.25f);
  // The first eight: the box of their rarity, each k x 0.02 s later.
  const auto& tables = world()->State<game::MasterTables>();
  std::vector<double> opened_at(8, -1);
  for (int frame = 1; frame <= 20; ++frame) {
    world()->RunFrames(1);
    for (int k = 0; k < 8; ++k) {
      const int rarity = tables.Get<game::MstItem>(ids[k])->rarity;
      auto* box = rarity == 1   ? cells[k]->box1_root.Get()
                  : rarity == 2 ? cells[k]->box2_root.Get()
                                : cells[k]->box3_root.Get();
      if (opened_at[k] < 0 && box->object().activeSelf()) opened_at[k] = frame * kFrame;
    }
  }
  for (int k = 0; k < 8; ++k) {
    EXPECT_GE(opened_at[k], k * 0.02 - 1e-9) << k;
    EXPECT_LE(opened_at[k], k * 0.02 + 2 * kFrame) << k;
    EXPECT_FALSE(cells[k]->icon->object().activeSelf()) << "the icon waits for its box, " << k;
  }
  world()->RunFrames(30);  // 0.5 s after the cells were filled
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(cells[k]->icon->object().activeSelf()) << k;
}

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

// Two goals met: bronze at 2 s, silver at 2.75 s after the window opened.
TEST_F(BattleResultWindowsTest, TwoGoalsRaiseTheMedalToSilver) {
  PatchArea(10101, {{"rankBattle", 1}, {"rankDamage", 100000}, {"rankTime", 0}});
  StartBattle(10101);
  OpenResult(Mode::Win);
  game::BattleResultWindow1* window = w1();
  EXPECT_TRUE(window->win->activeSelf());
  EXPECT_FALSE(window->lose->activeSelf());
  EXPECT_TRUE(window->rank_battle_ok->activeSelf());
  EXPECT_TRUE(window->rank_damage_ok->activeSelf());
  EXPECT_TRUE(window->rank_time_ng->activeSelf());
  double bronze_at = -1, silver_at = -1;
  for (int frame = 1; frame <= 240; ++frame) {
    world()->RunFrames(1);
    if (bronze_at < 0 && window->medal_bronze->activeSelf()) bronze_at = frame * kFrame;
    if (silver_at < 0 && window->medal_silver->activeSelf()) silver_at = frame * kFrame;
  }
  EXPECT_NEAR(bronze_at, 2.0, 2 * kFrame);
  EXPECT_NEAR(silver_at, 2.75, 2 * kFrame);
  EXPECT_FALSE(window->medal_bronze->activeSelf());
  EXPECT_FALSE(window->medal_gray->activeSelf());
  EXPECT_FALSE(window->medal_gold->activeSelf());
  EXPECT_EQ(window->MedalGrade(), 2);
  // The goal lines have faded in.
  EXPECT_FLOAT_EQ(window->rank_time_root->alpha, 1.0f);
}

// A lost battle shows every goal failed; the texts name the area's values.
TEST_F(BattleResultWindowsTest, GoalTextsAndALossShowingEveryGoalFailed) {
  StartBattle(10101);  // limitTime 180, rankTime 120, rankDamage 300
  OpenResult(Mode::Lose);
  game::BattleResultWindow1* window = w1();
  EXPECT_TRUE(window->lose->activeSelf());
  EXPECT_FALSE(window->win->activeSelf());
  EXPECT_EQ(window->area_name->text, world()->State<game::MasterTables>().Get<game::MstArea>(10101)->name);
  EXPECT_EQ(window->rank_time_text->text, "Win with 60 seconds or more left");
  EXPECT_EQ(window->rank_damage_text->text, "Take 300 damage or less");
  EXPECT_EQ(window->rank_battle_text->text, "Win the battle");
  for (auto* ng : {window->rank_battle_ng.Get(), window->rank_damage_ng.Get(), window->rank_time_ng.Get()})
    EXPECT_TRUE(ng->activeSelf());
  EXPECT_FLOAT_EQ(window->rank_battle_root->alpha, 0.0f);
  world()->RunFrames(240);
  EXPECT_EQ(window->MedalGrade(), 0);
  EXPECT_TRUE(window->medal_gray->activeSelf());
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
