#include "game/story/TsukaimaBattleTalkFactory.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/story/TsukaimaBattleTalk.h"

namespace game {

void TsukaimaBattleTalkFactory::Awake() {
  WorldService::Awake();
  if (engine::SceneObject* source = _Source.Get()) source->SetActive(false);
}

std::string TsukaimaBattleTalkFactory::LotText(int tsukaima_mst_id, int area_id) {
  const auto& rows = world().State<MasterTables>().Instance<MstBattleTsukaimaTalk>().DataList();
  int general = 0;
  for (const MstBattleTsukaimaTalk& r : rows) {
    if (r.tsukaimaID != tsukaima_mst_id) continue;
    if (r.areaID == area_id) return r.talk;
    if (r.areaID == 0) ++general;
  }
  if (general == 0) return {};
  int pick = world().random().Range(0, general);
  for (const MstBattleTsukaimaTalk& r : rows)
    if (r.tsukaimaID == tsukaima_mst_id && r.areaID == 0 && pick-- == 0) return r.talk;
  return {};
}

void TsukaimaBattleTalkFactory::LogOnce(bool& flag, const std::string& why) {
  if (flag) return;
  flag = true;
  world().log().Warning("TsukaimaBattleTalkFactory: object '" + object().Path() + "': " + why +
                        "; no battle-start line shows");
}

TsukaimaBattleTalk* TsukaimaBattleTalkFactory::Create(const BattleCharObject* familiar, int area_id) {
  if (familiar == nullptr) {
    LogOnce(no_familiar_logged_, "the familiar is not on the field");
    return nullptr;
  }
  const std::string line = LotText(familiar->GetMstId(), area_id);
  if (line.empty()) return nullptr;
  TsukaimaBattleTalk* balloon = nullptr;
  while (!_RecycleObjects.empty() && balloon == nullptr) {
    balloon = _RecycleObjects.front().Get();
    _RecycleObjects.erase(_RecycleObjects.begin());
  }
  if (balloon != nullptr) {
    balloon->Init(line, *familiar);
    balloon->object().SetActive(true);
  } else {
    const engine::SceneObject* source = _Source.Get();
    if (source == nullptr) {
      LogOnce(no_balloon_logged_, "no balloon source");
      return nullptr;
    }
    engine::SceneObject* under = _Root.Get() != nullptr ? _Root.Get() : &object();
    engine::SceneObject* clone = world().Clone(*source, under);
    if (clone != nullptr) clone->SetActive(true);
    balloon = clone != nullptr ? clone->GetComponent<TsukaimaBattleTalk>() : nullptr;
    if (balloon == nullptr) {
      LogOnce(no_balloon_logged_, "the balloon source '" + source->Path() + "' has no TsukaimaBattleTalk");
      if (clone != nullptr) world().Destroy(clone);
      return nullptr;
    }
    balloon->Init(line, *familiar);
  }
  // A balloon whose animation could not play has ended inside Init.
  if (balloon->_State != TsukaimaBattleTalk::State::Active) return balloon;
  _ActiveList.emplace_back(balloon);
  return balloon;
}

void TsukaimaBattleTalkFactory::Recycle(TsukaimaBattleTalk* balloon) {
  if (balloon == nullptr) return;
  std::erase_if(_ActiveList, [balloon](const engine::Ref<TsukaimaBattleTalk>& r) {
    return r.Get() == balloon || r.Get() == nullptr;
  });
  if (std::none_of(_RecycleObjects.begin(), _RecycleObjects.end(),
                   [balloon](const engine::Ref<TsukaimaBattleTalk>& r) { return r.Get() == balloon; }))
    _RecycleObjects.emplace_back(balloon);
}

void TsukaimaBattleTalkFactory::Describe(engine::TypeBuilder<TsukaimaBattleTalkFactory>& t) {
  using T = TsukaimaBattleTalkFactory;
  t.Field("root", &T::_Root).Field("source", &T::_Source);
}

}  // namespace game
