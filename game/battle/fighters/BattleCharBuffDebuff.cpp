/*
 * Runs one buff row's clock on its fighter. Init enters the buff in the fighter's list, and
 * FixedUpdate counts steps, fires the bullet and finally only marks the state as End. The
 * fighter's updateBuff later finds that mark and calls End, which hands the object back for reuse.
 */
#include "game/battle/fighters/BattleCharBuffDebuff.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/data/MstBattleRecords.h"

namespace game {

void BattleCharBuffDebuff::Init(const MstBuffDebuff* row, BattleCharObject* fighter) {
  mst_buff_debuff_ = row;
  battle_chara_.Reset(fighter);
  frameCnt = 0;
  state_ = State::Active;
  if (fighter != nullptr) fighter->StartBuf(this);
}

void BattleCharBuffDebuff::End() {
  // Each call adds the object to the recycle list, so End belongs once to each Init.
  if (BattleCharBuffDebuffFactory* factory = BattleCharBuffDebuffFactory::Instance(world()))
    factory->Recycle(this);
  if (BattleCharObject* fighter = battle_chara_.Get()) fighter->EndBuf(this);
  object().SetActive(false);
}

void BattleCharBuffDebuff::FixedUpdate() {
  if (state_ != State::Active || mst_buff_debuff_ == nullptr) return;
  BattleCharObject* fighter = battle_chara_.Get();
  // These steps are not counted, so the remaining duration stands still instead of running out.
  if (fighter == nullptr || !BattleObject::IsBattleControlable(world()) || !fighter->IsActiveState()) return;
  const MstBuffDebuff& row = *mst_buff_debuff_;
  // A negative activeFrame never runs out. With 60, frameCnt 0 to 59 are counted and the next step
  // marks the end; a bullet_interval of 30 then fires at 29 and 59.
  if (row.activeFrame >= 0 && frameCnt >= row.activeFrame) {
    state_ = State::End;
    return;
  }
  // The first bullet comes on the bullet_interval-th counted step; an
  // interval of 0 or less fires nothing (and is never a divisor).
  if (row.bullet_mst_id != 0 && row.bullet_interval > 0 &&
      frameCnt % row.bullet_interval == row.bullet_interval - 1) {
    if (BulletFactory* factory = BulletFactory::Instance(world())) {
      const engine::Vec3 p = fighter->GetPosition();
      factory->Create(row.bullet_mst_id, p.x, p.y, 0.0f, fighter, nullptr, 0);
    }
  }
  ++frameCnt;
}

}  // namespace game
