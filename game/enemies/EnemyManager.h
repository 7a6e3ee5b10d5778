#pragma once
#include <vector>

namespace engine {
class World;
}

namespace game {

struct MstEnemy;
struct MstEnemyItemDrop;

// The formulas that turn an enemy's master row and a level into its stats
// and rewards, and the item-drop draw; the battle's enemies and the
// dictionary's parameter view share them, so both show the same values.
// All arithmetic is in 32-bit floats; int(...) truncates toward zero. A null
// row gives 0 (HP, SP, attacks, defences, experience and jewels alike).
//
// Callers pass: HP the vital level, SP the defence level, attacks the attack
// level, defences the defence level, experience and jewels the total level
// with the area's percentage.
class EnemyManager {
 public:
  // hplv0 + int(level * ((hplvmax - hplv0) / 101)); the difference is
  // divided first.
  static int GetHP(int level, const MstEnemy* e);
  static int GetSP(int level, const MstEnemy* e);
  // int(Lerp(patk0, patkmax, A(level / 100))) with A the attack curve of the
  // World's ParamCurve (defences use it too); Lerp holds its fraction to 0..1.
  static int GetPAtk(engine::World& world, int level, const MstEnemy* e);
  static int GetMAtk(engine::World& world, int level, const MstEnemy* e);
  static float GetPDef(engine::World& world, int level, const MstEnemy* e);
  static float GetMDef(engine::World& world, int level, const MstEnemy* e);
  // int(Lerp(exp0, explvmax, percent * X(level / 300) / 100)), X the
  // experience-drop curve; the jewels likewise on the jewel-drop curve.
  static int GetEXP(engine::World& world, int level, const MstEnemy* e, int percent);
  static int GetJewel(engine::World& world, int level, const MstEnemy* e, int percent);

  // The item ids that drop: every MstEnemyItemDrop row of the enemy whose
  // band lvmin..lvmax holds the level is drawn on its own, in table order;
  // the winners' items in row order (an item may come twice).
  static std::vector<int> LotteryDropItem(engine::World& world, int level, const MstEnemy* e);
  // One draw of a row: r = Random(0, 1000000), logged.
  static bool Lottery(engine::World& world, const MstEnemyItemDrop& row);
  // Whether a draw r wins: dropRate (a percentage with four decimals) above r * 0.0001.
  static bool WinsAt(const MstEnemyItemDrop& row, int r);
};

}  // namespace game
