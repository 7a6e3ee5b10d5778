#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/fighters/BattleCharObject.h"

namespace engine {
class SceneObject;
}

namespace game {

class BattleShadow;
class EnemyLifeGaugeBase;
struct MstArea;
struct MstBattleEnemyTable;
struct MstEnemy;

// The base of every enemy and field object: its master row, its tile, a
// six-value life state, the reactions to hits and recoveries that the
// bullet manager calls, the stun gauge with its shake, poison ticks and
// paralysis recovery, the buff hooks that rescale HP and SP, death with its
// kill count, and the hook operations the enemy families override.
//
// An enemy is a clone of a pooled template made live by Init from a wave
// row; it steps only after Init and only while the battle is CONTROLABLE
// (hits apply in every state). Its drawn position is the sum of six nested
// offset nodes of its template: ground (x, y), lunge, stun shake, height
// (0, high), then the scale and rotation nodes.
//
// Init gives it an HP gauge (a boss gauge when bossType is not None) and,
// for an ordinary enemy with is_name_disp, a name label. The gauge is told
// of every HP loss (hits, poison), every gain or change of the maximum, and
// of the death or vanishing, after which the enemy lets go of it.
class EnemyObject : public BattleCharObject {
 public:
  static void Describe(engine::TypeBuilder<EnemyObject>& t);
  enum class EnemyObjectState : int { NONE = 0, APPEAR = 1, CONTROLABLE = 2, STUN = 3, DEAD = 4, END = 5 };
  // Stun length: 2 s, 120 fixed steps.
  static constexpr float StunSecond = 2.0f;
  static constexpr int kStunSteps = 120;
  // Sounds: a hit, the stun, death.
  static constexpr int kSoundDamage = 1020;
  static constexpr int kSoundStun = 1091;
  static constexpr int kSoundDead = 1006;
  // The point of aim lies this far above the ground point.
  static constexpr float kBodyOffset = 25.0f;

  // ---- Designer fields ----
  bool is_living_count = true;  // counts as living for waves that wait for a clear field
  bool is_object = false;       // a field object: never counted for the clear nor for waiting waves
  bool is_name_disp = true;     // a non-boss enemy shows its name label
  engine::Ref<engine::SceneObject> global_position;  // ground node: (x, y)
  engine::Ref<engine::SceneObject> attack_position;  // lunge offset
  engine::Ref<engine::SceneObject> stun_position;    // stun-shake offset
  engine::Ref<engine::SceneObject> higher_position;  // height node: (0, high)
  engine::Ref<engine::SceneObject> scale;            // appear scale and size
  engine::Ref<engine::SceneObject> rotate;           // death spin
  bool is_returnable = false;                        // may step straight back the way it came
  float speed_ratio = 1.0f;                          // factor on the master move speed
  std::vector<int> bullets;  // the kind's attack ids; the direct attack fires the first

  // ---- Made live ----
  // Places the enemy at the row's tile, takes its MstEnemy row (by mst_id),
  // levels, HP and SP, attack and defence, elements and species, registers
  // it, gives it a shadow, its HP gauge and (not a boss, is_name_disp) its
  // name label, starts the row's music for the first enemy of a portal (a
  // NormalBoss at once), then OnCreated. Without an MstEnemy row
  // the enemy is logged and vanishes.
  void Init(const MstBattleEnemyTable& row, int create_count, const MstArea* area);

  // ---- Positions: sums of the offset nodes' local positions ----
  engine::Vec3 GetPosition() const override;        // ground + lunge + stun + (0, 25)
  engine::Vec3 GetScale() const override;           // the scale node's local scale
  engine::Vec3 GetGlobalPosition() const override;  // ground
  engine::Vec3 GetHighPosition() const override;    // height
  engine::Vec3 GetShadowPosition() const override;  // ground + lunge + stun
  // ground + lunge + stun + height + (0, 25): the hit test adds each
  // collision circle's offset to it.
  engine::Vec3 GetDamagePosition() const override;

  // ---- States ----
  bool IsAppearState() const override;  // APPEAR
  bool IsActiveState() const override;  // CONTROLABLE or STUN
  bool IsDeadState() const override;    // DEAD
  bool IsStunState() const override;    // STUN
  bool IsNotDead() const;               // NONE, APPEAR, CONTROLABLE or STUN
  // x <= -800 or x >= 800 or y <= -1400 or y >= 1400.
  bool IsEnemyOutOfCanvas() const;

  // ---- Buffs: HP and SP keep their share of a maximum that changes ----
  void StartBuf(BattleCharBuffDebuff* buf) override;
  void EndBuf(BattleCharBuffDebuff* buf) override;

  // ---- Contact ----
  // Recoveries and buffs (attacktype 2 to 8): unless DEAD or END. Every other
  // row: only when not invincible and CONTROLABLE or STUN.
  bool IsDamagable(const MstAttack& row) const override;
  int GetMstId() const override { return mst_id; }
  void Damage(BulletObject* bullet) override;
  void RecoverHP(BulletObject* bullet) override;
  void RecoverSP(BulletObject* bullet) override;
  void RecoverBadStatus(BulletObject* bullet) override;
  void RecoverALL(BulletObject* bullet) override;
  void RecoverByDrain(BulletObject* bullet) override;
  // One poison tick: nothing while invincible; at least 1 HP; can kill.
  void PoisonDamage(float poison_tolerance) override;

  // ---- Life ----
  // STUN from step 0, sound 1091, OnStun.
  void Stun();
  // The gauge closes; DEAD: sound 1006, one kill counted under the master
  // id, OnDead. The enemy stays registered while it falls until its family
  // sets END.
  virtual void Dead();
  // END at once and the gauge closes: no kill, no sound, no drops; removed
  // at the next counted step.
  void Vanish();

  // ---- Helpers for the kinds ----
  // |dx| + |dy| in tiles to the target; 0 for none.
  int GetTsukaimaDistance(const BattleCharObject* target) const;
  // int(after * (now / before)) in floats; before <= 0 keeps now.
  static int GetValueFromBeforeAfterRatio(int now, int before, int after);
  // Draws the item drops at a level and hands every reward of the death to
  // the pickup factories at GetPosition: experience and jewels by the total
  // level and the area's percentages, item boxes by `drop_level`. Both
  // families' OnDead call it (walking enemies with the total level,
  // multi-part ones with the vital level).
  void DropRewards(int drop_level);

  // ---- Hooks the families and kinds override (the base does nothing) ----
  virtual void OnCreated(const MstBattleEnemyTable& row, int create_count);
  // bullet is null for a poison tick.
  virtual void OnDamage(BulletObject* bullet);
  virtual void OnDead();
  // SP back to its maximum after a stun-emptying hit.
  virtual void StunSPInit();
  virtual void updateMaterial();
  // The kind's behaviour in APPEAR and CONTROLABLE.
  virtual void update();
  // The death fall in DEAD.
  virtual void updateDead();
  virtual void OnStun();
  virtual void OnStunEnd();

  // The counted step: see the life states in the .cpp.
  void FixedUpdate() override;

  const MstEnemy* MstEnemyRow() const { return mst_enemy_; }
  const MstArea* Area() const { return area_; }
  bool Initialized() const { return initialized_; }
  int StunCount() const { return stun_count_; }
  BattleShadow* Shadow() const;
  // The HP gauge; null before Init, without a gauge factory, and once the
  // gauge has been told of the death.
  EnemyLifeGaugeBase* HPGauge() const;
  bool IsMuteki() const { return is_muteki_; }
  void SetMuteki(bool on) { is_muteki_ = on; }

  // ---- State ----
  int mst_id = 0;  // the enemy master id, written by the template pool
  int nextTileX = 0;
  int nextTileY = 0;
  bool isStunable = false;  // the SP maximum is not 0
  BossType bossType = BossType::None;
  int changeBGM = 0;  // music a boss starts when its entrance ends; 0 none
  EnemyObjectState state = EnemyObjectState::NONE;

 protected:
  // The bad-status clock with this enemy's tolerances.
  void StepBadStatus();
  void StepStunShake();
  // Rescales HPMax (vital) or SPMax (defence) from the buffed level after a
  // buff's change; h, s are the buffed maxima before it.
  void RescaleAfterBuff(const BattleCharBuffDebuff* buf, int h, int s);
  // Tells the gauge of the death or vanishing and lets go of it.
  void CloseGauge();

  const MstEnemy* mst_enemy_ = nullptr;
  const MstArea* area_ = nullptr;
  bool initialized_ = false;
  bool is_muteki_ = false;  // invulnerable: no damage, no poison ticks, attacks pass through
  int stun_count_ = 0;
  engine::Ref<BattleShadow> shadow_;
  engine::Ref<EnemyLifeGaugeBase> hp_gauge_;
};

}  // namespace game
