#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "game/battle/result/BattleResultBoxOpenAnimater.h"
#include "game/battle/result/BattleResultDropItem.h"
#include "game/battle/result/BattleResultDropItemSolo.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/sound/Snd.h"
#include "tests/battle/result/BattleResultWindowsTestSupport.h"
#include "tests/battle/result/ResultTestWorld.h"

namespace {

using result_test::Mode;
using result_test::ResultState;
using result_windows_test::BattleResultWindowsTest;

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

}  // namespace
