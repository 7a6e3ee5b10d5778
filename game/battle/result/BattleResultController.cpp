#include "game/battle/result/BattleResultController.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerItemManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/frame/PrefabFactory.h"

namespace game {

namespace {
// The result is being requested by this battle (its template has not arrived).
struct ResultPending {
  engine::Ref<engine::Component> battle;
};
}  // namespace

void BattleResultController::Create(engine::World& world, Mode mode, OnFinish on_finish) {
  auto& pending = world.State<ResultPending>();
  if (Instance(world) != nullptr || pending.battle) return;
  pending.battle.Reset(Scene_Battle::Instance(world));
  engine::World* w = &world;
  auto arrived = [w, mode, on_finish](engine::SceneObject* o) {
    w->State<ResultPending>().battle.Reset();
    BattleResultController* c = o ? o->GetComponent<BattleResultController>() : nullptr;
    if (c == nullptr) {
      w->log().Error("BattleResultController: the result did not load; the battle hands over without it");
      if (o) w->Destroy(o);
      if (on_finish) on_finish();
      return;
    }
    c->StartResult(mode, on_finish);
  };
  if (PrefabFactory::CreateFromResource(world, "BattleResult", PrefabFactory::PrefabType::Result, arrived) ==
      0)
    arrived(nullptr);
}

void BattleResultController::Awake() {
  WorldService::Awake();
  if (engine::SceneObject* w1 = result_window1.Get()) w1->SetActive(false);
  if (engine::SceneObject* w2 = result_window2.Get()) w2->SetActive(false);
}

int BattleResultController::ApplyBonus(int amount, int medals) {
  float factor = 1.0f;
  switch (1 + medals) {
    case 4:
      factor = 1.5f;
      break;
    case 3:
      factor = 1.2f;
      break;
    case 2:
      factor = 1.1f;
      break;
    default:
      break;
  }
  return engine::TruncToInt(static_cast<float>(amount) * factor);
}

void BattleResultController::StartResult(Mode mode, OnFinish on_finish) {
  mode_ = mode;
  if (state_ != State::None) return;
  Save();
  state_ = State::Result1;
  on_finish_ = std::move(on_finish);
  if (engine::SceneObject* w1 = result_window1.Get()) {
    w1->SetActive(true);
    if (engine::SceneObject* w2 = result_window2.Get()) w2->SetActive(false);
    return;
  }
  // No first window: straight on to the second.
  CloseResult1();
  FinishResult1();
}

void BattleResultController::Save() {
  Scene_Battle* scene = Scene_Battle::Instance(world());
  medals_ = 0;
  if (scene != nullptr)
    medals_ = int(scene->GetRankBattleSuccess(mode_)) + int(scene->GetRankDamageSuccess(mode_)) +
              int(scene->GetRankTimeSuccess(mode_));
  BattlePlayerController* player = scene ? scene->GetCurrentPlayer() : nullptr;
  const int jewel = player ? player->JewelCount() : 0;
  const int orbs = player ? player->OrbCount() : 0;
  get_jewel_ = ApplyBonus(jewel, medals_);
  get_exp_ = ApplyBonus(orbs, medals_);
  SaveData& save = world().State<GlobalData>().SaveData;
  PlayerItemManager::AddJewel(world(), get_jewel_);
  PlayerItemManager::AddExpOrb(world(), get_exp_);
  if (MenuGameData::Instance(world()).IsTutorial) save.userData.tutorialState = TutorialState::TowerGet;
  if (BattleEnemyManager* enemies = BattleEnemyManager::Instance(world()))
    save.battleData.AddDefeatEnemy(&enemies->EnemyDeadCountList());
  PlayerItemManager::Save(world());
}

void BattleResultController::CloseResult1() {
  if (state_ != State::Result1) return;
  state_ = State::Result1to2;
}

void BattleResultController::FinishResult1() {
  if (state_ != State::Result1to2) return;
  state_ = State::Result2;
  if (engine::SceneObject* w1 = result_window1.Get()) w1->SetActive(false);
  if (engine::SceneObject* w2 = result_window2.Get()) {
    w2->SetActive(true);
    return;
  }
  CloseResult2();
  FinishResult2();
}

void BattleResultController::CloseResult2() {
  if (state_ != State::Result2) return;
  state_ = State::Result2toEnd;
}

void BattleResultController::FinishResult2() {
  if (state_ != State::Result2toEnd) return;
  state_ = State::End;
  if (engine::SceneObject* w2 = result_window2.Get()) w2->SetActive(false);
  if (on_finish_) {
    auto finish = std::move(on_finish_);
    on_finish_ = nullptr;
    finish();
  }
}

void BattleResultController::Describe(engine::TypeBuilder<BattleResultController>& t) {
  t.Field("result_window1", &BattleResultController::result_window1)
      .Field("result_window2", &BattleResultController::result_window2)
      .Field("tsukaima_scale", &BattleResultController::tsukaima_scale);
}

}  // namespace game
