// The area map's opening routine and the sequences it plays when a battle
// comes back: the first clear, the special-enemy defeat banner and the
// wanted offer.
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/icons/WorldBGIcon.h"
#include "game/frame/sound/Snd.h"
#include "game/menus/areamap/AreaInfoWindow.h"
#include "game/menus/areamap/AreaSelectController.h"
#include "game/menus/areamap/AreaSelectIcon.h"
#include "game/menus/areamap/AreaSelectRoad.h"

namespace game {

engine::Routine AreaSelectController::InitializeAreaSelect() {
  engine::World& w = world();
  const MenuGameData& menu = MenuGameData::Instance(w);

  // 1. The world's areas in table order.
  std::vector<const MstArea*> areas;
  for (const MstArea& area : w.State<MasterTables>().Instance<MstArea>().DataList())
    if (area.worldId == menu.SelectedWorldID) areas.push_back(&area);
  const int count = static_cast<int>(areas.size());
  if (count == 0)
    w.log().Warning("area map: world " + std::to_string(menu.SelectedWorldID) +
                    " has no areas; nothing is selected and only Back is taken");
  if (engine::RectTransform* content = scroll_content.Get()) {
    content->SetSize({content->Size().x, static_cast<float>(count) * icon_y});
    content->Relayout();  // what is anchored in the content follows its new height
  }
  icon_list_.clear();
  road_list_.clear();

  // 2. One button per area; 3. every picture has arrived or failed.
  for (int i = 0; i < count; ++i)
    if (AreaSelectIcon* icon = CreateIcon(*areas[static_cast<std::size_t>(i)], i))
      icon_list_.emplace_back(icon);
  auto pictures_done = [this] {
    for (const engine::Ref<AreaSelectIcon>& ref : icon_list_)
      if (const AreaSelectIcon* icon = ref.Get(); icon != nullptr && !icon->IsLoadDone()) return false;
    return true;
  };
  if (!pictures_done()) co_await engine::Until(pictures_done);

  // 4. The roads, road i from area i to area i + 1.
  road_list_.resize(static_cast<std::size_t>(count > 0 ? count - 1 : 0));
  for (int i = 0; i + 1 < count; ++i) {
    AreaSelectIcon* from = IconAt(i);
    AreaSelectIcon* to = IconAt(i + 1);
    if (from == nullptr || to == nullptr) continue;
    if (AreaSelectRoad* road = CreateRoad(*from, *to, i)) {
      road->mst_id = areas[static_cast<std::size_t>(i)]->mst_id;
      road_list_[static_cast<std::size_t>(i)].Reset(road);
    }
  }

  // 5. The sources hide; locks and tints.
  if (AreaSelectIcon* source = icon_source.Get()) source->object().SetActive(false);
  if (AreaSelectRoad* source = road_source.Get()) source->object().SetActive(false);
  for (const engine::Ref<AreaSelectIcon>& ref : icon_list_)
    if (AreaSelectIcon* icon = ref.Get()) icon->SetSelectable();
  for (const engine::Ref<AreaSelectRoad>& ref : road_list_)
    if (AreaSelectRoad* road = ref.Get()) road->SetSelectable();

  // 6. The start area in view (0 is the bottom, where area 0 lies).
  const int scroll_index = GetInitialScrollIndex(areas);
  if (engine::ScrollView* scroll = scroll_rect.Get())
    scroll->SetVerticalNormalizedPosition(
        count > 1 ? static_cast<float>(scroll_index) / static_cast<float>(count - 1) : 0.0f);

  // 7. The panel and the world's background.
  const bool is_play_clear = IsPlayClearArea();
  if (AreaInfoWindow* info = area_info_window.Get(); info != nullptr && count > 0)
    info->Reset(areas[static_cast<std::size_t>(scroll_index)]->mst_id, scroll_index);
  if (WorldBGIcon* background = bg.Get()) {
    background->SetIcon(menu.SelectedWorldID);
    auto background_done = [this] {
      const WorldBGIcon* b = bg.Get();
      return b == nullptr || b->IsDone();
    };
    co_await engine::Until(background_done);
  }

  // 8. The start area selected; the current familiar's panels.
  if (AreaSelectIcon* icon = IconAt(scroll_index)) OnClickArea(*icon);
  ShowFormation();

  // 9. The shutter opens behind the input blocker.
  Fader::FadeIn(w);
  state_ = STATE::CONTROLABLE;
  Snd::Play(w, kBgm, Snd::CH::BGM, true);
  if (engine::SceneObject* blocker = restrict_input.Get()) blocker->SetActive(true);
  if (AreaInfoWindow* info = area_info_window.Get()) info->SetPositionToStart();

  // 10. The first clear, or the panel's entry once more as the shutter opens.
  if (is_play_clear) {
    co_await PlayClearEffect(scroll_index);
  } else if (AreaSelectIcon* icon = IconAt(scroll_index)) {
    OnClickArea(*icon);
  }

  // 11. to 13. Once the shutter has finished: the defeat banner, the offer.
  co_await engine::Until([&w] { return Fader::isEnd(w); });
  if (w.State<GlobalData>().ClearSpEnemyData) co_await PlayMissionClearEffect(scroll_index);
  if (SpEnemyManager::GetInfoSpEnemyAppear(w)) co_await PlaySpEnemyInfo();

  // 14.
  if (engine::SceneObject* blocker = restrict_input.Get()) blocker->SetActive(false);
}

engine::Routine AreaSelectController::CreateEffect(const char* name) {
  auto arrived = std::make_shared<bool>(false);
  PrefabFactory::CreateFor(*this, name, PrefabFactory::PrefabType::QuestSelect,
                           [arrived](AreaSelectController&, engine::SceneObject*) { *arrived = true; });
  auto came = [arrived] { return *arrived; };
  co_await engine::Until(came);
}

engine::Routine AreaSelectController::PlayClearEffect(int scroll_index) {
  engine::World& w = world();
  MenuGameData& menu = MenuGameData::Instance(w);
  // scroll_index is the first area not yet cleared: road scroll_index - 1
  // leads there from the area just won. Both look locked until the unlock.
  const bool world_clear = PlayerQuestManager::GetIsClearWorld(w, menu.SelectedWorldID);
  const int road_index = scroll_index - 1;
  if (!world_clear) {
    if (AreaSelectRoad* road = RoadAt(road_index)) road->SetSelectableForceDisactive();
    if (AreaSelectIcon* icon = IconAt(scroll_index)) icon->SetSelectableForceDisactive();
  }
  co_await engine::Until([&w] { return Fader::isEnd(w); });
  co_await engine::Seconds(kPauseSeconds);
  co_await CreateEffect("AreaClearEffect");
  co_await engine::Seconds(kBannerSeconds);
  if (world_clear) {
    co_await CreateEffect("WorldClearEffect");
    co_await engine::Seconds(kBannerSeconds);
    if (IsPlayClearQuest()) menu.IsPlayQuestClear = true;
    Leave(kLeaveFade);
    StartRoutine(BackToHome());
    co_return;
  }
  co_await engine::Seconds(kPauseSeconds);
  Snd::Play(w, kUnlockSound, Snd::CH::SE_ONESHOT);
  if (AreaSelectRoad* road = RoadAt(road_index)) road->SetSelectable();
  if (AreaSelectIcon* icon = IconAt(scroll_index)) {
    icon->SetSelectable();
    icon->PlayUnlockEffect();
    OnClickArea(*icon);
  }
}

engine::Routine AreaSelectController::PlayMissionClearEffect(int scroll_index) {
  co_await engine::Seconds(kPauseSeconds);
  co_await CreateEffect("MissionClearEffect");
  co_await engine::Seconds(kBannerSeconds);
  world().State<GlobalData>().ClearSpEnemyData.reset();
  if (AreaSelectIcon* icon = IconAt(scroll_index)) OnClickArea(*icon);
}

engine::Routine AreaSelectController::PlaySpEnemyInfo() {
  engine::World& w = world();
  enum Answer : int { kWaiting = 0, kClose = 1, kGo = 2 };
  auto answer = std::make_shared<int>(kWaiting);
  SpEnemyManager::CreateSpEnemyInfo(
      w, [answer] { *answer = kClose; }, [answer] { *answer = kGo; });
  auto answered = [answer] { return *answer != kWaiting; };
  co_await engine::Until(answered);
  if (*answer == kClose) co_return;
  if (!SpEnemyManager::SelectSpEnemyArea(w)) co_return;  // logged: taken as a close
  Fader::FadeOut(w);
  Snd::Fade(w, Snd::CH::BGM, kSpEnemyFade, true);
  StartRoutine(GotoSpEnemy());
  // Input stays blocked until the scene is left.
  co_await engine::Until([] { return false; });
}

}  // namespace game
