#include "game/enemies/EnemyManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/ParamCurve.h"

namespace game {

namespace {

// Lerp with its fraction held to 0..1, in 32-bit floats.
float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The curve member of the World's ParamCurve at t; 0 (logged) without one.
float CurveAt(engine::World& world, engine::Curve ParamCurve::*member, float t) {
  const ParamCurve* curves = ParamCurve::Instance(world);
  if (curves == nullptr) {
    world.log().Error("EnemyManager: no ParamCurve; enemy stats read the curve as 0");
    return 0.0f;
  }
  return (curves->*member).Evaluate(t);
}

int LevelRule(int level, int at0, int at_max) {
  const float step = static_cast<float>(at_max - at0) / 101.0f;
  return at0 + engine::TruncToInt(static_cast<float>(level) * step);
}

int AttackRule(engine::World& world, int level, int at0, int at_max) {
  const float a = CurveAt(world, &ParamCurve::curve_param_attack, static_cast<float>(level) / 100.0f);
  return engine::TruncToInt(Lerp01(static_cast<float>(at0), static_cast<float>(at_max), a));
}

int DropRule(engine::World& world, engine::Curve ParamCurve::*curve, int level, int percent, int at0,
             int at_max) {
  const float x = CurveAt(world, curve, static_cast<float>(level) / 300.0f);
  return engine::TruncToInt(
      Lerp01(static_cast<float>(at0), static_cast<float>(at_max), static_cast<float>(percent) * x / 100.0f));
}

}  // namespace

int EnemyManager::GetHP(int level, const MstEnemy* e) {
  return e ? LevelRule(level, e->hplv0, e->hplvmax) : 0;
}
int EnemyManager::GetSP(int level, const MstEnemy* e) {
  return e ? LevelRule(level, e->splv0, e->splvmax) : 0;
}

int EnemyManager::GetPAtk(engine::World& world, int level, const MstEnemy* e) {
  return e ? AttackRule(world, level, e->patk0, e->patkmax) : 0;
}
int EnemyManager::GetMAtk(engine::World& world, int level, const MstEnemy* e) {
  return e ? AttackRule(world, level, e->matk0, e->matkmax) : 0;
}
float EnemyManager::GetPDef(engine::World& world, int level, const MstEnemy* e) {
  return e ? static_cast<float>(AttackRule(world, level, e->pdef0, e->pdefmax)) : 0.0f;
}
float EnemyManager::GetMDef(engine::World& world, int level, const MstEnemy* e) {
  return e ? static_cast<float>(AttackRule(world, level, e->mdef0, e->mdefmax)) : 0.0f;
}

int EnemyManager::GetEXP(engine::World& world, int level, const MstEnemy* e, int percent) {
  return e ? DropRule(world, &ParamCurve::curve_drop_exp, level, percent, e->exp0, e->explvmax) : 0;
}
int EnemyManager::GetJewel(engine::World& world, int level, const MstEnemy* e, int percent) {
  return e ? DropRule(world, &ParamCurve::curve_drop_jewel, level, percent, e->jewel0, e->jewellvmax) : 0;
}

bool EnemyManager::WinsAt(const MstEnemyItemDrop& row, int r) {
  return row.dropRate > static_cast<float>(r) * 0.0001f;
}

bool EnemyManager::Lottery(engine::World& world, const MstEnemyItemDrop& row) {
  const int r = world.random().Range(0, 1000000);
  const bool win = WinsAt(row, r);
  char line[160];
  std::snprintf(line, sizeof line, "DropItem(%d) select:%.4f / LotRate:%g --- %s", row.dropItemId,
                static_cast<double>(static_cast<float>(r) * 0.0001f), static_cast<double>(row.dropRate),
                win ? "<color=red>Drop!</color>" : "no drop");
  world.log().Info(line);
  return win;
}

std::vector<int> EnemyManager::LotteryDropItem(engine::World& world, int level, const MstEnemy* e) {
  std::vector<int> items;
  if (e == nullptr) return items;
  for (const MstEnemyItemDrop& row : world.State<MasterTables>().Instance<MstEnemyItemDrop>().DataList())
    if (row.enemyMstId == e->mst_id && row.lvmin <= level && level <= row.lvmax && Lottery(world, row))
      items.push_back(row.dropItemId);
  return items;
}

}  // namespace game
