#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/data/SaveRecords.h"

namespace engine {
struct Material;
}

namespace game {

struct MstTsukaima;
class BattlePlayerController;
class TsukaimaAnimator;
class BattleTsukaimaUnique;

// The player's familiar on the field: a fighter that stands on its start tile,
// takes every enemy hit, blocks hits with the raised shield, and ends the
// battle when its HP reaches 0. It advances only while the battle is
// CONTROLABLE: INIT becomes CONTROLABLE at its first such step; APPEAR is the
// 180 steps of invincibility after a continue or an all-recovery bullet; STUN
// the 120 steps of a broken shield.
class BattleTsukaimaObject : public BattleCharObject {
 public:
  static void Describe(engine::TypeBuilder<BattleTsukaimaObject>& t);
  enum class STATE : int { INIT = 0, APPEAR = 1, CONTROLABLE = 2, STUN = 3, MAGIC = 4, SKILL = 5, DEAD = 6 };
  using LoadFinish = std::function<void()>;
  using OnFinishSkill = std::function<void()>;

  static constexpr float StunSecond = 2.0f;
  static constexpr int kStunFrames = 120;
  static constexpr float kHitLift = 25.0f;  // hits and effects are placed this far above the ground point
  // Sounds of a blocked hit, a broken shield, a hit taken.
  static constexpr int kSoundShieldBlock = 1059;
  static constexpr int kSoundShieldBreak = 1060;
  static constexpr int kSoundDamage = 1005;
  // Sounds of the start of poison and of paralysis.
  static constexpr int kSoundPoison = 1121;
  static constexpr int kSoundParalyze = 1122;
  // The effect shown with a hit blocked by the shield.
  static constexpr std::string_view kShieldParticle = "Particle_Shield";

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> global_position;  // ground node: (x, y, 0)
  engine::Ref<engine::SceneObject> higher_position;  // height offset node
  engine::Ref<engine::SceneObject> adjust_position;  // kept for the template
  engine::Ref<engine::SceneObject> stun_position;    // moved by the stun shake
  engine::Ref<engine::SceneObject> skill_position;   // moved by the skill
  engine::Ref<engine::SceneObject> scale;            // its object is the collision marker
  engine::Ref<engine::SceneObject> rotate;           // kept for the template
  engine::Ref<engine::SceneObject> anime_root;       // parent of the model
  engine::Ref<BattleTsukaimaUnique> unique;          // the skill runner
  int buff_fade = 90;
  int debuff_fade = 90;
  int muteki_frame = 180;
  int muteki_lamp_frame = 4;
  int after_magic_skill_muteki_frame = 60;

  STATE State() const { return state_; }
  // The model's animation player; null until the model has loaded, or when
  // the model has none (motions and materials are then skipped).
  TsukaimaAnimator* anime() const;
  const MstTsukaima* MstTsukaimaRow() const { return mst_tsukaima_; }
  const std::optional<UserTsukaima>& Tsukaima() const { return tsukaima_; }

  // ---- Position slots ----
  engine::Vec3 GetPosition() const override;
  engine::Vec3 GetScale() const override { return {1, 1, 1}; }
  engine::Vec3 GetGlobalPosition() const override;
  engine::Vec3 GetHighPosition() const override;
  engine::Vec3 GetShadowPosition() const override;
  bool IsActiveState() const override;

  // ---- Bad status: the base, then the status material and motion ----
  void StartBadStatusPoison() override;
  void EndBadStatusPoison() override;
  void StartBadStatusParalyze() override;
  void EndBadStatusParalyze() override;

  // ---- Buffs ----
  // The base, then 90 steps (buff_fade / debuff_fade) of the buff or debuff
  // material for each Buff or Debuff row of the group.
  void SetBuff(int group_id) override;
  // The base, then a maximum-HP or maximum-SP buff rescales HP or SP so the
  // gauge keeps its ratio.
  void StartBuf(BattleCharBuffDebuff* buf) override;
  void EndBuf(BattleCharBuffDebuff* buf) override;

  // ---- Loading ----
  // Takes the master row of the id and the saved familiar, places the model
  // under anime_root, takes the model's TsukaimaAnimator (the model's own,
  // else the one the battle template keeps under anime_root) and makes the
  // collision marker, then calls finish. Without an animator the load goes on
  // with one warning.
  void Load(int mst_id, engine::SceneObject* model, LoadFinish finish);
  // The saved familiar (in the tutorial battle a fixed level-20 one), the
  // start tile and the stats. Without a saved familiar nothing happens and
  // the answer is false: the familiar cannot fight.
  bool Init(int init_tile_x, int init_tile_y);
  // The stats of a saved familiar, applied at full HP and SP.
  void ApplyStats(int hp_max, int sp_max, int phys_attack, int mag_attack, float phys_def, float mag_def);

  // ---- Contact ----
  bool IsDamagable(const MstAttack& row) const override;
  int GetMstId() const override;
  void Damage(BulletObject* bullet) override;
  void RecoverHP(BulletObject* bullet) override;
  void RecoverSP(BulletObject* bullet) override;
  void RecoverArrow(BulletObject* bullet) override;
  void RecoverMagic(BulletObject* bullet) override;
  void RecoverBadStatus(BulletObject* bullet) override;
  void RecoverALL(BulletObject* bullet) override;
  void RecoverByDrain(BulletObject* bullet) override;
  // The battle's continue: invincibility, full HP and SP, no bad status.
  void ContinueRecoverALL();
  void PoisonDamage(float poison_tolerance) override;
  void OnPoisonDead() override { Dead(); }

  // ---- State changes ----
  // DEAD, then the battle's defeat.
  void Dead();
  void ShieldBreak();
  void Stun();
  void StartMuteki();
  void EndMuteki();
  void StartMagic();
  void EndMagic();
  // Runs a skill card's skill through the skill runner (SKILL until the
  // runner ends it). Only from CONTROLABLE: otherwise the state is kept and
  // on_finish is called at once, so a running skill's finish is never
  // replaced and its card always cools. With no runner the skill ends at once.
  void StartSkill(int skill_battleitem_id, OnFinishSkill on_finish);
  void EndSkill();
  // The Damage motion, followed by Lose at HP 0 or less, else PinchIdle when
  // poisoned, paralysed, in HP pinch or stunned, else Idle.
  void DamageAnime();
  // The status material: APPEAR's, else buff, debuff, poison, paralysis,
  // else the default material (first match wins).
  void BackToMaterial();
  // PinchIdle in HP pinch, poisoned or paralysed, else Idle.
  void BackToIdleMotion();
  bool IsMyPlayerChara() const;
  // truncate(after x (now / before)); a before of 0 or less has no ratio to
  // keep and answers now.
  static int GetValueFromBeforeAfterRatio(int now_value, int before_value, int after_value);

  void FixedUpdate() override;

  // ---- State read by the battle ----
  int shieldUseCount = 0;
  int totalDamage = 0;
  float skillX = 0;
  float skillY = 0;
  int StunCount() const { return stun_count_; }
  int MutekiCnt() const { return muteki_cnt_; }
  int AfterMagicSkillCnt() const { return after_magic_skill_cnt_; }
  bool MutekiStartFlag() const { return muteki_start_flag_; }
  int BuffCnt() const { return buff_cnt_; }
  int DebuffCnt() const { return debuff_cnt_; }

 private:
  void SetGroundPosition();
  void PlaceNode(const engine::Ref<engine::SceneObject>& node, engine::Vec3 p);
  engine::Vec3 LocalOf(const engine::Ref<engine::SceneObject>& node) const;
  BattlePlayerController* Player() const;
  void DamageEnding();
  // Every state change goes through here: leaving STUN puts the shake
  // offset and its count back to 0, whatever ends the stun.
  void SetState(STATE state);
  void ApplyMaterial(const engine::Material* material);
  void PlayMotion(int type);
  void StatusColouringStep();
  // The hit effects at the familiar (and the shield's for a blocked hit).
  void HitParticles(const MstAttack& row, bool shield_block);
  void RescaleMaxima(BattleCharBuffDebuff* buf, int hp_max_before, int sp_max_before);

  STATE state_ = STATE::INIT;
  engine::Ref<TsukaimaAnimator> anime_;
  const MstTsukaima* mst_tsukaima_ = nullptr;
  std::optional<UserTsukaima> tsukaima_;
  int stun_count_ = 0;
  OnFinishSkill on_finish_skill_;
  int buff_cnt_ = 0;
  int debuff_cnt_ = 0;
  int muteki_cnt_ = 0;
  int sp_max_now_ = 0;
  int after_magic_skill_cnt_ = 0;
  bool muteki_start_flag_ = false;
};

}  // namespace game
