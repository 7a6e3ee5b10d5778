/*
 * Makes live enemies by cloning a pooled template, switching the clone on and initialising it from
 * a wave row, and reads the bad-status glow from its curve. A summoned enemy gets a row built on
 * the spot and then takes the same path, so both sorts are set up alike. The area row found by
 * Start is handed to each enemy's Init.
 */
#include "game/enemies/EnemyFactory.h"

#include <string>

#include "engine/codec/JsonRecord.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"

namespace game {

void EnemyFactory::Start() {
  area_ = world().State<MasterTables>().Get<MstArea>(MenuGameData::Instance(world()).SelectedAreaID);
}

EnemyObject* EnemyFactory::Create(const MstBattleEnemyTable& row, EnemyObject* source, int create_count) {
  if (source == nullptr) return nullptr;
  engine::SceneObject* under = root.Get() != nullptr ? root.Get() : &object();
  engine::SceneObject* clone = world().Clone(source->object(), under);
  if (clone == nullptr) return nullptr;
  EnemyObject* enemy = clone->GetComponent<EnemyObject>();
  if (enemy == nullptr) {
    world().log().Error("EnemyFactory: the clone of enemy " + std::to_string(source->mst_id) +
                        " has no EnemyObject; nothing is created");
    // Without this the useless clone would stay in the scene under the root.
    world().Destroy(clone);
    return nullptr;
  }
  clone->SetActive(true);
  // Copied here because Init is given the row, the count and the area, but not the id.
  enemy->mst_id = source->mst_id;
  // When the lookup finds no row, area_ stays null, Init receives null, and the next creation
  // looks again.
  if (area_ == nullptr) Start();  // made before the factory's first frame
  enemy->Init(row, create_count, area_);
  return enemy;
}

EnemyObject* EnemyFactory::Create(int mst_id, int tile_x, int tile_y, int level_vital, int level_atk,
                                  int level_def, BossType boss_type) {
  const EnemyTableManager* table = EnemyTableManager::Instance(world());
  EnemyObject* source = table != nullptr ? table->GetPoolEnemy(mst_id) : nullptr;
  if (source == nullptr) return nullptr;
  MstBattleEnemyTable row;
  row.pos_x = tile_x;
  row.pos_y = tile_y;
  row.lv_vital = level_vital;
  row.lv_atk = level_atk;
  row.lv_def = level_def;
  row.bosstype = boss_type;
  return Create(row, source, 0);
}

float EnemyFactory::GetBadStatusFade(int count) const {
  // Guards the division below. With a length of 60, a count of 15 reads the curve at 0.25; a count
  // above the length reads past 1, since nothing here wraps it.
  if (bad_status_anime_frame <= 0) return bad_status_fade_curve.Evaluate(0.0f);
  return bad_status_fade_curve.Evaluate(static_cast<float>(count) /
                                        static_cast<float>(bad_status_anime_frame));
}

void EnemyFactory::Describe(engine::TypeBuilder<EnemyFactory>& t) {
  using T = EnemyFactory;
  t.Field("root", &T::root)
      .Field("default_material", &T::default_material)
      .Field("damage_material", &T::damage_material)
      .Field("muteki_material", &T::muteki_material)
      .Field("buff_material", &T::buff_material)
      .Field("debuff_material", &T::debuff_material)
      .Field("poison_material", &T::poison_material)
      .Field("paralyze_material", &T::paralyze_material)
      .Field("bad_status_fade_curve", &T::bad_status_fade_curve)
      .Field("bad_status_anime_frame", &T::bad_status_anime_frame);
}

}  // namespace game
