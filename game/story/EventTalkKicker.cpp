#include "game/story/EventTalkKicker.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/TsukaimaManager.h"

namespace game {

void EventTalkKicker::Start() {
  // A group fired before this start keeps its layer shown.
  if (playing_) return;
  if (EventTalkController* c = controller.Get()) c->object().SetActive(false);
}

const MstEventTalkGroup* EventTalkKicker::GetCurrentEventTalkGroup(EventTalkPlace place) const {
  const MstEventTalkGroup* best = nullptr;
  for (const MstEventTalkGroup& g : world().State<MasterTables>().Instance<MstEventTalkGroup>().DataList()) {
    if (g.playTiming != place || IsPlayedEvent(g) || !IsConditionOK(g)) continue;
    if (best == nullptr || g.priority <= best->priority) best = &g;
  }
  return best;
}

void EventTalkKicker::FireEvent(const MstEventTalkGroup* group, EventTalkController::OnFinish on_finish) {
  EventTalkController* c = controller.Get();
  if (group == nullptr) return;
  if (c == nullptr) {
    world().log().Error("EventTalkKicker: object '" + object().name() + "' has no controller; group " +
                        std::to_string(group->mst_id) + " is not played");
    if (on_finish) on_finish();
    return;
  }
  playing_ = true;
  c->object().SetActive(true);
  const engine::Ref<EventTalkKicker> self(this);
  c->StartEvent(*group, std::move(on_finish), [self] {
    EventTalkKicker* kicker = self.Get();
    if (kicker == nullptr) return;
    kicker->playing_ = false;
    if (EventTalkController* ctrl = kicker->controller.Get()) ctrl->object().SetActive(false);
  });
}

bool EventTalkKicker::IsPlayedEvent(const MstEventTalkGroup& group) const {
  if (!group.onceonly) return false;
  const auto played = ListOrEmpty(world().State<GlobalData>().SaveData.eventTalkData.playedEventList);
  return std::find(played.begin(), played.end(), group.mst_id) != played.end();
}

bool EventTalkKicker::IsConditionOK(const MstEventTalkGroup& group) const {
  const bool c1 = IsConditionOKCore(group.fireCondition, group.conditionParam);
  const bool c2 = IsConditionOKCore(group.fireCondition2, group.conditionParam2);
  switch (group.multiCondition) {
    case EventTalkMultiCondition::None:
      return c1;
    case EventTalkMultiCondition::And:
      return c1 && c2;
    case EventTalkMultiCondition::Or:
      return c1 || c2;
    default:
      return true;
  }
}

bool EventTalkKicker::IsConditionOKCore(EventTalkCondition condition, int param) const {
  engine::World& w = world();
  switch (condition) {
    case EventTalkCondition::None:
      return true;
    case EventTalkCondition::TsukaimaMaxLv:
      return TsukaimaManager::GetHighestTotalLv(w) >= param;
    case EventTalkCondition::ClearArea:
      return PlayerQuestManager::GetIsClearArea(w, param);
    case EventTalkCondition::WorldUnlocked:
      return PlayerQuestManager::GetIsOpenWorld(w, param);
    case EventTalkCondition::HaveTsukaima:
      return TsukaimaManager::GetUserTsukaima(w, param) != nullptr;
    default:
      return false;
  }
}

void EventTalkKicker::Describe(engine::TypeBuilder<EventTalkKicker>& t) {
  t.Field("controller", &EventTalkKicker::controller);
}

}  // namespace game
