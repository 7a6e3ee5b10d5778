#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "game/bosses/RingCrownBoss.h"

namespace game {

// The crown boss: it hops its ring, vanishes among decoys, fires aimed
// bursts and rolls as a crown, and adds a dive onto the familiar's tile,
// spirit portals, a poison-gas spray and two volleys of flying weapons (a
// circle around the field's centre and a stream beside itself). The
// lottery reads the side of the ring point it stands on. With
// `is_reterun` it is the first of two bosses: dying, it brings snow over the
// field, steps aside and hands the battle to `second_boss_id` through a
// portal, with a talk between.
class CommonMultiPartsEnemyFennel : public RingCrownBoss {
 public:
  static void Describe(engine::TypeBuilder<CommonMultiPartsEnemyFennel>& t);
  enum class ActionState : int {
    None = 0,
    MoveR8 = 1,
    MoveL8 = 2,
    MoveR4 = 3,
    MoveL4 = 4,
    MoveR2 = 5,
    MoveL2 = 6,
    MoveR1 = 7,
    MoveL1 = 8,
    DummyCreate = 9,
    Shoot = 10,
    DirectAttack = 11,
    CreateSpirit = 12,
    CrownAttack = 13,
    PoisonGas = 14,
    Poltergeist1 = 15,
    Poltergeist2 = 16,
    FakeDeath = 17,
  };

  static constexpr int kAimedBullet = 120300;
  static constexpr int kDiveBullet = 120302;
  static constexpr int kCrownBullet = 120303;
  static constexpr int kPoisonGas = 120304;
  static constexpr int kSpirit = 3060;
  static constexpr int kFirstWeapon = 100123;  // and the two ids after it
  static constexpr int kWeaponKinds = 3;
  static constexpr int kCrystal = 101122;
  static constexpr int kSoundGas = 1164;
  static constexpr int kSoundSnow = 1201;
  static constexpr int kHandOverMusic = 7;

  // ---- Designer fields (steps, world units, tiles for positions) ----
  bool is_reterun = false;
  int second_boss_id = 101123;
  int wait_next_boss = 60;
  engine::Vec2 next_boss_position{0, 4};
  engine::Vec2 next_boss_avoid_position{0, -3};
  int annis_appear_wait = 240;
  int annis_avoid_frame = 40;
  int shoot_duration = 120, shoot_interval = 30, shoot_after_wait = 90;
  int direct_attack_duration = 15, direct_attack_back_duration = 30, direct_attack_after = 90;
  int create_spirit_before_wait = 60, create_spirit_after_wait = 420, create_spirit_max = 6;
  std::vector<engine::Vec2> create_spirit_positions;
  int create_spirit_length = 4, create_spirit_interval = 60;
  int poison_gas_duration = 60, poison_gas_interval = 10, poison_gas_wait = 150;
  float poison_gas_first_speed = 0.25f, poison_gas_multiple_speed = 1.02f;
  int polter_geist1_weapon_length = 12, polter_geist1_interval = 15;
  float polter_geist1_distance = 400;
  int polter_geist1_wait = 120;
  float polter_geist1_first_speed = 2.5f;
  int polter_geist1_after_wait = 300;
  int polter_geist2_weapon_length = 20, polter_geist2_interval = 45;
  float polter_geist2_distance = 160, polter_geist2_radius = 250;
  int polter_geist2_wait = 80;
  float polter_geist2_first_speed = 2.5f;
  int polter_geist2_after_wait = 150;

  // The lottery's custom value: 3 on the right-hand ring point, 2 on the
  // left-hand one, 1 on the three lower, 0 on the three upper (and any other).
  int GetMovePos() const;

  void updateDead() override;
  void OnStun() override;

  ActionState GetActionState() const { return static_cast<ActionState>(loop_.state); }
  int CreateSpiritCount() const { return create_spirit_count_; }

 protected:
  std::span<const Loop::Entry> ActionTable() const override;
  void updateAction() override;
  int AimedBulletID() const override { return kAimedBullet; }
  int CrownBulletID() const override { return kCrownBullet; }
  int CustomValue() const override { return GetMovePos(); }
  void OnEntry() override;
  void DestroyChild() override;
  void initializeCommonMultiPartsEnemy() override;

 private:
  void updateDirectAttack();
  void updateCreateSpirit();
  void updatePoisonGas();
  void updatePolterGeist1();
  void updatePolterGeist2();
  // One weapon of kind 100123 + a random of three, placed by its callback.
  void CreateWeapon(engine::Vec2 start, int stop_frame, float first_speed);
  void updateHandOver();

  int create_spirit_count_ = 0;
};

}  // namespace game
