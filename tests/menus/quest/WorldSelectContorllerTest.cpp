#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerQuestManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/menus/quest/QuestSelectListCell.h"
#include "game/menus/quest/WorldSelectContorller.h"
#include "game/menus/quest/WorldSelectListCell.h"
#include "tests/story/TalkTestWorld.h"
#include "tests/support/RecordingAnalytics.h"

namespace {

using game::NegaPosi;
using Mode = game::WorldSelectContorller::Mode;

// The quest and world menu as the home opens it, on the demo master rows;
// the player's taps go through the screen.
struct QuestMenu : story_test::TalkWorld {
  game::SaveData& save() { return world->State<game::GlobalData>().SaveData; }
  void Result(int area_id, int clear_state) {
    game::PlayerQuestManager::AddAreaData(*world, game::QuestAreaData{.play_count = 1,
                                                                      .win_count = clear_state >= 2 ? 1 : 0,
                                                                      .area_id = area_id,
                                                                      .clear_state = clear_state});
  }
  void PatchRow(const std::string& table, int mst_id, const nlohmann::json& patch) {
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
    nlohmann::json rows = nlohmann::json::parse(in);
    for (auto& r : rows)
      if (r["mst_id"] == mst_id) r.update(patch);
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(table, rows.dump())) << table;
  }
  // Opens the window and waits for its opening slide.
  bool Open() {
    game::PrefabFactory::CreateFromResource(
        *world, "SelectQuestWorld", game::PrefabFactory::PrefabType::QuestSelect,
        [this](engine::SceneObject* o) {
          menu = o ? o->GetComponent<game::WorldSelectContorller>() : nullptr;
          if (menu) menu->SetFinishEvent([this](NegaPosi r) { results.push_back(r); });
        });
    if (!Until([&] { return menu != nullptr; }, 10)) return false;
    Frames(65);
    return true;
  }
  template <class Cell>
  std::vector<Cell*> Cells(const char* page) {
    std::vector<Cell*> out;
    engine::SceneObject* content = world->Find(std::string("SelectQuestWorld/") + page + "/List/Content");
    if (content == nullptr) return out;
    for (engine::SceneObject* c : content->children())
      if (c->activeSelf())
        if (Cell* cell = c->GetComponent<Cell>()) out.push_back(cell);
    return out;
  }
  game::QuestSelectListCell* Quest(int id) {
    for (auto* c : Cells<game::QuestSelectListCell>("QuestWindow"))
      if (c->QuestData().mst_id == id) return c;
    return nullptr;
  }
  game::WorldSelectListCell* WorldCell(int id) {
    for (auto* c : Cells<game::WorldSelectListCell>("WorldWindow"))
      if (c->WorldData().mst_id == id) return c;
    return nullptr;
  }
  template <class Cell>
  void TapCell(Cell* cell) {
    ASSERT_NE(cell, nullptr);
    Tap(cell->button.Get()->object());
  }
  bool Blocked() {
    engine::SceneObject* r = menu ? menu->restrict_input.Get() : nullptr;
    return r != nullptr && r->activeInHierarchy();
  }
  bool Shown(const engine::Ref<engine::SceneObject>& o) {
    return o.Get() != nullptr && o.Get()->activeSelf();
  }

  game::WorldSelectContorller* menu = nullptr;
  std::vector<NegaPosi> results;
};

// Normal and Dungeon quests only, in table order; a quest whose required
// quest is not cleared is listed but cannot be tapped.
TEST(WorldSelectContorller, ListsTheNormalAndDungeonQuestsAndLocksUnmetRequirements) {
  QuestMenu w;
  w.PatchRow("MstQuest", 20000, {{"requireQuest", 10000}});
  ASSERT_TRUE(w.Open());
  std::vector<int> ids;
  for (const auto& q : w.menu->QuestList()) ids.push_back(q.mst_id);
  EXPECT_EQ(ids, (std::vector<int>{10000, 20000, 30000}));
  ASSERT_EQ(w.Cells<game::QuestSelectListCell>("QuestWindow").size(), 3u);
  EXPECT_EQ(w.Quest(10000)->quest_name.Get()->text, "The Night Empress");
  EXPECT_TRUE(w.Quest(10000)->button.Get()->IsInteractable());
  EXPECT_FALSE(w.Quest(20000)->button.Get()->IsInteractable());
  w.TapCell(w.Quest(20000));
  EXPECT_EQ(w.menu->NowMode(), Mode::QuestSelect);
  EXPECT_FALSE(w.Blocked());
}

// A locked world whose key is held shows its shine; a tap opens it: one
// save, one "unlock_world", input blocked for 8 s, then the cell open and
// the key still held. A locked world without its key cannot be tapped.
TEST(WorldSelectContorller, AHeldKeyOpensItsWorldWithTheEffect) {
  QuestMenu w;
  testing_support::AnalyticsEvents events;
  engine::Analytics::Replace(*w, std::make_unique<testing_support::RecordingAnalytics>(events));
  game::PlayerItemManager::AddItem(*w, 6001, 1);
  events.clear();
  ASSERT_TRUE(w.Open());
  w.TapCell(w.Quest(10000));
  w.Frames(65);
  game::WorldSelectListCell* moon = w.WorldCell(10500);
  ASSERT_NE(moon, nullptr);
  EXPECT_FALSE(moon->IsOpen());
  EXPECT_TRUE(moon->IsOpenable());
  EXPECT_TRUE(w.Shown(moon->unlockable_effect));
  EXPECT_TRUE(w.Shown(moon->lock_root));
  EXPECT_TRUE(moon->button.Get()->IsInteractable());
  w.TapCell(moon);
  EXPECT_TRUE(w.Blocked());
  ASSERT_TRUE(w.Until([&] { return w->Find("WorldOpenEffect") != nullptr; }, 10));
  game::SaveData reloaded(*w);
  ASSERT_EQ(reloaded.Load(), game::SaveData::LoadResult::Loaded);
  const game::QuestWorldData* saved = reloaded.questData.SearchWorld(10500);
  ASSERT_NE(saved, nullptr) << "saved when it opened";
  EXPECT_TRUE(saved->is_open);
  int unlocks = 0;
  for (const auto& e : events) unlocks += e.first == "unlock_world";
  EXPECT_EQ(unlocks, 1);
  w.Frames(60 * 8 - 30);
  EXPECT_TRUE(w.Blocked()) << "8 seconds";
  w.Frames(60);
  EXPECT_FALSE(w.Blocked());
  moon = w.WorldCell(10500);
  EXPECT_TRUE(moon->IsOpen());
  EXPECT_FALSE(w.Shown(moon->lock_root));
  EXPECT_FALSE(w.Shown(moon->unlockable_effect));
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 6001), 1) << "the key stays";
  EXPECT_TRUE(w.results.empty());

  w.Tap(w.menu->object().Find("WorldWindow/BackButton")->GetComponent<engine::Button>()->object());
  EXPECT_EQ(w.menu->NowMode(), Mode::QuestSelect);
  w.Frames(65);
  w.TapCell(w.Quest(20000));
  w.Frames(65);
  game::WorldSelectListCell* frost = w.WorldCell(20100);
  ASSERT_NE(frost, nullptr);
  EXPECT_FALSE(frost->IsOpenable());
  EXPECT_FALSE(frost->button.Get()->IsInteractable()) << "no Frost Key";
}

// An open world sets the selection and gives Positive 0.5 s later; a second
// tap during the exit gives no second result. Backing out of the quests
// gives Negative.
TEST(WorldSelectContorller, AnOpenWorldGivesPositiveOnceAndBackGivesNegative) {
  QuestMenu w;
  ASSERT_TRUE(w.Open());
  w.TapCell(w.Quest(10000));
  w.Frames(65);
  game::WorldSelectListCell* meadow = w.WorldCell(10100);
  ASSERT_NE(meadow, nullptr);
  EXPECT_EQ(meadow->world_name.Get()->text, "Greenleaf Meadow");
  w.TapCell(meadow);
  EXPECT_EQ(game::MenuGameData::Instance(*w).SelectedWorldID, 10100);
  EXPECT_EQ(w.menu->NowMode(), Mode::GoToAreaSelect);
  w.menu->OnBackWorld();  // the back button during the exit slide
  w.TapCell(meadow);
  w.Frames(20);
  EXPECT_TRUE(w.results.empty()) << "not before the slide has ended";
  w.Frames(30);
  EXPECT_EQ(w.results, (std::vector<NegaPosi>{NegaPosi::Positive}));
  EXPECT_EQ(w->Find("SelectQuestWorld"), nullptr);

  QuestMenu b;
  ASSERT_TRUE(b.Open());
  b.Tap(*b.menu->object().Find("QuestWindow/BackButton"));
  b.TapCell(b.Quest(10000));  // during the exit: ignored
  b.Frames(40);
  EXPECT_EQ(b.results, (std::vector<NegaPosi>{NegaPosi::Negative}));
}

// Clear follows every area at 2 or more, Complete every area at 5; an area
// without a record shows neither.
TEST(WorldSelectContorller, ClearAndCompleteMarksFollowTheAreas) {
  struct Case {
    int last_area_state;  // of area 10105; -1: no record
    int others;
    bool clear;
    bool complete;
  };
  for (const Case c : {Case{2, 2, true, false}, Case{5, 5, false, true}, Case{-1, 5, false, false},
                       Case{1, 5, false, false}}) {
    QuestMenu w;
    for (int area = 10101; area <= 10104; ++area) w.Result(area, c.others);
    if (c.last_area_state >= 0) w.Result(10105, c.last_area_state);
    ASSERT_TRUE(w.Open());
    game::QuestSelectListCell* quest = w.Quest(10000);
    EXPECT_FALSE(w.Shown(quest->clear)) << "the quest has a second world";
    w.TapCell(quest);
    w.Frames(65);
    game::WorldSelectListCell* meadow = w.WorldCell(10100);
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(w.Shown(meadow->clear), c.clear) << c.last_area_state;
    EXPECT_EQ(w.Shown(meadow->complete), c.complete) << c.last_area_state;
  }
}

}  // namespace
