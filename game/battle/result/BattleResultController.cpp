#include "game/battle/result/BattleResultController.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/result/BattleResultWindow1.h"
#include "game/battle/result/BattleResultWindow2.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {
// The result is being requested by this battle (its template has not arrived).
struct ResultPending {
  engine::Ref<engine::Component> battle;
};

BattleTsukaimaObject* CurrentTsukaima(engine::World& world) {
  Scene_Battle* scene = Scene_Battle::Instance(world);
  BattlePlayerController* player = scene ? scene->GetCurrentPlayer() : nullptr;
  return player ? player->TsukaimaObject() : nullptr;
}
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
  if (BattleResultWindow1* w1 = result_window1.Get()) w1->object().SetActive(false);
  if (BattleResultWindow2* w2 = result_window2.Get()) w2->object().SetActive(false);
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

// ---- Goals ----

bool BattleResultController::GetRankBattleSuccess(engine::World& world, Mode mode) {
  const Scene_Battle* scene = Scene_Battle::Instance(world);
  return scene != nullptr && scene->GetRankBattleSuccess(mode);
}

bool BattleResultController::GetRankDamageSuccess(engine::World& world, Mode mode) {
  const Scene_Battle* scene = Scene_Battle::Instance(world);
  return scene != nullptr && scene->GetRankDamageSuccess(mode);
}

bool BattleResultController::GetRankTimeSuccess(engine::World& world, Mode mode) {
  const Scene_Battle* scene = Scene_Battle::Instance(world);
  return scene != nullptr && scene->GetRankTimeSuccess(mode);
}

int BattleResultController::CountMedals(engine::World& world, Mode mode) {
  return int(GetRankBattleSuccess(world, mode)) + int(GetRankDamageSuccess(world, mode)) +
         int(GetRankTimeSuccess(world, mode));
}

// ---- Start ----

void BattleResultController::StartResult(Mode mode, OnFinish on_finish) {
  mode_ = mode;
  if (state_ != State::None) return;
  engine::World& w = world();
  jewel_total_before_ = PlayerItemManager::TotalJewel(w);
  exp_total_before_ = PlayerItemManager::TotalExpOrb(w);
  Save();
  state_ = State::Result1;
  on_finish_ = std::move(on_finish);
  if (BattleResultWindow2* w2 = result_window2.Get()) {
    w2->object().SetActive(false);
    w2->SetTotalJewel(jewel_total_before_);
    w2->SetGetJewel(get_jewel_);
    w2->SetTotalExp(exp_total_before_);
    w2->SetGetExp(get_exp_);
  }
  ShowBackground();
  ShowTsukaima();
  Snd::Play(w, mode_ == Mode::Lose ? kMusicLose : kMusicWin, Snd::CH::BGM, true);
  if (BattleResultWindow1* w1 = result_window1.Get()) {
    w1->object().SetActive(true);
    return;
  }
  // No first window: straight on to the second.
  CloseResult1();
  FinishResult1();
}

void BattleResultController::ShowBackground() {
  engine::World& w = world();
  const MenuGameData& menu = MenuGameData::Instance(w);
  const MasterTables& tables = w.State<MasterTables>();
  const MstWorld* world_row = tables.Get<MstWorld>(menu.SelectedWorldID);
  const MstQuest* quest_row = tables.Get<MstQuest>(menu.SelectedQuestID);
  if (world_row == nullptr || quest_row == nullptr || quest_row->questType != QuestType::Normal) {
    ShowObject(default_bg.Get(), true);
    return;
  }
  ShowObject(default_bg.Get(), false);
  const engine::Ref<BattleResultController> self(this);
  PrefabFactory::CreateFromAssetBundle(w, PrefabName::WorldBG(world_row->mst_id),
                                       PrefabFactory::PrefabType::WorldBG, [self](engine::SceneObject* bg) {
                                         if (bg == nullptr) return;
                                         BattleResultController* c = self.Get();
                                         engine::SceneObject* root = c ? c->bg_root.Get() : nullptr;
                                         if (root == nullptr) {
                                           bg->world().Destroy(bg);
                                           return;
                                         }
                                         bg->SetParent(root, false);
                                       });
}

void BattleResultController::ShowTsukaima() {
  engine::World& w = world();
  const BattleTsukaimaObject* tsukaima = CurrentTsukaima(w);
  if (tsukaima == nullptr) return;
  const std::string name = PrefabName::TsukaimaChara(tsukaima->GetMstId());
  const engine::Ref<BattleResultController> self(this);
  auto arrived = [self](engine::SceneObject* picture) {
    if (BattleResultController* c = self.Get())
      c->SetTsukaima(picture);
    else if (picture != nullptr)
      picture->world().Destroy(picture);
  };
  if (MenuGameData::Instance(w).IsTutorial)
    PrefabFactory::CreateFromResource(w, name, PrefabFactory::PrefabType::TsukaimaChara, arrived);
  else
    PrefabFactory::CreateFromAssetBundle(w, name, PrefabFactory::PrefabType::TsukaimaChara, arrived);
}

void BattleResultController::SetTsukaima(engine::SceneObject* picture) {
  if (picture == nullptr) return;
  if (engine::SceneObject* root = tsukaima_root.Get()) picture->SetParent(root, false);
  if (TsukaimaAnimator* animator = picture->GetComponent<TsukaimaAnimator>()) {
    animator->SetScale(tsukaima_scale);
    animator->PlayAnimation(mode_ == Mode::Lose ? TsukaimaAnimator::TsukaimaAnimeType::Lose
                                                : TsukaimaAnimator::TsukaimaAnimeType::Idle);
  }
}

// ---- Window sequence ----

BattleResultWindow1* BattleResultController::Window1() const { return result_window1.Get(); }
BattleResultWindow2* BattleResultController::Window2() const { return result_window2.Get(); }

void BattleResultController::CloseResult1() {
  if (state_ != State::Result1) return;
  state_ = State::Result1to2;
}

void BattleResultController::FinishResult1() {
  if (state_ != State::Result1to2) return;
  state_ = State::Result2;
  if (BattleResultWindow1* w1 = result_window1.Get()) w1->object().SetActive(false);
  if (BattleResultWindow2* w2 = result_window2.Get()) {
    w2->object().SetActive(true);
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
  if (BattleResultWindow2* w2 = result_window2.Get()) w2->object().SetActive(false);
  if (on_finish_) {
    auto finish = std::move(on_finish_);
    on_finish_ = nullptr;
    finish();
  }
}

void BattleResultController::Describe(engine::TypeBuilder<BattleResultController>& t) {
  t.Field("result_window1", &BattleResultController::result_window1)
      .Field("result_window2", &BattleResultController::result_window2)
      .Field("bg_root", &BattleResultController::bg_root)
      .Field("default_bg", &BattleResultController::default_bg)
      .Field("tsukaima_root", &BattleResultController::tsukaima_root)
      .Field("tsukaima_scale", &BattleResultController::tsukaima_scale)
      .Action("CloseResult1", &BattleResultController::CloseResult1)
      .Action("FinishResult1", &BattleResultController::FinishResult1)
      .Action("CloseResult2", &BattleResultController::CloseResult2)
      .Action("FinishResult2", &BattleResultController::FinishResult2);
}

}  // namespace game
