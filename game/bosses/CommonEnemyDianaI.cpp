/*
 * Drives a boss that repeats drawn actions: sending up a crystal, walking down and warping,
 * warping only, or opening portals for other enemies. After the entrance, update() draws an action
 * when the loop is idle and runs one step of it. loop_ holds the action, its phase and the step
 * count within the phase; a phase does its opening work at count 0, so each change of phase must
 * leave the count at zero. ResetPhase() ends an action and makes room for the next draw. HP
 * thresholds force stuns alongside this, and updateDead() fades the boss out and opens the portal
 * for the second form.
 */
#include "game/bosses/CommonEnemyDianaI.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/bosses/BossKit.h"
#include "game/bosses/CommonEnemyDianaCrystal.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/CodeRowPortal.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/frame/sound/Snd.h"

namespace game {

using Action = CommonEnemyDianaI::ActionState;
using boss_kit::Ratio;
using boss_kit::Sound;

namespace {
// Side of a tile in world units: tile 3 lies at 150. The walk, the warps and the portals all
// convert with it.
constexpr float kTile = 50.0f;

// Maps the action number of a drawn row to the state that update() switches on. A new entry also
// needs a case there, or the boss would stand in a state that nothing advances.
constexpr CommonEnemyDianaI::Loop::Entry kActions[] = {
    {1, Action::CrystalA},
    {2, Action::CrystalB},
    {3, Action::CrystalC},
    {10, Action::MoveWarpL},
    {11, Action::MoveWarpC},
    {12, Action::MoveWarpR},
    {13, Action::WarpL},
    {14, Action::WarpC},
    {15, Action::WarpR},
    {20, Action::Summon_KarasuAndKakashi},
    {21, Action::Summon_GobWizardAndOrc},
};
}  // namespace

void CommonEnemyDianaI::Describe(engine::TypeBuilder<CommonEnemyDianaI>& t) {
  using T = CommonEnemyDianaI;
  t.Base<CommonEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("warp_pos_l", &T::warp_pos_l)
      .Field("warp_pos_c", &T::warp_pos_c)
      .Field("warp_pos_r", &T::warp_pos_r)
      .Field("summon_a_monster_ids", &T::summon_a_monster_ids)
      .Field("summon_a_positions", &T::summon_a_positions)
      .Field("summon_a_length", &T::summon_a_length)
      .Field("summon_a_interval", &T::summon_a_interval)
      .Field("summon_b_monster_ids", &T::summon_b_monster_ids)
      .Field("summon_b_positions", &T::summon_b_positions)
      .Field("summon_b_length", &T::summon_b_length)
      .Field("summon_b_interval", &T::summon_b_interval)
      .Field("bullet_pos", &T::bullet_pos)
      .Field("fade_curve", &T::fade_curve)
      .Field("fade_duration", &T::fade_duration)
      .Field("appear_wait", &T::appear_wait)
      .Field("fly_duration", &T::fly_duration)
      .Field("fly_max_high", &T::fly_max_high)
      .Field("fly_curve", &T::fly_curve)
      .Field("fuwa_duration", &T::fuwa_duration)
      .Field("fuwa_y", &T::fuwa_y)
      .Field("fuwa_curve", &T::fuwa_curve)
      .Field("crystal_after_wait", &T::crystal_after_wait)
      .Field("move_destination_tile_y", &T::move_destination_tile_y)
      .Field("move_wait", &T::move_wait)
      .Field("warp_to_warp_wait", &T::warp_to_warp_wait)
      .Field("warp_wait", &T::warp_wait)
      .Field("warp_bullet_speed", &T::warp_bullet_speed)
      .Field("warp_bullet_length", &T::warp_bullet_length)
      .Field("warp_only_wait", &T::warp_only_wait)
      .Field("summon_before_wait", &T::summon_before_wait)
      .Field("summon_wait", &T::summon_wait)
      .Field("summon_max", &T::summon_max)
      .Field("diana_ii_wait", &T::diana_ii_wait)
      .Field("diana_ii_bgm", &T::diana_ii_bgm);
}

// ---- Helpers ----

float CommonEnemyDianaI::Curve(const engine::Curve& curve, const char* name, int count, int steps) {
  return enemy_kind::EvaluateCurve(*this, curve, name, Ratio(count, steps), warned_no_curve_);
}

// Fade-ins use this value as the alpha and fade-outs use one minus it, so a single curve serves
// both directions.
float CommonEnemyDianaI::Fade(int count) { return Curve(fade_curve, "fade_curve", count, fade_duration); }

void CommonEnemyDianaI::SetAlpha(float a) {
  if (EnemyAnimeController* c = anime_controller.Get()) c->SetColor({1, 1, 1, a});
}

void CommonEnemyDianaI::SetShadowAlpha(float a) {
  if (BattleShadow* s = Shadow()) s->SetAlpha(a);
}

void CommonEnemyDianaI::Clip(int index) {
  if (EnemyAnimeController* c = anime_controller.Get()) c->PlayOther(index, true);
}

void CommonEnemyDianaI::Front() {
  if (EnemyAnimeController* c = anime_controller.Get()) c->PlayFront(false);
}

// A null reference counts as ended, which covers a crystal already gone as well as one that never
// appeared. Without that the boss would hover forever.
bool CommonEnemyDianaI::CrystalEnded() const {
  const CommonEnemyDianaCrystal* c = crystal_.Get();
  return c == nullptr || c->state == EnemyObjectState::END;
}

void CommonEnemyDianaI::DestroyChild() { boss_kit::DestroyChild(world(), kChildren); }

// A null row leaves the loop as it was. Otherwise the count is cleared so that the new action
// finds count 0 and plays its opening sound, clip or flash.
void CommonEnemyDianaI::AfterLot(const MstEnemyAction* action) {
  if (action == nullptr) return;
  loop_.Take(action->actionNo, kActions);
  loop_.cnt = 0;
}

// ---- Appear ----

void CommonEnemyDianaI::initializeCommonEnemy() {
  if (EnemyActionSelector* s = action_selector.Get()) s->Init();
  loop_ = Loop{};
  moved_ = 0;
  summon_count_ = lot_phase_ = dead_cnt_ = dead_phase_ = 0;
  crystal_.Reset();
  target_.Reset();
  appear_phase_ = appear_cnt_ = 0;
  if (engine::SceneObject* node = scale.Get()) node->SetLocalScale({1, 1, 1});
  state_ = State::APPEAR;
  Front();
  // The boss starts invisible, and the first phase of the entrance fades it in.
  SetAlpha(0);
}

// With a fade of 30 and a wait of 60 this takes 92 steps: 30 fading, one that sets full alpha, 60
// waiting and one that hands over to the action loop.
void CommonEnemyDianaI::updateAppear() {
  if (appear_phase_ == 0) {
    if (appear_cnt_ == 0) {
      Sound(world(), kSoundWarp);
      boss_kit::Fire(*this, kWarpFlash, boss_kit::MuzzlePoint(*this, bullet_pos));
    }
    if (appear_cnt_ < fade_duration) {
      SetAlpha(Fade(appear_cnt_));
      ++appear_cnt_;
      return;
    }
    // The curve is never read at a ratio of 1, so full alpha is set outright. The other fades fix
    // their end value in the same way.
    SetAlpha(1);
    appear_phase_ = 1;
    appear_cnt_ = 0;
    return;
  }
  if (appear_cnt_ < appear_wait) {
    ++appear_cnt_;
    return;
  }
  boss_kit::EntryTalk(*this);
  appear_phase_ = appear_cnt_ = 0;
  loop_.ResetPhase();
  state_ = State::MOVE;
  state = EnemyObjectState::CONTROLABLE;
}

// ---- The action loop ----

void CommonEnemyDianaI::update() {
  if (state_ == State::INIT) {
    initializeCommonEnemy();
    return;
  }
  if (state_ == State::APPEAR) {
    updateAppear();
    return;
  }
  // Comes before the switch, so a newly drawn action runs its first step in this same update. The
  // entrance returns earlier, so nothing is drawn during it.
  loop_.DrawIfIdle(*this, action_selector.Get(), warned_no_selector_, kActions,
                   [this](const MstEnemyAction* a) { AfterLot(a); });
  switch (loop_.state) {
    case Action::None:
      break;
    case Action::CrystalA:
      updateCrystal(1);
      break;
    case Action::CrystalB:
      updateCrystal(2);
      break;
    case Action::CrystalC:
      updateCrystal(3);
      break;
    case Action::MoveWarpL:
      updateMoveWarp(warp_pos_l);
      break;
    case Action::MoveWarpC:
      updateMoveWarp(warp_pos_c);
      break;
    case Action::MoveWarpR:
      updateMoveWarp(warp_pos_r);
      break;
    case Action::WarpL:
      updateWarp(warp_pos_l);
      break;
    case Action::WarpC:
      updateWarp(warp_pos_c);
      break;
    case Action::WarpR:
      updateWarp(warp_pos_r);
      break;
    case Action::Summon_KarasuAndKakashi:
      updateSummonEnemy({summon_a_monster_ids, summon_a_positions, summon_a_length, summon_a_interval});
      break;
    case Action::Summon_GobWizardAndOrc:
      updateSummonEnemy({summon_b_monster_ids, summon_b_positions, summon_b_length, summon_b_interval});
      break;
  }
  boss_kit::PlaceNode(higher_position, {0, high, 0});
  boss_kit::PlaceNode(global_position, {x, y, 0});
  // Comes last, so a stun forced here does not cut into the action step or the node placement of
  // this update.
  updateLotPhase();
}

// The crystal comes after the end of the frame of the first phase; the
// hover ends once it has ended, been destroyed and gone, or never came.
void CommonEnemyDianaI::updateCrystal(int pattern) {
  switch (loop_.phase) {
    case 0: {
      Sound(world(), kSoundCrystal);
      Clip(kClipCast);
      // Drops the crystal of an earlier cast, so that phase 2 cannot take its end for the end of
      // the new one.
      crystal_.Reset();
      // The callback runs later, when the boss may be gone, so it goes through a reference it can
      // test instead of a bare pointer. The pattern is copied into it and handed over before the
      // crystal starts firing.
      engine::Ref<CommonEnemyDianaI> self(this);
      boss_kit::Summon<CommonEnemyDianaCrystal>(
          *this, kCrystal, tileX, tileY, [self, pattern](CommonEnemyDianaCrystal& crystal) {
            CommonEnemyDianaI* boss = self.Get();
            if (boss == nullptr) return;
            boss->crystal_ = engine::Ref<CommonEnemyDianaCrystal>(&crystal);
            crystal.SetPattern(pattern);
          });
      ProgressPhase();
      return;
    }
    case 1:
      // The ascent also gives the crystal time to arrive: even with a fly_duration of 0 this phase
      // takes a step of its own before phase 2 asks whether the crystal has ended.
      if (loop_.cnt < fly_duration) {
        high = Curve(fly_curve, "fly_curve", loop_.cnt, fly_duration) * fly_max_high;
        break;
      }
      high = fly_max_high;
      Clip(kClipFly);
      ProgressPhase();
      return;
    case 2:
      if (CrystalEnded()) {
        Front();
        ProgressPhase();
        return;
      }
      // The count is not wrapped at fuwa_duration. With a duration of 60, step 90 reads the curve
      // at 1.5, so the curve's behavior past its end decides whether the bobbing repeats.
      high = fly_max_high + Curve(fuwa_curve, "fuwa_curve", loop_.cnt, fuwa_duration) * fuwa_y;
      break;
    case 3:
      if (loop_.cnt < fly_duration) {
        // The ascent curve turned over: where it gives 0.25 the boss is still at three quarters of
        // the full height.
        high = (1.0f - Curve(fly_curve, "fly_curve", loop_.cnt, fly_duration)) * fly_max_high;
        break;
      }
      high = 0;
      ProgressPhase();
      return;
    default:
      if (loop_.cnt >= crystal_after_wait) {
        ResetPhase();
        return;
      }
      break;
  }
  // Cases that break are counted here. Those that change phase return first, so the next phase
  // begins at 0 and not at 1.
  ++loop_.cnt;
}

void CommonEnemyDianaI::WarpBullet() {
  const engine::Vec3 p = boss_kit::MuzzlePoint(*this, bullet_pos);
  Sound(world(), kSoundWarp);
  boss_kit::Fire(*this, kWarpFlash, p);
  Sound(world(), kSoundShot);
  for (int i = 0; i < warp_bullet_length; ++i) {
    // Spreads the ring evenly from 270 degrees: 8 bullets stand 45 degrees apart, at 270, 315, 360
    // and so on. A length of 0 skips the loop, so the division by it is never reached.
    const float degree = static_cast<float>(i) * (360.0f / static_cast<float>(warp_bullet_length)) + 270.0f;
    boss_kit::Shoot(*this, kWarpShot, p, 0, {degree, warp_bullet_speed, 0, 0});
  }
}

// One step of vanishing per call; true comes back only on the step that moves the boss. The ring
// of bullets leaves from the old place, since it is fired before the move.
bool CommonEnemyDianaI::FadeOutTo(const engine::Vec2& point) {
  if (loop_.cnt == 0) {
    // Stays set through the wait between the fades until FadeIn() clears it, so the two must be
    // used as a pair.
    SetMuteki(true);
    WarpBullet();
  }
  if (loop_.cnt < fade_duration) {
    SetAlpha(1.0f - Fade(loop_.cnt));
    ++loop_.cnt;
    return false;
  }
  SetAlpha(0);
  SetShadowAlpha(0);
  // The point is in tiles and is cut to whole ones. Position is then computed from the cut values
  // so that tile and world coordinates agree: 2.7 becomes tile 2 and x 100. The jump waits for
  // alpha 0, so it is not seen.
  tileX = engine::TruncToInt(point.x);
  tileY = engine::TruncToInt(point.y);
  x = static_cast<float>(tileX) * kTile;
  y = static_cast<float>(tileY) * kTile;
  ProgressPhase();
  return true;
}

bool CommonEnemyDianaI::FadeIn() {
  if (loop_.cnt == 0) {
    WarpBullet();
    // The shadow returns at once, while the body fades in over it.
    SetShadowAlpha(1);
  }
  if (loop_.cnt < fade_duration) {
    SetAlpha(Fade(loop_.cnt));
    ++loop_.cnt;
    return false;
  }
  SetAlpha(1);
  SetMuteki(false);
  ProgressPhase();
  return true;
}

// One tile down at the master move speed, a rest, and again, until the
// destination row; a boss that starts on that row or below it stops after
// its first tile, so it never walks off the field.
void CommonEnemyDianaI::updateMoveWarp(const engine::Vec2& point) {
  switch (loop_.phase) {
    case 0: {
      // Tested before moving, so a tile is closed on the step after it is fully covered. From tile
      // 6 at speed 20, y goes 280, 260, 250, and the fourth step makes it tile 5 with y still 250.
      if (moved_ >= kTile) {
        --tileY;
        y = static_cast<float>(tileY) * kTile;
        Front();
        moved_ = 0;
        ProgressPhase();
        return;
      }
      if (loop_.cnt == 0) {
        Clip(kClipWalk);
        Sound(world(), kSoundWalk);
      }
      // A missing master row is treated like a speed of 0 and takes the fallback below.
      float speed = MstEnemyRow() != nullptr ? MstEnemyRow()->movespeed : 0.0f;
      if (speed <= 0.0f) {
        // A boss with no move speed would never reach the next tile.
        if (!warned_still_) {
          warned_still_ = true;
          world().log().Warning("'" + object().Path() +
                                "': movespeed 0; each tile of the walk is taken at once");
        }
        speed = kTile;
      }
      // The cap stops a step from running past the tile edge, which would make y jump back when
      // the tile is closed.
      moved_ = std::min(moved_ + speed, kTile);
      y = static_cast<float>(tileY) * kTile - moved_;
      break;
    }
    case 1:
      if (!Wait(move_wait)) return;
      loop_.cnt = 0;
      // Sets the phase directly because this one can go back. With destination row 3, a start on
      // row 6 walks to 5, 4 and 3 before the fade-out; a start on row 2 walks to 1 and then fades.
      loop_.phase = tileY > move_destination_tile_y ? 0 : 2;
      return;
    case 2:
      FadeOutTo(point);
      return;
    case 3:
      if (Wait(warp_to_warp_wait)) ProgressPhase();
      return;
    case 4:
      // The result is not needed: FadeIn() itself moves on to the closing wait.
      FadeIn();
      return;
    default:
      if (Wait(warp_wait)) ResetPhase();
      return;
  }
  ++loop_.cnt;
}

void CommonEnemyDianaI::updateWarp(const engine::Vec2& point) {
  switch (loop_.phase) {
    case 0:
      FadeOutTo(point);
      return;
    case 1:
      if (Wait(warp_only_wait)) ProgressPhase();
      return;
    default:
      // FadeIn() has already advanced the phase when it returns true, and the reset then ends the
      // action with no closing wait.
      if (FadeIn()) ResetPhase();
      return;
  }
}

void CommonEnemyDianaI::updateSummonEnemy(const SummonLists& lists) {
  switch (loop_.phase) {
    case 0:
      // Counts summoning actions, not monsters, and both lists share the count. With a limit of 2,
      // one of each uses it up, and later draws end at once without a fade. The count rises only
      // in phase 1, so this cannot cut a fade short.
      if (summon_count_ >= summon_max) {
        ResetPhase();
        return;
      }
      if (loop_.cnt == 0) {
        SetMuteki(true);
        Sound(world(), kSoundWarp);
        boss_kit::Fire(*this, kWarpFlash, boss_kit::MuzzlePoint(*this, bullet_pos));
      }
      // The fade is written out here because FadeOutTo() would also fire the ring of bullets and
      // move the boss. Phase 3 avoids FadeIn() for the same ring.
      if (loop_.cnt < fade_duration) {
        SetAlpha(1.0f - Fade(loop_.cnt));
        ++loop_.cnt;
        return;
      }
      SetAlpha(0);
      SetShadowAlpha(0);
      ProgressPhase();
      return;
    case 1: {
      if (!Wait(summon_before_wait)) return;
      ProgressPhase();
      Sound(world(), kSoundWarp);
      // The four lists are read in parallel, so only indexes present in all of them are used: 3
      // ids with 2 positions open 2 portals.
      const std::size_t n =
          std::min({lists.ids.size(), lists.positions.size(), lists.lengths.size(), lists.intervals.size()});
      if (!warned_lists_ && (lists.ids.size() != n || lists.positions.size() != n ||
                             lists.lengths.size() != n || lists.intervals.size() != n)) {
        warned_lists_ = true;
        world().log().Warning("'" + object().Path() + "': summon lists of unequal lengths; " +
                              std::to_string(n) + " portals open");
      }
      const engine::Vec3 muzzle = boss_kit::LocalOf(bullet_pos);
      for (std::size_t i = 0; i < n; ++i) {
        const engine::Vec2& at = lists.positions[i];
        // Adds the boss's own muzzle offset to the portal's place, so the flash sits over each
        // portal as it does over the boss.
        boss_kit::Fire(*this, kWarpFlash, {at.x * kTile + muzzle.x, at.y * kTile + muzzle.y, 0});
        CodeRow row;
        row.enemy_id = lists.ids[i];
        row.bosstype = BossType::None;
        row.LevelsOf(*this);
        row.create_length = lists.lengths[i];
        row.interval = lists.intervals[i];
        row.pos_x = engine::TruncToInt(at.x);
        row.pos_y = engine::TruncToInt(at.y);
        OpenCodeRowPortal(world(), at.x * kTile, at.y * kTile, BattleMagicCircleFactory::CircleType::Normal,
                          0, row);
      }
      ++summon_count_;
      return;
    }
    case 2:
      if (Wait(summon_wait)) ProgressPhase();
      return;
    case 3:
      if (loop_.cnt == 0) SetShadowAlpha(1);
      if (loop_.cnt < fade_duration) {
        SetAlpha(Fade(loop_.cnt));
        ++loop_.cnt;
        return;
      }
      SetAlpha(1);
      SetMuteki(false);
      ProgressPhase();
      return;
    default:
      if (Wait(warp_wait)) ResetPhase();
      return;
  }
}

// One threshold per controllable step: a hit that passes several gives its
// stuns one after another. The stun is forced whether or not SP could stun.
void CommonEnemyDianaI::updateLotPhase() {
  // Stops once each ratio has been used, and keeps a maximum of 0 out of the division below.
  if (lot_phase_ >= static_cast<int>(std::size(kLotPhaseRatios)) || HPMax <= 0) return;
  // Cast to float because integer division would give 0 for any HP below the maximum. HP exactly
  // at the ratio does not trigger yet.
  if (static_cast<float>(HP) / static_cast<float>(HPMax) < kLotPhaseRatios[lot_phase_]) {
    // Moves on before the stun, so each threshold works once even if HP later rises above it and
    // falls again.
    ++lot_phase_;
    Stun();
  }
}

// ---- Stun and death ----

void CommonEnemyDianaI::OnStun() {
  // Children are removed through the kChildren list and not through crystal_, before the base
  // class handles the stun. Death does the same.
  DestroyChild();
  CommonEnemy::OnStun();
}

void CommonEnemyDianaI::OnDead() {
  DestroyChild();
  CommonEnemy::OnDead();
  boss_kit::FadeMusicOnDeath(world());
}

void CommonEnemyDianaI::updateDead() {
  switch (dead_phase_) {
    case 0:
      if (dead_cnt_ == 0) {
        Sound(world(), kSoundWarp);
        const engine::Vec3 p = boss_kit::MuzzlePoint(*this, bullet_pos);
        // Without a bullet manager only the flash is missing; the fade and the later phases still
        // run.
        if (BulletManager* manager = BulletManager::Instance(world()))
          manager->CreateForBullet(kWarpFlash, p.x, p.y, 0, nullptr, nullptr, 0);
      }
      if (dead_cnt_ >= fade_duration) {
        SetAlpha(0);
        SetShadowAlpha(0);
        ProgressDeadPhase();
        return;
      }
      SetAlpha(1.0f - Fade(dead_cnt_));
      break;
    case 1:
      // The phase moves on before the music and the talk are started, so they are started once.
      ProgressDeadPhase();
      Snd::Play(world(), kDeathMusic, Snd::CH::BGM, true);
      // The talk holds the battle: the wait below starts when it ends.
      BattleServices::FireBattleTalk(world(), BattleTalkTiming::AfterBattle, mst_id, {}, 0);
      break;
    default:
      if (dead_cnt_ >= diana_ii_wait) {
        CodeRow row;
        row.enemy_id = kSecondForm;
        row.bosstype = BossType::ExtraBoss1;
        row.LevelsOf(*this);
        row.create_length = 1;
        row.interval = 1;
        row.pos_x = 0;
        row.pos_y = 0;
        row.bgm = diana_ii_bgm;
        OpenCodeRowPortal(world(), 0, 0, BattleMagicCircleFactory::CircleType::None, kSecondFormDelay, row);
        BattleServices::PlayBossCaution(world(), true);
        // Ends the boss in the same step that opens the portal, so a second portal cannot follow
        // on the next one.
        state = EnemyObjectState::END;
        return;
      }
      break;
  }
  ++dead_cnt_;
}

}  // namespace game
