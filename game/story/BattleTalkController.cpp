#include "game/story/BattleTalkController.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/dialogs/DialogRoot.h"

namespace game {

void BattleTalkController::StartEvent(const MstBattleTalkGroup& group, OnFinish on_finish) {
  on_finish_ = std::move(on_finish);
  group_id_ = group.mst_id;
  ResetCharas();
  world().log().Info("BattleTalkController: talk group " + std::to_string(group.mst_id));
  co_ = 0;
  // The routine's first part runs now; one that ended there (no rows) has
  // already finished the talk, and keeps no handle.
  finished_in_start_ = false;
  const engine::RoutineId id = StartRoutine(CoUpdate(group));
  if (!finished_in_start_) co_ = id;
}

// Runs the callback once, whatever ends the talk first.
void BattleTalkController::Finish() {
  co_ = 0;
  finished_in_start_ = true;
  OnFinish call = std::move(on_finish_);
  on_finish_ = nullptr;
  if (call) call();
}

engine::Routine BattleTalkController::CoUpdate(MstBattleTalkGroup group) {
  std::vector<TalkRow> rows;
  for (const MstBattleTalk& r : world().State<MasterTables>().Instance<MstBattleTalk>().DataList())
    if (r.group_id == group.mst_id) rows.push_back(TalkRow::Of(r));
  for (const TalkRow& row : rows) co_await UpdateCommand(row);
  Finish();
}

void BattleTalkController::OnButtonSkip() {
  // The dialog may outlive the talk: its answer reaches the controller
  // through a weak handle, and a Yes after the end does nothing.
  const engine::Ref<BattleTalkController> self(this);
  DialogRoot::OpenDialog_YesNo(
      world(), kSkipTitleId, kSkipMessageId, kSkipYesId, kSkipNoId,
      [self] {
        BattleTalkController* talk = self.Get();
        if (talk == nullptr || talk->co_ == 0) return;
        talk->StopRoutine(talk->co_);
        talk->Finish();
      },
      nullptr);
}

TalkMessage::TalkMessageCharaPossition BattleTalkController::GetTalkPositionFromCharaID(int chara_id) const {
  using P = TalkMessage::TalkMessageCharaPossition;
  const auto it = chara_positions_.find(chara_id);
  if (it == chara_positions_.end()) return P::TopC;
  switch (it->second) {
    case 0:
      return P::TopL;
    case 2:
      return P::TopR;
    case 10:
      return P::BotL;
    case 11:
      return P::BotC;
    case 12:
      return P::BotR;
    default:
      return P::TopC;
  }
}

TalkMessage::TalkMessageCharaPossition BattleTalkController::TalkPosition(const TalkRow& row) const {
  return GetTalkPositionFromCharaID(row.param1);
}

TalkMessage::TalkMessageType BattleTalkController::TalkType(const TalkRow& row) const {
  return row.param2 == 0 ? TalkMessage::TalkMessageType::Normal : TalkMessage::TalkMessageType::Needle;
}

engine::Vec3 BattleTalkController::GetCharaPos(int pos) const {
  const engine::Ref<engine::SceneObject>* marker = nullptr;
  switch (pos) {
    case 0:
      marker = &enemy_position_left;
      break;
    case 1:
      marker = &enemy_position_center;
      break;
    case 2:
      marker = &enemy_position_right;
      break;
    case 10:
      marker = &tsukaima_position_left;
      break;
    case 11:
      marker = &tsukaima_position_center;
      break;
    case 12:
      marker = &tsukaima_position_right;
      break;
    default:
      break;
  }
  const engine::SceneObject* o = marker != nullptr ? marker->Get() : nullptr;
  return o != nullptr ? o->LocalPosition() : engine::Vec3{};
}

engine::SceneObject* BattleTalkController::CharaParent(int place) const {
  return place < 10 ? enemy_root.Get() : tsukaima_root.Get();
}

engine::Routine BattleTalkController::CommandSetBG(TalkRow) { co_return; }

engine::Routine BattleTalkController::CommandFadeScreen(TalkRow) { co_return; }

void BattleTalkController::Describe(engine::TypeBuilder<BattleTalkController>& t) {
  t.Base<TalkCommandPlayer>()
      .Field("enemy_root", &BattleTalkController::enemy_root)
      .Field("tsukaima_root", &BattleTalkController::tsukaima_root)
      .Field("enemy_position_left", &BattleTalkController::enemy_position_left)
      .Field("enemy_position_center", &BattleTalkController::enemy_position_center)
      .Field("enemy_position_right", &BattleTalkController::enemy_position_right)
      .Field("tsukaima_position_left", &BattleTalkController::tsukaima_position_left)
      .Field("tsukaima_position_center", &BattleTalkController::tsukaima_position_center)
      .Field("tsukaima_position_right", &BattleTalkController::tsukaima_position_right)
      .Action("OnButtonSkip", &BattleTalkController::OnButtonSkip);
}

}  // namespace game
