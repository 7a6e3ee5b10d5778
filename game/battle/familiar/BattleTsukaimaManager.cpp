#include "game/battle/familiar/BattleTsukaimaManager.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/familiar/BattleTsukaimaView.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

namespace {
// Both loads of a familiar come from the built-in resources in the tutorial
// battle and through the bundles otherwise.
PrefabFactory::Source SourceOf(engine::World& world) {
  return MenuGameData::Instance(world).IsTutorial ? PrefabFactory::Source::Resources
                                                  : PrefabFactory::Source::Bundles;
}
}  // namespace

void BattleTsukaimaManager::Fail(const std::string& why) {
  world().log().Error("BattleTsukaimaManager: " + why);
  is_load_failed_ = true;
}

void BattleTsukaimaManager::LoadTsukaima(int tsukaima_mst_id, BattlePlayerController* player,
                                         engine::Vec3 initial_position) {
  engine::Ref<BattlePlayerController> player_ref(player);
  const std::string name = PrefabName::TsukaimaBattleChara(tsukaima_mst_id);
  const engine::RoutineId handle = PrefabFactory::CreateFor(
      *this, name, PrefabFactory::PrefabType::TsukaimaBattleChara,
      [tsukaima_mst_id, player_ref, initial_position](BattleTsukaimaManager& m, engine::SceneObject* chara) {
        m.OnBattleCharaArrived(tsukaima_mst_id, player_ref, initial_position, chara);
      },
      SourceOf(world()));
  if (handle == 0) Fail("familiar '" + name + "' cannot be requested");
}

void BattleTsukaimaManager::OnBattleCharaArrived(int mst_id, engine::Ref<BattlePlayerController> player,
                                                 engine::Vec3 position, engine::SceneObject* chara) {
  const std::string name = PrefabName::TsukaimaBattleChara(mst_id);
  if (chara == nullptr) return Fail("familiar '" + name + "' did not load");
  BattleTsukaimaObject* tsukaima = chara->GetComponent<BattleTsukaimaObject>();
  if (tsukaima == nullptr) {
    world().Destroy(chara);
    return Fail("familiar '" + name + "' has no BattleTsukaimaObject");
  }
  chara->SetParent(root.Get());
  engine::Ref<BattleTsukaimaObject> tsukaima_ref(tsukaima);
  const std::string model_name = PrefabName::TsukaimaChara(mst_id);
  const engine::RoutineId handle = PrefabFactory::CreateFor(
      *this, model_name, PrefabFactory::PrefabType::TsukaimaChara,
      [mst_id, player, position, tsukaima_ref](BattleTsukaimaManager& m, engine::SceneObject* model) {
        m.OnModelArrived(mst_id, player, position, tsukaima_ref, model);
      },
      SourceOf(world()));
  if (handle == 0) Fail("familiar model '" + model_name + "' cannot be requested");
}

void BattleTsukaimaManager::OnModelArrived(int mst_id, engine::Ref<BattlePlayerController> player,
                                           engine::Vec3 position,
                                           engine::Ref<BattleTsukaimaObject> tsukaima_ref,
                                           engine::SceneObject* model) {
  BattleTsukaimaObject* tsukaima = tsukaima_ref.Get();
  if (tsukaima == nullptr) {
    if (model) world().Destroy(model);
    return Fail("familiar " + std::to_string(mst_id) + " was destroyed while its model loaded");
  }
  if (model == nullptr)
    return Fail("familiar model '" + PrefabName::TsukaimaChara(mst_id) + "' did not load");
  tsukaima->Load(mst_id, model, [this, player, position, tsukaima_ref] {
    BattleTsukaimaObject* t = tsukaima_ref.Get();
    BattlePlayerController* p = player.Get();
    if (t == nullptr) return;
    if (p != nullptr) p->SetTsukaimaObject(t);
    // A familiar the save does not hold has no stats: it cannot fight.
    if (!t->Init(engine::TruncToInt(position.x), engine::TruncToInt(position.y)))
      return Fail("familiar " + std::to_string(t->GetMstId()) + " is not in the save");
    AttachShadow(*t);
    tsukaima_list_.emplace_back(t);
    // The panel follows the battle's first familiar.
    if (tsukaima_list_.size() == 1)
      if (BattleTsukaimaView* view = BattleTsukaimaView::Instance(world())) view->SetData(t);
    if (p != nullptr) {
      p->Count();
      if (p->PlayerCount() >= p->PlayerNum()) is_load_finish_tsukaima_ = true;
    } else {
      is_load_finish_tsukaima_ = true;
    }
  });
}

void BattleTsukaimaManager::AttachShadow(BattleTsukaimaObject& tsukaima) {
  // The tutorial battle's factory holds type 0 only, so the familiar has no
  // shadow there.
  if (BattleShadowFactory* shadows = BattleShadowFactory::Instance(world()))
    shadows->Create(&tsukaima, kShadowType);
}

BattleTsukaimaObject* BattleTsukaimaManager::GetRandomTsukaima() {
  if (tsukaima_list_.empty()) return nullptr;
  BattleTsukaimaObject* picked = nullptr;
  for (int draw = 0; draw < 10; ++draw) {
    const int i = world().random().Range(0, static_cast<int>(tsukaima_list_.size()));
    picked = tsukaima_list_[static_cast<std::size_t>(i)].Get();
    if (picked != nullptr && picked->State() != BattleTsukaimaObject::STATE::DEAD) break;
  }
  return picked;
}

void BattleTsukaimaManager::Describe(engine::TypeBuilder<BattleTsukaimaManager>& t) {
  t.Field("root", &BattleTsukaimaManager::root);
}

}  // namespace game
