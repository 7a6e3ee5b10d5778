#include "game/enemies/EnemyTableManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/TsukaimaManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/EnemyObject.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"

namespace game {

void EnemyTableManager::Init() { InitForArea(MenuGameData::Instance(world()).SelectedAreaID); }

void EnemyTableManager::InitForArea(int area_id) {
  table_.clear();
  for (const MstBattleEnemyTable& row :
       world().State<MasterTables>().Instance<MstBattleEnemyTable>().DataList())
    if (row.area_id == area_id) table_.push_back(row);
}

void EnemyTableManager::AddSpEnemy() {
  if (table_.empty()) return;
  const int level = TsukaimaManager::GetHighestTotalLv(world()) / 3;
  const auto [px, py] = LotSpEnemyPos();
  MstBattleEnemyTable row;
  row.area_id = table_.front().area_id;
  row.enemy_id = world().State<GlobalData>().SaveData.spEnemyLotData.enemyID;
  row.lv_vital = row.lv_atk = row.lv_def = level;
  row.timing = 3;
  row.bosstype = BossType::NoWarning;
  row.create_length = 1;
  row.interval = 1;
  row.bgm = 0;
  row.condition = BattleEnemyCreateCondition::None;
  row.pos_x = px;
  row.pos_y = py;
  table_.insert(table_.begin(), row);
}

std::pair<int, int> EnemyTableManager::LotSpEnemyPos() const {
  std::vector<std::pair<int, int>> early;
  for (const auto& row : table_)
    if (row.timing < sp_enemy_ban_time) early.emplace_back(row.pos_x, row.pos_y);
  const BattleMapController* map = BattleMapController::Instance(world());
  auto qualifies = [&](const MstBattleEnemyTable& row) {
    if (map != nullptr && map->HasGrid() &&
        map->GetCollisionCenter(row.pos_x, row.pos_y) != BattleMapController::TileType::Ground)
      return false;
    return std::find(early.begin(), early.end(), std::make_pair(row.pos_x, row.pos_y)) == early.end();
  };
  // Drawing until a row qualifies would never end when none does; such a
  // table is refused up front.
  if (std::none_of(table_.begin(), table_.end(), qualifies)) {
    world().log().Error(
        "EnemyTableManager: no wave row's tile can take the special enemy; the first row's is used");
    return {table_.front().pos_x, table_.front().pos_y};
  }
  for (;;) {
    const auto& row =
        table_[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(table_.size())))];
    if (qualifies(row)) return {row.pos_x, row.pos_y};
  }
}

std::vector<int> EnemyTableManager::GetAllEnemyID() const {
  std::vector<int> ids;
  for (const auto& row : table_)
    if (std::find(ids.begin(), ids.end(), row.enemy_id) == ids.end()) ids.push_back(row.enemy_id);
  std::vector<int> children;
  const auto& child_rows = world().State<MasterTables>().Instance<MstEnemyChild>().DataList();
  for (int id : ids)
    for (const auto& c : child_rows)
      if (c.parent_id == id && std::find(ids.begin(), ids.end(), c.child_id) == ids.end())
        children.push_back(c.child_id);
  ids.insert(ids.end(), children.begin(), children.end());
  return ids;
}

void EnemyTableManager::PoolEnemy() {
  is_pooled_ = false;
  arrived_ = 0;
  const bool tutorial = MenuGameData::Instance(world()).IsTutorial;
  const std::vector<int> ids =
      tutorial ? std::vector<int>(std::begin(kTutorialEnemies), std::end(kTutorialEnemies)) : GetAllEnemyID();
  pool_max_ = static_cast<int>(ids.size());
  // Nothing to load: ready at once.
  if (pool_max_ == 0) is_pooled_ = true;
  for (int id : ids) RequestTemplate(id, tutorial);
}

void EnemyTableManager::RequestTemplate(int enemy_id, bool built_in) {
  engine::Ref<EnemyTableManager> self(this);
  auto arrived = [self, enemy_id](engine::SceneObject* object) {
    if (EnemyTableManager* m = self.Get())
      m->OnTemplateArrived(enemy_id, object);
    else if (object)
      object->world().Destroy(object);
  };
  const std::string name = PrefabName::BattleEnemy(enemy_id);
  const engine::RoutineId handle =
      built_in
          ? PrefabFactory::CreateFromResource(world(), name, PrefabFactory::PrefabType::BattleEnemy, arrived)
          : PrefabFactory::CreateFromAssetBundle(world(), name, PrefabFactory::PrefabType::BattleEnemy,
                                                 arrived);
  if (handle == 0) {
    world().log().Warning("EnemyTableManager: enemy template '" + name + "' cannot be requested");
    CountArrival();
  }
}

void EnemyTableManager::OnTemplateArrived(int enemy_id, engine::SceneObject* object) {
  EnemyObject* enemy = object ? object->GetComponent<EnemyObject>() : nullptr;
  if (object == nullptr) {
    world().log().Warning("EnemyTableManager: enemy template '" + PrefabName::BattleEnemy(enemy_id) +
                          "' did not load; this enemy will not appear");
  } else if (enemy == nullptr) {
    world().log().Warning("EnemyTableManager: enemy template '" + PrefabName::BattleEnemy(enemy_id) +
                          "' has no EnemyObject; this enemy will not appear");
    world().Destroy(object);
  } else {
    enemy->mst_id = enemy_id;
    object->SetParent(&this->object());
    pooled_enemy_list_.emplace_back(enemy);
  }
  CountArrival();
}

void EnemyTableManager::CountArrival() {
  ++arrived_;
  if (arrived_ >= pool_max_) is_pooled_ = true;
}

void EnemyTableManager::SetDisactivePoolEnemy() {
  for (const auto& e : pooled_enemy_list_)
    if (EnemyObject* enemy = e.Get()) enemy->object().SetActive(false);
}

EnemyObject* EnemyTableManager::GetPoolEnemy(int enemy_mst_id) const {
  for (const auto& e : pooled_enemy_list_)
    if (EnemyObject* enemy = e.Get(); enemy && enemy->mst_id == enemy_mst_id) return enemy;
  return nullptr;
}

void EnemyTableManager::Count() {
  if (!no_count_flag_) ++frame_count_;
  is_created_ = false;
}

void EnemyTableManager::FixedUpdate() { CreationPass(); }

void EnemyTableManager::CreationPass() {
  if (!is_pooled_ || is_created_ || table_.empty() || !BattleObject::IsBattleControlable(world())) return;
  no_count_flag_ = false;
  for (const MstBattleEnemyTable& row : table_) {
    if (frame_count_ < static_cast<int>(row.timing * 60) || IsAlreadyCreate(row.mst_id)) continue;
    if (row.condition == BattleEnemyCreateCondition::AllDefeat) {
      const BattleEnemyManager* enemies = BattleEnemyManager::Instance(world());
      const BattleMagicCircleFactory* circles = BattleMagicCircleFactory::Instance(world());
      if ((enemies != nullptr && enemies->IsLivingEnemy()) || (circles != nullptr && circles->HasActive())) {
        no_count_flag_ = true;
        break;
      }
    }
    OpenPortal(row);
    MarkCreated(row.mst_id);
  }
  is_created_ = true;
}

// A row of a boss type opens its portal 6 s before its enemy comes, with the
// boss warning: looping for the ExtraBoss1 look, once for a NormalBoss.
void EnemyTableManager::OpenPortal(const MstBattleEnemyTable& row) {
  constexpr int kBossDelaySteps = 360;
  const bool extra = row.bosstype == BossType::ExtraBoss1;
  const auto type =
      extra ? BattleMagicCircleFactory::CircleType::None : BattleMagicCircleFactory::CircleType::Normal;
  const bool no_delay = row.bosstype == BossType::None || row.bosstype == BossType::NoWarning;
  if (BattleMagicCircleFactory* circles = BattleMagicCircleFactory::Instance(world()))
    circles->Create(static_cast<float>(row.pos_x) * 50, static_cast<float>(row.pos_y) * 50, type, row,
                    no_delay ? 0 : kBossDelaySteps);
  else
    world().log().Error("EnemyTableManager: no portal factory; row " + std::to_string(row.mst_id) +
                        " creates no enemy");
  if (extra || row.bosstype == BossType::NormalBoss) BattleServices::PlayBossCaution(world(), extra);
}

void EnemyTableManager::MarkCreated(int row_key) {
  if (created_keys_.insert(row_key).second) created_list_.push_back(row_key);
}

bool EnemyTableManager::IsAlreadyCreate(int row_key) const { return created_keys_.count(row_key) != 0; }

bool EnemyTableManager::IsEnd() const {
  if (const BattleMagicCircleFactory* circles = BattleMagicCircleFactory::Instance(world()))
    if (circles->HasActive()) return false;
  for (const auto& row : table_)
    if (!IsAlreadyCreate(row.mst_id)) return false;
  return true;
}

void EnemyTableManager::Describe(engine::TypeBuilder<EnemyTableManager>& t) {
  t.Field("sp_enemy_ban_time", &EnemyTableManager::sp_enemy_ban_time);
}

}  // namespace game
