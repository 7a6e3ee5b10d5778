#include "engine/core/World.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/map/BattleMapController.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/TsukaimaManager.h"

namespace game {

// ---- Loading ----

TsukaimaAnimator* BattleTsukaimaObject::anime() const { return anime_.Get(); }

void BattleTsukaimaObject::Load(int mst_id, engine::SceneObject* model, LoadFinish finish) {
  mst_tsukaima_ = world().State<MasterTables>().Get<MstTsukaima>(mst_id);
  if (const UserTsukaima* saved = TsukaimaManager::GetUserTsukaima(world(), mst_id)) tsukaima_ = *saved;
  if (model != nullptr) model->SetParent(anime_root.Get());
  TsukaimaAnimator* animator = model ? model->GetComponentInChildren<TsukaimaAnimator>(true) : nullptr;
  if (animator == nullptr && anime_root)
    animator = anime_root->GetComponentInChildren<TsukaimaAnimator>(true);
  anime_.Reset(animator);
  // The collision marker does not depend on the model: a familiar without
  // motions can still be hit.
  collision_objects.clear();
  if (scale) collision_objects.emplace_back(scale.Get());
  if (animator == nullptr) {
    world().log().Warning("BattleTsukaimaObject: the model of familiar " + std::to_string(mst_id) + " ('" +
                          (model ? model->name() : std::string()) +
                          "') has no TsukaimaAnimator; its motions and materials are skipped");
  }
  if (finish) finish();
}

bool BattleTsukaimaObject::Init(int init_tile_x, int init_tile_y) {
  std::optional<UserTsukaima> saved;
  if (MenuGameData::Instance(world()).IsTutorial) {
    saved = UserTsukaima{PlayerEquipmentManager::kTutorialTsukaimaId, 20, 0, 0, 10, 10};
  } else if (mst_tsukaima_ != nullptr) {
    if (const UserTsukaima* found =
            world().State<GlobalData>().SaveData.tsukaimaData.SearchTsukaima(mst_tsukaima_->mst_id))
      saved = *found;
  }
  if (!saved) {
    world().log().Error("BattleTsukaimaObject: familiar " + std::to_string(GetMstId()) +
                        " is not in the save");
    return false;
  }
  tsukaima_ = saved;
  tileX = init_tile_x;
  tileY = init_tile_y;
  x = static_cast<float>(tileX) * BattleMapController::kTileSize;
  y = static_cast<float>(tileY) * BattleMapController::kTileSize;
  SetGroundPosition();
  level_total = saved->level;
  level_attack = saved->level_attack;
  level_defense = saved->level_defense;
  level_vital = saved->level_vital;
  engine::World& w = world();
  const UserTsukaima* t = &*tsukaima_;
  ApplyStats(TsukaimaManager::GetMaxHP(w, t), TsukaimaManager::GetMaxSP(w, t),
             TsukaimaManager::GetMaxPAtk(w, t), TsukaimaManager::GetMaxMAtk(w, t),
             TsukaimaManager::GetMaxPDef(w, t), TsukaimaManager::GetMaxMDef(w, t));
  if (mst_tsukaima_ != nullptr) {
    type1 = mst_tsukaima_->type1;
    type2 = mst_tsukaima_->type2;
    species1 = mst_tsukaima_->species1;
    species2 = mst_tsukaima_->species2;
  }
  initHitLog();
  isPoison = false;
  isParalyze = false;
  return true;
}

void BattleTsukaimaObject::ApplyStats(int hp_max, int sp_max, int phys_attack, int mag_attack, float phys_def,
                                      float mag_def) {
  HP = HPMax = hp_max;
  isHPpinch = false;
  SP = SPMax = sp_max_now_ = sp_max;
  isSPpinch = false;
  patk = phys_attack;
  matk = mag_attack;
  pdef = phys_def;
  mdef = mag_def;
}

void BattleTsukaimaObject::SetGroundPosition() { PlaceNode(global_position, {x, y, 0}); }

}  // namespace game
