/*
 * Runs the two-page menu as a small state machine over now_mode_. Start gathers the quests and
 * slides their page in; a tapped quest filters its worlds and swaps the pages; a tapped world
 * either ends the menu or is unlocked in place. Cells are filled through the list binders and
 * report taps back to the handlers here. Both ways out pass through a closing slide into Finish,
 * which reports the result and destroys the menu.
 */
#include "game/menus/quest/WorldSelectContorller.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/TweenAnimation.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerQuestManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/menus/quest/QuestSelectListCell.h"
#include "game/menus/quest/WorldOpenEffect.h"
#include "game/menus/quest/WorldSelectListCell.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& ref, bool on) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(on);
}

// Shows the list's first rows again: the content back at its top.
void ResetScroll(engine::RecyclingList& list) {
  // A normalized position of 1 is the top of the content, 0 its bottom.
  if (auto* sv = list.object().GetComponent<engine::ScrollView>()) sv->SetVerticalNormalizedPosition(1);
  list.Layout(true);
}

}  // namespace

void WorldSelectContorller::Start() {
  engine::World& w = world();
  quest_list_.clear();
  // Other quest types never reach the list. The rows are copied, and their order here is the index
  // order BindQuest relies on.
  for (const MstQuest& q : w.State<MasterTables>().Instance<MstQuest>().DataList())
    if (q.questType == QuestType::Normal || q.questType == QuestType::Dungeon) quest_list_.push_back(q);

  SetShown(world_window, false);
  SetShown(world_top, false);
  SetShown(quest_top, true);
  Slide(quest_window.Get(), 0, false, kSlideDelay);

  if (engine::RecyclingList* list = infinite_scroll_quest.Get()) {
    // The binder holds a Ref rather than this, so a call after the controller is gone finds null
    // and does nothing.
    const engine::Ref<WorldSelectContorller> self(this);
    list->SetBinder([self](engine::SceneObject& item, int index) {
      if (WorldSelectContorller* c = self.Get()) c->BindQuest(item, index);
    });
    list->SetItemCount(static_cast<int>(quest_list_.size()));
    ResetScroll(*list);
  } else {
    w.log().Error("SelectQuestWorld: object '" + object().Path() + "' has no quest list; no quest is shown");
  }
  SetShown(restrict_input, false);
}

void WorldSelectContorller::BindQuest(engine::SceneObject& item, int index) {
  // With 3 quests only indexes 0 to 2 are bound; for others the item keeps what it showed.
  if (index < 0 || index >= static_cast<int>(quest_list_.size())) return;
  if (QuestSelectListCell* cell = item.GetComponent<QuestSelectListCell>())
    cell->SetData(quest_list_[static_cast<std::size_t>(index)]);
}

void WorldSelectContorller::BindWorld(engine::SceneObject& item, int index) {
  if (index < 0 || index >= static_cast<int>(world_list_.size())) return;
  if (WorldSelectListCell* cell = item.GetComponent<WorldSelectListCell>())
    cell->SetData(world_list_[static_cast<std::size_t>(index)]);
}

void WorldSelectContorller::Slide(engine::SceneObject* page, float x, bool out, float delay,
                                  std::function<void()> done) {
  // A missing page counts as a slide already finished: done runs at once, so Back and Next still
  // close a menu that has no page object.
  if (page == nullptr) {
    if (done) done();
    return;
  }
  // Only x moves; y and z are taken when the slide is requested, not when its delay ends.
  const engine::Vec3 at = page->LocalPosition();
  engine::Tween& t = engine::TweenSystem::Of(world())
                         .Move(page, {x, at.y, at.z}, kSlideSeconds)
                         .SetEase(out ? engine::Ease::InBack : engine::Ease::OutBack)
                         .SetDelay(delay)
                         .SetLink(&object());
  if (done) t.OnComplete(std::move(done));
}

void WorldSelectContorller::OnQuestSelect(QuestSelectListCell& cell) {
  if (now_mode_ != Mode::QuestSelect) return;
  engine::World& w = world();
  const int quest_id = cell.QuestData().mst_id;
  MenuGameData::Instance(w).SelectedQuestID = quest_id;
  // The list must be refilled before SetItemCount below, because BindWorld reads world_list_ by
  // index.
  world_list_.clear();
  for (const MstWorld& row : w.State<MasterTables>().Instance<MstWorld>().DataList())
    if (row.questId == quest_id) world_list_.push_back(row);

  engine::RecyclingList* list = infinite_scroll_world.Get();
  // The binder is set on the first quest tap only. It reads whatever world_list_ holds at the
  // time, so later quests need just a new count.
  if (list != nullptr && !is_world_list_initialized_) {
    const engine::Ref<WorldSelectContorller> self(this);
    list->SetBinder([self](engine::SceneObject& item, int index) {
      if (WorldSelectContorller* c = self.Get()) c->BindWorld(item, index);
    });
    is_world_list_initialized_ = true;
  }
  SetShown(world_window, true);
  SetShown(world_top, true);
  SetShown(quest_top, false);
  if (list != nullptr) {
    list->SetItemCount(static_cast<int>(world_list_.size()));
    ResetScroll(*list);
  }
  // The quest page leaves to x -640 in 0.5 seconds while the world page waits 0.5 and then takes
  // 0.5, so the swap lasts about one second. The mode changes at once, without waiting for the
  // slides.
  Slide(quest_window.Get(), -kPageOffset, true, 0);
  Slide(world_window.Get(), 0, false, kSlideDelay);
  now_mode_ = Mode::WorldSelect;
}

void WorldSelectContorller::OnBackQuest() {
  if (now_mode_ != Mode::QuestSelect) return;
  if (engine::SceneObject* page = quest_window.Get()) {
    std::vector<engine::TweenAnimation*> anims;
    page->GetComponentsInChildren(anims, true);
    // Restarts just the tweens marked with the back id; others under the page are left alone.
    for (engine::TweenAnimation* anim : anims)
      if (anim->id == kBackTweenId) anim->Restart();
  }
  const engine::Ref<WorldSelectContorller> self(this);
  Slide(quest_window.Get(), kPageOffset, true, 0, [self] {
    if (WorldSelectContorller* c = self.Get()) c->Back();
  });
  // This mode matches no handler, so neither a second back tap nor a quest tap can start another
  // slide before Back runs.
  now_mode_ = Mode::GoToHome;
}

void WorldSelectContorller::OnWorldSelect(WorldSelectListCell& cell) {
  if (now_mode_ != Mode::WorldSelect) return;
  if (cell.IsOpen()) {
    // The id is stored before the slide starts, so it is in place when the finish event reports
    // Positive.
    MenuGameData::Instance(world()).SelectedWorldID = cell.WorldData().mst_id;
    const engine::Ref<WorldSelectContorller> self(this);
    Slide(world_window.Get(), -kPageOffset, true, 0, [self] {
      if (WorldSelectContorller* c = self.Get()) c->Next();
    });
    now_mode_ = Mode::GoToAreaSelect;
  } else if (cell.IsOpenable()) {
    // The mode stays WorldSelect, so the page works on once the unlock is over; the cell goes in
    // as a Ref because it may vanish during the waits.
    StartRoutine(OpenWorld(engine::Ref<WorldSelectListCell>(&cell)));
  }
}

void WorldSelectContorller::OnBackWorld() {
  if (now_mode_ != Mode::WorldSelect) return;
  SetShown(quest_top, true);
  SetShown(world_top, false);
  // Going back mirrors the way in: the world page leaves to x 640, and the quest page returns from
  // -640 to 0.
  Slide(world_window.Get(), kPageOffset, true, 0);
  Slide(quest_window.Get(), 0, false, kSlideDelay);
  now_mode_ = Mode::QuestSelect;
}

void WorldSelectContorller::Back() { Finish(NegaPosi::Negative); }

void WorldSelectContorller::Next() { Finish(NegaPosi::Positive); }

void WorldSelectContorller::Finish(NegaPosi result) {
  // The finish event can fire only once, however many closing paths arrive here. It runs before
  // Destroy, while the menu still exists.
  if (finished_) return;
  finished_ = true;
  if (finish_event_) finish_event_(result);
  world().Destroy(&object());
}

engine::Routine WorldSelectContorller::OpenWorld(engine::Ref<WorldSelectListCell> cell) {
  engine::World& w = world();
  // Copied before the first wait, since the cell may be rebound or gone later; the cell must exist
  // when the routine starts.
  const MstWorld row = cell.Get()->WorldData();
  SetShown(restrict_input, true);
  // The unlock is recorded and saved before anything plays, so leaving during the effect doesn't
  // lose it.
  PlayerQuestManager::OpenWorld(w, row.mst_id);
  w.State<GlobalData>().SaveData.Save();

  co_await engine::NextFrame();
  // Shared with the callback, which may run on a later frame; the routine polls the flag once per
  // frame.
  auto created = std::make_shared<bool>(false);
  PrefabFactory::CreateFor(
      *this, "WorldOpenEffect", PrefabFactory::PrefabType::QuestSelect,
      [created, row](WorldSelectContorller& c, engine::SceneObject* obj) {
        // An effect without its component, or none at all, still counts
        // as made: the cell is refreshed after the wait all the same.
        if (obj != nullptr) {
          if (WorldOpenEffect* e = obj->GetComponent<WorldOpenEffect>())
            e->SetData(row);
          else
            c.world().log().Warning(
                "SelectQuestWorld: 'WorldOpenEffect' has no WorldOpenEffect; nothing plays");
        }
        *created = true;
      });
  while (!*created) co_await engine::NextFrame();
  // Counted from the effect's creation. With the effect's default duration of 6 seconds, these 8
  // leave about 2 for its key icon to load.
  co_await engine::Seconds(kOpenWorldSeconds);
  // Setting the same row again makes the cell ask anew whether the world is open, which removes
  // the lock.
  if (WorldSelectListCell* c = cell.Get()) c->SetData(row);
  SetShown(restrict_input, false);
}

void WorldSelectContorller::Describe(engine::TypeBuilder<WorldSelectContorller>& t) {
  using C = WorldSelectContorller;
  t.Field("infinite_scroll_quest", &C::infinite_scroll_quest)
      .Field("infinite_scroll_world", &C::infinite_scroll_world)
      .Field("quest_window", &C::quest_window)
      .Field("world_window", &C::world_window)
      .Field("quest_top", &C::quest_top)
      .Field("world_top", &C::world_top)
      .Field("restrict_input", &C::restrict_input)
      .Action("OnBackQuest", &C::OnBackQuest)
      .Action("OnBackWorld", &C::OnBackWorld);
}

}  // namespace game
