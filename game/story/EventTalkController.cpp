#include "game/story/EventTalkController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/story/RewardGetter.h"

namespace game {

void EventTalkController::StartEvent(const MstEventTalkGroup& group, OnFinish on_finish,
                                     OnFinish on_finish_kicker) {
  ResetCharas();
  world().log().Info("EventTalkController: talk group " + std::to_string(group.mst_id));
  StartRoutine(CoUpdate(group, std::move(on_finish), std::move(on_finish_kicker)));
}

void EventTalkController::FinishEvent() {
  if (engine::SceneObject* bg = bg_.Get()) world().Destroy(bg);
  bg_.Reset(nullptr);
  for (auto& [id, chara] : Charas())
    if (engine::SceneObject* o = chara.object.Get()) world().Destroy(o);
  ResetCharas();
}

engine::Vec3 EventTalkController::GetCharaPos(int pos) const {
  const engine::Ref<engine::SceneObject>* marker = nullptr;
  if (pos == 0) marker = &chara_position_left;
  if (pos == 1) marker = &chara_position_center;
  if (pos == 2) marker = &chara_position_right;
  const engine::SceneObject* o = marker != nullptr ? marker->Get() : nullptr;
  return o != nullptr ? o->LocalPosition() : engine::Vec3{};
}

engine::Routine EventTalkController::CoUpdate(MstEventTalkGroup group, OnFinish on_finish,
                                              OnFinish on_finish_kicker) {
  std::vector<TalkRow> rows;
  for (const MstEventTalk& r : world().State<MasterTables>().Instance<MstEventTalk>().DataList())
    if (r.group_id == group.mst_id) rows.push_back(TalkRow::Of(r));
  if (rows.empty()) {
    if (on_finish) on_finish();
    if (on_finish_kicker) on_finish_kicker();
    co_return;
  }
  for (const TalkRow& row : rows) co_await UpdateCommand(row);
  if (group.reward_group_id != 0) {
    PlayerItemManager::GetReward(world(), group.reward_group_id);
    engine::World* w = &world();
    co_await engine::Until([w] {
      const RewardGetter* getter = RewardGetter::Instance(*w);
      return getter == nullptr || getter->IsFinished();
    });
  }
  world().State<GlobalData>().SaveData.eventTalkData.AddPlayedEvent(group.mst_id);
  if (on_finish) on_finish();
  if (on_finish_kicker) on_finish_kicker();
}

engine::Routine EventTalkController::CommandSetBG(TalkRow row) {
  if (engine::SceneObject* old = bg_.Get()) world().Destroy(old);
  bg_.Reset(nullptr);
  const std::shared_ptr<Arrival> arrival = RequestTemplate("CommandSetBG", row.text, row.param1 != 0);
  if (!arrival) co_return;
  Arrival* a = arrival.get();
  const ArrivalGuard guard{a};
  co_await engine::Until([a] { return a->came; });
  engine::SceneObject* o = Arrived("CommandSetBG", row.text, *a);
  if (o == nullptr) co_return;
  if (engine::SceneObject* parent = bg_root.Get()) o->SetParent(parent);
  bg_.Reset(o);
}

engine::Routine EventTalkController::CommandFadeScreen(TalkRow row) {
  const float from = row.param1 / 255.0f;
  const float to = row.param2 / 255.0f;
  auto paint = [this](float alpha) {
    if (engine::Image* fade = fade_sprite.Get()) fade->color = engine::Color{0, 0, 0, alpha};
  };
  paint(from);
  const TalkCurveClock timing(world().clock(), row.param3);
  float t = 0;
  while (timing.Running(&t)) {
    const float c = std::clamp(fade_screen_curve.Evaluate(t), 0.0f, 1.0f);
    paint(from + (to - from) * c);
    co_await engine::NextFrame();
  }
  paint(to);
}

void EventTalkController::Describe(engine::TypeBuilder<EventTalkController>& t) {
  t.Base<TalkCommandPlayer>()
      .Field("bg_root", &EventTalkController::bg_root)
      .Field("chara_root", &EventTalkController::chara_root)
      .Field("chara_position_left", &EventTalkController::chara_position_left)
      .Field("chara_position_center", &EventTalkController::chara_position_center)
      .Field("chara_position_right", &EventTalkController::chara_position_right)
      .Field("fade_screen_curve", &EventTalkController::fade_screen_curve)
      .Field("fade_sprite", &EventTalkController::fade_sprite);
}

}  // namespace game
