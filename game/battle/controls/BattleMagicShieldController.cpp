/*
 * Raises a shield around the familiar while the button is held and runs the recovery after it
 * breaks. OnActiveShield leads to Begin, which creates the shield bullet, and OnDisactiveShield
 * leads to Cancel, which removes it. ShieldBreak instead enters Break; FixedUpdate then works out
 * how much SP comes back, moves on to BrokenWait and refills the familiar's SP step by step until
 * the state is Standby again. The magic controller is consulted throughout, because shield and
 * magic exclude each other.
 */
#include "game/battle/controls/BattleMagicShieldController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/StepsPerSecond.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattleMagicMagicController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/BattleShieldButton.h"
#include "game/battle/controls/BattleShieldView.h"
#include "game/battle/controls/ControlMasters.h"
#include "game/battle/controls/PlayerBulletControl.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/frame/sound/Snd.h"

namespace game {

void BattleMagicShieldController::Initialize(BattlePlayerController& player) {
  mst_magic_ = ControlMasters::BasicMagic(world(), player.shieldID());
  // The control still reaches Standby without its row; Begin is what refuses, so a press then has
  // no effect.
  if (mst_magic_ == nullptr)
    world().log().Error("BattleMagicShieldController on '" + object().Path() + "': shield " +
                        std::to_string(player.shieldID()) + " has no MstBasicMagic row; the shield is inert");
  Scene_Battle* scene = Scene_Battle::Instance(world());
  BattlePlayerController* current = scene ? scene->GetCurrentPlayer() : &player;
  tsukaima_.Reset(current ? current->TsukaimaObject() : nullptr);
  // The button needs this reference back to the control, and it is set here rather than in the
  // designer fields.
  if (BattleShieldButton* b = shield_button.Get()) b->ShieldController.Reset(this);
  if (BattleShieldView* v = battle_shield_view.Get()) {
    v->SetActive(false);
    v->SetBroken(false);
    v->SetCanNotUse(false);
    v->SetTimer(0, 1);
  }
  state_ = State::Standby;
  const BattleTsukaimaObject* t = tsukaima_.Get();
  recovery_max_sp_ = t ? t->SPMax : 0;
}

BulletObject* BattleMagicShieldController::ShieldBullet() const { return shield_bullet_.Get(); }

// Without a magic controller assigned, the shield behaves as if no magic were ever running.
bool BattleMagicShieldController::MagicActive() const {
  const BattleMagicMagicController* m = magic_controller.Get();
  return m != nullptr && m->IsActive();
}

// The shield rises only in a running battle (not while paused, in a talk,
// a cut-in or a shield break).
void BattleMagicShieldController::OnActiveShield() {
  if (!Scene_Battle::IsControlable(world())) return;
  if (state_ == State::Standby && !MagicActive()) Begin();
}

void BattleMagicShieldController::OnDisactiveShield() {
  // A release during Break or BrokenWait is ignored, so letting go of the button cannot cut the
  // recovery short.
  if (state_ == State::Active) Cancel();
}

void BattleMagicShieldController::Begin() {
  if (mst_magic_ == nullptr) return;
  BattleTsukaimaObject* t = tsukaima_.Get();
  if (BulletFactory* factory = BulletFactory::Instance(world())) {
    // The shield starts at the familiar's position, or at the world origin when there is no
    // familiar.
    const engine::Vec3 p = t ? t->GetPosition() : engine::Vec3{};
    shield_bullet_.Reset(factory->Create(mst_magic_->attack_id, p.x, p.y, 0, t, nullptr, 0));
  }
  state_ = State::Active;
  if (BattleShieldView* v = battle_shield_view.Get()) v->SetActive(true);
  // This sound loops on its own channel until it is stopped, so every way out of Active has to
  // stop that channel; Cancel and ShieldBreak both do.
  Snd::Play(world(), kSoundShieldLoop, Snd::CH::CURSORHOLD_SHIELD, true);
  BattleObject::PlayBattleSE(world(), kSoundReady);
}

// The bullet kind unregisters itself from the familiar at its next step.
void BattleMagicShieldController::EndShieldBullet() {
  // The bullet may already be gone by now, in which case only the reference is cleared.
  if (BulletObject* bullet = shield_bullet_.Get()) {
    // A shield bullet is ended through its own EndShield so that it can finish its work with the
    // familiar; a bullet of another kind has no such step and is disposed of directly.
    if (auto* shield = dynamic_cast<ShieldBulletControl*>(bullet))
      shield->EndShield();
    else
      bullet->Dispose();
  }
  shield_bullet_.Reset(nullptr);
}

void BattleMagicShieldController::Cancel() {
  EndShieldBullet();
  state_ = State::Standby;
  if (BattleShieldView* v = battle_shield_view.Get()) v->SetActive(false);
  Snd::Stop(world(), Snd::CH::CURSORHOLD_SHIELD);
}

void BattleMagicShieldController::ShieldBreak() {
  EndShieldBullet();
  // Break lasts for a single controllable step, in which FixedUpdate prepares the recovery; the
  // waiting itself happens in BrokenWait.
  state_ = State::Break;
  BattleShieldView* v = battle_shield_view.Get();
  if (v != nullptr) {
    v->SetActive(false);
    v->SetBroken(true);
  }
  BattleObject::PlayBattleSE(world(), kSoundBreak);
  Snd::Stop(world(), Snd::CH::CURSORHOLD_SHIELD);
  Scene_Battle* scene = Scene_Battle::Instance(world());
  const BattlePlayerController* player = scene ? scene->GetCurrentPlayer() : nullptr;
  // Fixed at the moment of the break for the whole recovery. With no current player it is 0, and
  // the first BrokenWait step ends the recovery.
  recovery_frame_ = player ? player->GetShieldRecoveryFrame() : 0;
  if (v != nullptr) v->SetTimer(recovery_frame_ / kStepsPerSecond, 1);
}

void BattleMagicShieldController::RecoverContinue() {
  // Starts the count of breaks afresh, so the next break takes its share from the table as the
  // first one of a battle does.
  broken_count_ = 0;
  const BattleTsukaimaObject* t = tsukaima_.Get();
  recovery_max_sp_ = t ? t->SPMax : 0;
}

void BattleMagicShieldController::ForceRecoveryShieldBreak() {
  // The next controllable step then finishes the recovery in the normal way, with SP, view and
  // sound. In Break the call does nothing, since that step sets the count to 0 anyway.
  if (state_ == State::BrokenWait) shield_break_frame_cnt_ = recovery_frame_;
}

void BattleMagicShieldController::FixedUpdate() {
  // While the battle is not controllable the recovery and its SP ramp are frozen too.
  if (!Scene_Battle::IsControlable(world())) return;
  BattleTsukaimaObject* t = tsukaima_.Get();
  BattleShieldView* v = battle_shield_view.Get();
  switch (state_) {
    case State::Standby: {
      const bool banned =
          (t != nullptr && (t->State() == BattleTsukaimaObject::STATE::SKILL || t->isParalyze)) ||
          MagicActive();
      if (v != nullptr) v->SetCanNotUse(banned);
      break;
    }
    case State::Active:
      // A magic that starts while the shield is up takes it down, even if the button is still
      // held.
      if (MagicActive()) Cancel();
      break;
    case State::Break: {
      ++broken_count_;
      const int sp_max = t ? t->SPMax : 0;
      const auto& table = shield_break_recovery_table;
      // Without a table the recovery restores the whole SPMax.
      const float share =
          table.empty()
              ? 1.0f
              : table[static_cast<std::size_t>(std::min(broken_count_, static_cast<int>(table.size()) - 1))];
      // The SP that the ramp climbs to, cut to a whole number: an SPMax of 250 with a share of 0.5
      // gives 125.
      recovery_max_sp_ = engine::TruncToInt(static_cast<float>(sp_max) * share);
      shield_break_frame_cnt_ = 0;
      state_ = State::BrokenWait;
      break;
    }
    case State::BrokenWait: {
      const int c = shield_break_frame_cnt_;
      const int r = recovery_frame_;
      // Checked before the ramp divides by r, so a recovery of 0 steps ends here without a
      // division.
      if (c >= r) {
        if (v != nullptr) {
          v->SetTimer(0, 1);
          v->SetBroken(false);
        }
        state_ = State::Standby;
        // The ramp stops just short of its goal, and a forced recovery may skip most of it, so SP
        // is lifted to the full amount here. A higher SP is left alone.
        if (t != nullptr && t->SP <= recovery_max_sp_) t->SP = recovery_max_sp_;
        BattleObject::PlayBattleSE(world(), kSoundReady);
      } else {
        // The ramp overwrites SP on every step: SP gained meanwhile is lost.
        const float done = static_cast<float>(c) / static_cast<float>(r);
        // SP climbs in a straight line from 0. With r = 120 and a goal of 80, c = 0 gives 0, c =
        // 60 gives 40 and c = 119 gives 79; the closing step then sets 80.
        if (t != nullptr) t->SP = engine::TruncToInt(std::floor(done * static_cast<float>(recovery_max_sp_)));
        if (v != nullptr) v->SetTimer((r - c) / kStepsPerSecond, 1.0f - done);
        ++shield_break_frame_cnt_;
      }
      break;
    }
    default:
      break;
  }
}

// The press and the release are registered as separate actions, since the shield lasts from one to
// the other.
void BattleMagicShieldController::Describe(engine::TypeBuilder<BattleMagicShieldController>& t) {
  t.Field("battle_shield_view", &BattleMagicShieldController::battle_shield_view)
      .Field("magic_controller", &BattleMagicShieldController::magic_controller)
      .Field("shield_button", &BattleMagicShieldController::shield_button)
      .Field("shield_break_recovery_table", &BattleMagicShieldController::shield_break_recovery_table)
      .Action("OnActiveShield", &BattleMagicShieldController::OnActiveShield)
      .Action("OnDisactiveShield", &BattleMagicShieldController::OnDisactiveShield);
}

}  // namespace game
