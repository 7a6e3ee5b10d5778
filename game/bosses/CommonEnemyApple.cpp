/*
 * Runs a boss as a state machine stepped by update. When the loop is idle, update draws an action
 * and calls its routine, which switches on loop_.phase and uses loop_.cnt as its step clock.
 * Shared routines for warps, moves, throws and blasts return a Step, and MoonTail or FinalTail
 * applies it: Go advances the count, Next enters the following phase, Stop means the loop was
 * already reset. Moon actions also advance moon_cnt_, which moves the map's moon and sets how long
 * their wait lasts. Spears and warp machines are set up in callbacks through weak handles, sharing
 * the target in loop_.target.
 */
#include "game/bosses/CommonEnemyApple.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/map/BattleMapCustomController00010510.h"
#include "game/battle/scene/BattleServices.h"
#include "game/bosses/CommonEnemyWarpMachine.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/sound/Snd.h"

namespace game {

using Action = CommonEnemyApple::ActionState;
using Anime = CommonEnemyApple::AnimeType;
using SpearMode = CommonEnemyAppleSpear::ActionMode;
using boss_kit::Div;
using boss_kit::Mod;
using boss_kit::Ratio;
using boss_kit::Sound;
using enemy_kind::Lerp;

namespace {
// World units per tile, used both to turn tiles into points and to keep random destinations on the
// grid.
constexpr float kTile = 50.0f;
constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
// Upper bound on the random draws in GetRandomMovePosition, so a crowded field cannot keep the
// step from finishing.
constexpr int kMoveTries = 31;

// Pairs the action numbers of the drawn records with the states update switches on; AfterLot does
// the lookup. An action added to the switch needs a row here as well, or no drawn number leads to
// it.
constexpr CommonEnemyApple::Loop::Entry kActions[] = {
    {1, Action::Phase1A},      {2, Action::Phase1B},      {3, Action::Phase1C},
    {4, Action::Phase1D},      {5, Action::Phase2A},      {6, Action::Phase2B},
    {7, Action::Phase2C},      {8, Action::Phase2D},      {9, Action::Phase3A},
    {10, Action::Phase3B},     {20, Action::PhaseFinal1}, {21, Action::PhaseFinal2},
    {22, Action::PhaseFinal3}, {23, Action::PhaseFinal4}, {24, Action::PhaseFinal5},
    {25, Action::PhaseFinal6}, {26, Action::PhaseFinal7}, {27, Action::PhaseFinal8},
};

// A tile's point: its world x, and its world y raised to the body's middle.
float TilePointY(int tile_y) { return static_cast<float>(tile_y) * kTile + EnemyObject::kBodyOffset; }
// No body offset on this axis: tile 3 gives x = 150, while TilePointY(3) gives 150 plus
// kBodyOffset.
float TilePointX(int tile_x) { return static_cast<float>(tile_x) * kTile; }
}  // namespace

// ---- Helpers ----

float CommonEnemyApple::Curve(const engine::Curve& curve, const char* name, float t) {
  // All of the boss's curves share the one warned_no_curve_ flag; the name tells the evaluator
  // which curve is being read.
  return enemy_kind::EvaluateCurve(*this, curve, name, t, warned_no_curve_);
}

// Changes the logical position only. The node follows when update reaches its closing PlaceNode
// calls, so routines may set the position several times within a step.
void CommonEnemyApple::SetPos(float px, float py) {
  x = px;
  y = py;
}

// The table depends on is_have_spear_ at the moment of the call, so the order of the flag change
// and the call matters. The throws play first and clear the flag after, taking the throw from the
// spear-on table; ReSpear plays from the spear-off table and then sets the flag.
void CommonEnemyApple::PlayAnime(AnimeType type) {
  const std::vector<int>& table = is_have_spear_ ? AnimeTableSpearON : AnimeTableSpearOFF;
  const auto i = static_cast<std::size_t>(type);
  // A short table is tolerated: the entry is skipped, the running animation stays, and the warning
  // is logged once for both tables together.
  if (i >= table.size()) {
    if (!warned_table_) {
      warned_table_ = true;
      world().log().Warning("CommonEnemyApple '" + object().Path() + "': an animation table has " +
                            std::to_string(table.size()) + " of " + std::to_string(kAnimeTypes) +
                            " entries; the missing ones play nothing");
    }
    return;
  }
  // Recorded before the controller is looked up, so the index is kept even when there is no
  // controller to play it.
  last_anime_index_ = table[i];
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(table[i], true);
}

BattleTsukaimaObject* CommonEnemyApple::ActionTarget() const { return loop_.target.Get(); }

// Replaces the current target with a random familiar and reports whether there is one. On false
// the old target is lost too, and the callers answer by resetting the action.
bool CommonEnemyApple::TakeTarget() {
  loop_.target = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
  return loop_.target.Get() != nullptr;
}

void CommonEnemyApple::Star(float px, float py, float degree, float speed, float multiple) {
  boss_kit::Shoot(*this, kStar, {px, py, 0}, 0, {degree, speed, multiple, StarBulletRotate});
}

void CommonEnemyApple::Effect(float px, float py) {
  enemy_kind::QueueBullet(world(), kWarpEffect, px, py, 0, nullptr, nullptr);
}

void CommonEnemyApple::WarpFamiliar(BattleTsukaimaObject* familiar, int tile_x, int tile_y) {
  BattleServices::WarpTsukaima(world(), familiar, tile_x, tile_y);
}

// The map's first position is in tiles, not world units, hence the plain truncation. Without a map
// the familiar goes to tile (0, 0).
void CommonEnemyApple::ReturnFamiliar(BattleTsukaimaObject* familiar) {
  const BattleMapController* map = BattleMapController::Instance(world());
  const engine::Vec2 start = map != nullptr ? map->TsukaimaFirstPosition() : engine::Vec2{};
  WarpFamiliar(familiar, engine::TruncToInt(start.x), engine::TruncToInt(start.y));
}

// The smaller of the two sizes, so one index is valid in both arrays. With 4 starts and 3 ends the
// run has 3 segments and the fourth start is ignored.
int CommonEnemyApple::StarRunSegments() {
  return static_cast<int>(std::min(Phase1A_MovePosStart.size(), Phase1A_MovePosEnd.size()));
}

// Ring r reads three parallel arrays at the same index, so the shortest of them sets the number of
// rings.
int CommonEnemyApple::SpearRings() {
  return static_cast<int>(
      std::min({Final1SpearDistances.size(), Final1SpearRotates.size(), Final1SpearLengths.size()}));
}

// Draws grid points until one passes, moving only the requested axes. A point fails if a requested
// axis would stay where it is, or if a familiar is on the same tile or one of its eight
// neighbours. For example (150, -100) is tile (3, -2): a familiar on (4, -1) rejects it, one on
// (5, -2) does not.
engine::Vec3 CommonEnemyApple::GetRandomMovePosition(bool isMoveX, bool isMoveY) {
  engine::Random& random = world().random();
  const BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(world());
  for (int attempt = 0; attempt < kMoveTries; ++attempt) {
    const float px = isMoveX ? kTile * static_cast<float>(random.Range(-5, 5)) : x;
    const float py = isMoveY ? kTile * static_cast<float>(random.Range(-5, 5)) : y;
    const int tx = engine::TruncToInt(px) / static_cast<int>(kTile);
    const int ty = engine::TruncToInt(py) / static_cast<int>(kTile);
    // The exact comparison works because earlier random moves leave the boss on multiples of
    // kTile. It also guarantees that an accepted point differs on both axes when both are
    // requested.
    bool rejected = (isMoveX && px == x) || (isMoveY && py == y);
    if (!rejected && familiars != nullptr)
      for (const auto& ref : familiars->TsukaimaList()) {
        const BattleTsukaimaObject* f = ref.Get();
        if (f != nullptr && std::abs(f->tileX - tx) < 2 && std::abs(f->tileY - ty) < 2) {
          rejected = true;
          break;
        }
      }
    if (!rejected) return {px, py, 0};
  }
  // After 31 rejected draws the origin is returned, whichever axes were asked for and without a
  // check against the familiars.
  return {0, 0, 0};
}

// Clears both kinds of children this boss summons. A new kind of summoned child has to be added to
// this list to be removed with them.
void CommonEnemyApple::DestroyChild() { boss_kit::DestroyChild(world(), {kSpear, kWarpMachine}); }

// A null draw leaves the loop as it was, so update draws again on the next step. Otherwise the
// count restarts at 0, which the routines' c == 0 branches depend on.
void CommonEnemyApple::AfterLot(const MstEnemyAction* action) {
  if (action == nullptr) return;
  loop_.Take(action->actionNo, kActions);
  loop_.cnt = 0;
}

// ---- Children ----

// The spear is made far off the field and set up when it arrives (after
// the end of the frame), from the boss's position and target as they are
// then. A spear that arrives after the boss has gone leaves at once: with
// no course it would fly on forever.
void CommonEnemyApple::ThrowSpear(const SpearThrow& spear) {
  // The throw's own values are copied into the callback and stay as they were at the throw. The
  // boss is held weakly, because it may be destroyed before the spear arrives.
  engine::Ref<CommonEnemyApple> self(this);
  boss_kit::Summon<CommonEnemyAppleSpear>(
      *this, kSpear, 0, kSpearTileY, [self, spear](CommonEnemyAppleSpear& s) {
        CommonEnemyApple* boss = self.Get();
        if (boss == nullptr) {
          s.Vanish();
          return;
        }
        BattleTsukaimaObject* target = boss->loop_.target.Get();
        s.SetDegree(spear.degree);
        s.SetFirstSpeed(boss->ThrowNormalSpeed);
        s.SetPosition(boss->x + boss->SpearPosition.x, boss->y + boss->SpearPosition.y);
        s.SetMode(spear.mode);
        s.SetWait(spear.wait);
        s.SetTarget(target);
        // Only the second funnel has a destination: the point level with the target's tile,
        // shifted sideways by dest_offset. ThrowNormal passes opposite offsets, so with a distance
        // of 200 and the target on tile 1 the two spears head for x = 250 and x = -150. Without a
        // target no destination is set.
        if (spear.mode == SpearMode::Funnel2 && target != nullptr)
          s.SetDestPos(TilePointX(target->tileX) + spear.dest_offset, TilePointY(target->tileY));
      });
}

// Called from a warp machine's death callback with the machine's tile. The departure effect is
// placed before the warp, because it reads the tile the familiar is about to leave.
void CommonEnemyApple::Teleport(int dead_x, int dead_y) {
  Sound(world(), kSoundTeleport);
  BattleTsukaimaObject* familiar = loop_.target.Get();
  if (familiar != nullptr) Effect(TilePointX(familiar->tileX), TilePointY(familiar->tileY));
  Effect(TilePointX(dead_x), TilePointY(dead_y));
  WarpFamiliar(familiar, dead_x, dead_y);
}

// ---- Life ----

void CommonEnemyApple::initializeCommonEnemy() {
  if (EnemyActionSelector* s = enemy_kind::SelectorOf(*this, action_selector.Get(), warned_no_selector_)) {
    s->Init();
    engine::Ref<CommonEnemyApple> self(this);
    // Gives the selector the boss's phase as its custom value, so the draw can depend on how many
    // moon quarters are done. The weak handle makes the value 0 once the boss is gone.
    s->SetCustom([self] {
      const CommonEnemyApple* e = self.Get();
      return e != nullptr ? e->GetApplePhase() : 0;
    });
  }
  if (engine::SceneObject* node = scale.Get()) node->SetLocalScale({1, 1, 1});
  // Clears the counters and the loop together, so the appearance starts from phase 0, count 0,
  // even if the boss is initialised again.
  moon_cnt_ = apple_phase_ = dead_cnt_ = dead_phase_ = 0;
  loop_ = Loop{};
  is_have_spear_ = true;
  state_ = State::APPEAR;
  high = FirstHigh;
  boss_kit::PlaceNode(higher_position, {0, FirstHigh, 0});
  boss_kit::PlaceNode(global_position, {x, y, 0});
  // Tells the designer about starts that will not be used. Surplus end points are dropped without
  // a message, and the same holds for surplus lengths and rotations in the ring check below.
  if (StarRunSegments() < static_cast<int>(Phase1A_MovePosStart.size()))
    world().log().Warning("CommonEnemyApple '" + object().Path() + "': Phase1A_MovePosEnd is shorter than " +
                          "Phase1A_MovePosStart; the star run uses " + std::to_string(StarRunSegments()) +
                          " segments");
  if (SpearRings() < static_cast<int>(Final1SpearDistances.size()))
    world().log().Warning("CommonEnemyApple '" + object().Path() +
                          "': Final1SpearLengths or Final1SpearRotates is shorter than " +
                          "Final1SpearDistances; the spear circles use " + std::to_string(SpearRings()) +
                          " rings");
  // Found once here and kept as a weak handle; DrawMoon and updateDead test it again before use.
  battle_map_custom_ = engine::Ref<BattleMapCustomController00010510>(
      BattleMapCustomController::Find<BattleMapCustomController00010510>(world()));
  BattleMapCustomController00010510* moon = battle_map_custom_.Get();
  if (moon == nullptr) {
    // It can only fight under the moon; it leaves with its gauge closed.
    world().log().Warning("CommonEnemyApple '" + object().Path() +
                          "': the map has no moon script; the boss leaves the battle");
    Vanish();
    return;
  }
  // The start of Phase1A's quarter with no rotation, which is what DrawMoon would show for that
  // action at moon count 0.
  moon->SetMoonMaskPos(MoonPos2);
  moon->SetMoonRootRot(0);
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayFront(false);
}

// Three phases: descend, laugh, pause before the talk. The height is placed here as well, since
// update returns before its own placement while the boss is appearing.
void CommonEnemyApple::updateAppear() {
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt < FirstDuration) {
        // The curve is a factor on the starting height: with FirstHigh = 600 a value of 0.25 puts
        // the boss at 150. The height is set to exactly 0 afterwards, so the landing does not
        // depend on the curve's last value.
        high = Curve(FirstCurve, "FirstCurve", Ratio(loop_.cnt, FirstDuration)) * FirstHigh;
        boss_kit::PlaceNode(higher_position, {0, high, 0});
        ++loop_.cnt;
        return;
      }
      high = 0;
      boss_kit::PlaceNode(higher_position, {0, 0, 0});
      loop_.ProgressPhase();
      PlayAnime(Anime::Laugh);
      Sound(world(), kSoundLaugh);
      return;
    case 1:
      if (loop_.cnt < FirstLaughDuration) {
        ++loop_.cnt;
        return;
      }
      loop_.ProgressPhase();
      PlayAnime(Anime::Idle);
      return;
    default:
      if (loop_.cnt < BeforeTalkWait) {
        ++loop_.cnt;
        return;
      }
      // Hands over from the appearance to the fight: the moon clock and the loop restart before
      // the state becomes MOVE, so the first drawn action begins on fresh counters.
      boss_kit::EntryTalk(*this);
      moon_cnt_ = 0;
      loop_.ResetPhase();
      state_ = State::MOVE;
      state = EnemyObjectState::CONTROLABLE;
      return;
  }
}

void CommonEnemyApple::update() {
  switch (state_) {
    case State::INIT:
      initializeCommonEnemy();
      return;
    case State::APPEAR:
      updateAppear();
      return;
    default:
      break;
  }
  // Drawing comes before the switch, so a newly drawn action runs its first step in this same
  // update. If nothing is drawn, the switch falls to None and only the nodes are placed.
  if (!loop_.Running()) {
    if (EnemyActionSelector* s = enemy_kind::SelectorOf(*this, action_selector.Get(), warned_no_selector_))
      AfterLot(enemy_kind::DrawAction(*s));
  }
  // Several actions share a routine and differ by argument. The warp actions differ in their
  // shots; the throw actions differ in the moon (full or new) and in the throw kind.
  switch (loop_.state) {
    case Action::None:
      break;
    case Action::Phase1A:
      updatePhase1A();
      break;
    case Action::Phase1B:
      updateWarpAction(Shots::StarRain);
      break;
    case Action::Phase1C:
      updatePhaseThrowAction(Moon::Full, 0);
      break;
    case Action::Phase1D:
      updateWarpAction(Shots::Spiral);
      break;
    case Action::Phase2A:
      updatePhaseThrowAction(Moon::New, 0);
      break;
    case Action::Phase2B:
      updatePhase2B();
      break;
    case Action::Phase2C:
      updatePhaseThrowAction(Moon::Full, 1);
      break;
    case Action::Phase2D:
      updateWarpAction(Shots::Rings);
      break;
    case Action::Phase3A:
      updatePhaseThrowAction(Moon::New, 2);
      break;
    case Action::Phase3B:
      updatePhase3B();
      break;
    case Action::PhaseFinal1:
      updatePhaseFinal1();
      break;
    case Action::PhaseFinal2:
      updatePhaseFinal2();
      break;
    case Action::PhaseFinal3:
      updatePhaseFinalWarp(Shots::StarRain);
      break;
    case Action::PhaseFinal4:
      updatePhaseFinalWarp(Shots::Spiral);
      break;
    case Action::PhaseFinal5:
      updatePhaseFinalWarp(Shots::Rings);
      break;
    case Action::PhaseFinal6:
      updatePhaseFinalWarp(Shots::MirroredStarRain);
      break;
    case Action::PhaseFinal7:
      updatePhaseFinal7();
      break;
    case Action::PhaseFinal8:
      updatePhaseFinal8();
      break;
  }
  // Runs after the action so the nodes show the position set in this step. Height goes on one node
  // and ground position on the other, which keeps the descent apart from movement.
  boss_kit::PlaceNode(higher_position, {0, high, 0});
  boss_kit::PlaceNode(global_position, {x, y, 0});
}

// Spears and warp machines go before the base class handles the stun, so the interrupted action
// leaves none of them on the field.
void CommonEnemyApple::OnStun() {
  DestroyChild();
  CommonEnemy::OnStun();
}

// A sequence of its own with dead_phase_ and dead_cnt_, separate from the action loop: fade the
// music, shake, burst the moon and hide the boss, wait, then talk. The boss stays in existence,
// hidden, until the talk's callback sets END.
void CommonEnemyApple::updateDead() {
  switch (dead_phase_) {
    case 0:
      Snd::Fade(world(), Snd::CH::BGM, kDeadMusicFade, true);
      ProgressDeadPhase();
      return;
    case 1: {
      if (dead_cnt_ < DeadShakeDuration) {
        if (Mod(dead_cnt_, DeadSoundInterval) == 0) Sound(world(), kSoundDead);
        // The offset is a slow envelope over the whole shake times a short wave that repeats every
        // DeadShakeWaveDuration steps. With an envelope of 0.5, a wave of -1 and DeadShakeMax = 20
        // the node sits at x = -10.
        const float envelope = Curve(DeadShakeCurve, "DeadShakeCurve", Ratio(dead_cnt_, DeadShakeDuration));
        const float wave = Curve(DeadShakeWaveCurve, "DeadShakeWaveCurve",
                                 Ratio(Mod(dead_cnt_, DeadShakeWaveDuration), DeadShakeWaveDuration));
        boss_kit::PlaceNode(stun_position, {envelope * wave * DeadShakeMax, 0, 0});
        ++dead_cnt_;
        return;
      }
      ProgressDeadPhase();
      Sound(world(), kSoundMoonBurst);
      enemy_kind::QueueBullet(world(), kMoonFall, MoonAttackPosition.x, MoonAttackPosition.y, 0, nullptr,
                              nullptr);
      // The screen shake is given DeadWait steps, the same length as the wait in the next phase,
      // so the talk follows as the shaking ends.
      boss_kit::Shake(world(), kDeadBlastShake, DeadWait, true, true);
      boss_kit::ShowNode(global_position, false);
      if (BattleMapCustomController00010510* moon = battle_map_custom_.Get()) moon->ChangeBG(0);
      return;
    }
    case 2: {
      if (dead_cnt_ < DeadWait) {
        ++dead_cnt_;
        return;
      }
      ProgressDeadPhase();
      Snd::Play(world(), boss_kit::kDeathMusic, Snd::CH::BGM, true);
      engine::Ref<CommonEnemyApple> self(this);
      BattleServices::FireBattleTalk(
          world(), BattleTalkTiming::AfterBattle, mst_id,
          [self] {
            // The talk can outlast the boss, so its callback goes through the weak handle rather
            // than through this.
            if (CommonEnemyApple* e = self.Get()) e->state = EnemyObjectState::END;
          },
          0);
      return;
    }
    default:
      return;  // the talk plays; its end removes the boss
  }
}

// ---- The moon clock ----

CommonEnemyApple::Quarter CommonEnemyApple::QuarterOf(ActionState s) const {
  switch (s) {
    case Action::Phase1A:
    case Action::Phase2A:
    case Action::Phase3A:
      return {MoonPos2, MoonPos3};
    case Action::Phase1B:
    case Action::Phase2B:
    case Action::Phase3B:
      return {MoonPos3, MoonPos4};
    case Action::Phase1C:
    case Action::Phase2C:
      return {MoonPos0, MoonPos1};
    default:
      return {MoonPos1, MoonPos2};
  }
}

void CommonEnemyApple::DrawMoon(Quarter q) {
  BattleMapCustomController00010510* moon = battle_map_custom_.Get();
  if (moon == nullptr) return;
  // One full turn of the root and one quarter of the path per MoonPhaseDuration. With a duration
  // of 1200 and a count of 300, t is 0.25: the mask is a quarter of the way along and the root is
  // at -90 degrees.
  const float t = Ratio(moon_cnt_, MoonPhaseDuration);
  moon->SetMoonMaskPos(Lerp(q.from, q.to, t));
  moon->SetMoonRootRot(-360.0f * t);
}

// Closes a step of a moon action. Stop must touch nothing, because the loop has already been reset
// and a count added here would make the next action miss its c == 0 step. Next leaves the count
// alone for the same reason. With moon_runs false the phase still advances, but the moon is
// redrawn in the same place.
void CommonEnemyApple::MoonTail(Step step, Quarter q, bool moon_runs) {
  if (step == Step::Stop) return;
  if (step == Step::Next) {
    loop_.ProgressPhase();
    return;
  }
  ++loop_.cnt;
  if (moon_runs) ++moon_cnt_;
  DrawMoon(q);
}

// The counterpart of MoonTail for the final actions, which leave the moon clock and its drawing
// alone.
void CommonEnemyApple::FinalTail(Step step) {
  if (step == Step::Next) loop_.ProgressPhase();
  if (step == Step::Go) ++loop_.cnt;
}

// Fills the rest of the quarter, so its length depends on what came before: if the earlier phases
// used 900 moon steps of 1200, the boss laughs for 300. If they used all of them, it ends on its
// first call without a laugh. Completing it is what raises apple_phase_; an action given up for
// lack of a target does not count.
CommonEnemyApple::Step CommonEnemyApple::MoonWait() {
  if (moon_cnt_ >= MoonPhaseDuration) {
    PlayAnime(Anime::Idle);
    ++apple_phase_;
    ResetPhase();
    return Step::Stop;
  }
  if (loop_.cnt == 0) {
    Sound(world(), kSoundLaugh);
    PlayAnime(Anime::Laugh);
  }
  return Step::Go;
}

// ---- Shared routines ----

CommonEnemyApple::Step CommonEnemyApple::WarpLoop(Shots shots) {
  const int c = loop_.cnt;
  const int span = WarpLength * WarpInterval;
  const int l = WarpLoopWait + span;
  if (c >= WarpLoopNum * l) return Step::Next;
  // Called during the pauses too, because the rain's window is measured on the whole phase count,
  // not on one loop.
  if (shots == Shots::StarRain || shots == Shots::MirroredStarRain)
    StarRain(shots == Shots::MirroredStarRain);
  if (shots == Shots::Spiral && Mod(c, l) == 0) Sound(world(), kSoundMagic);
  if (shots == Shots::Rings) {
    // The rings have a cycle of their own, independent of the warp loops. With 3 positions, an
    // interval of 20 and an after-wait of 60 the cycle is 120 steps, with rings at 0, 20 and 40
    // from positions 0, 1 and 2. An empty position list gives no rings.
    const int n = static_cast<int>(Phase2D_BulletPositions.size());
    const int r = Mod(c, Phase2D_BulletAfterWait + Phase2D_BulletInterval * n);
    if (r < Phase2D_BulletInterval * n && Mod(r, Phase2D_BulletInterval) == 0) {
      Sound(world(), kSoundShot);
      const engine::Vec2 p =
          Phase2D_BulletPositions[static_cast<std::size_t>(Div(r, Phase2D_BulletInterval))];
      // One random base angle per ring turns the whole ring, so its gaps differ from ring to ring
      // while the bullets stay evenly spaced: 12 bullets are 30 degrees apart.
      const float b = world().random().Range(0.0f, 360.0f);
      for (int i = 0; i < Phase2D_BulletLength; ++i)
        Star(p.x, p.y, b + static_cast<float>(i) * 360.0f / static_cast<float>(Phase2D_BulletLength),
             Phase2D_BulletSpeed, Phase2D_MultipleSpeed);
    }
    if (r == 0) Sound(world(), kSoundMagic);
    if (Mod(c, l) == 0) Sound(world(), kSoundMagic);
  }
  if (Mod(c, l) < span) {
    // s is the count at which the current warp began, a multiple of WarpInterval from the start of
    // the phase. Warps line up with the loop starts when WarpLoopWait is also a multiple of
    // WarpInterval. Warps alternate between x and y: with an interval of 60, counts 0 to 59 are
    // horizontal and 60 to 119 vertical.
    const int s = Div(c, WarpInterval) * WarpInterval;
    const bool horizontal = Mod(c, 2 * WarpInterval) < WarpInterval;
    if (c == s) {
      SetMuteki(true);
      Sound(world(), kSoundWarp);
      // The destination is chosen as the boss leaves, not as it arrives, so the check against
      // familiars uses where they stood at that moment.
      move_dest_pos_ = GetRandomMovePosition(horizontal, !horizontal);
      PlayAnime(horizontal ? Anime::WarpX : Anime::WarpY);
    }
    // The position changes only here, between the two animations. With WarpDuration = 20 and
    // WarpWait = 10 the boss leaves at 0, reappears at 30 and has SetMuteki(false) at 50, so
    // WarpInterval must be greater than 50 for that last step to be reached.
    if (c - s == WarpDuration + WarpWait) {
      Sound(world(), kSoundWarp);
      SetPos(move_dest_pos_.x, move_dest_pos_.y);
      PlayAnime(horizontal ? Anime::WarpBackX : Anime::WarpBackY);
    }
    if (c - s == 2 * WarpDuration + WarpWait) {
      SetMuteki(false);
      PlayAnime(Anime::Idle);
    }
    // The spiral fires only once the boss has reappeared. Its angle grows with the phase count, so
    // it continues across warps instead of restarting: at count 90 with 7 degrees per step it is
    // 630, which points the same way as 270. The star starts on a circle around the boss and flies
    // outward along that angle. Interval and speeds are Phase1A's fields, so tuning those changes
    // this attack too.
    if (shots == Shots::Spiral && c - s >= WarpDuration + WarpWait && Mod(c, Phase1A_BulletInterval) == 0) {
      const float a = static_cast<float>(c) * Phase1D_BulletDegreeVal;
      Sound(world(), kSoundShot);
      Star(x + std::cos(a * kRad) * Phase1D_BulletDistance, y + std::sin(a * kRad) * Phase1D_BulletDistance,
           a, Phase1A_BulletFirstSpeed, Phase1A_BulletMultipleSpeed);
    }
  }
  return Step::Go;
}

// One star at a random x and angle on each multiple of the interval inside the window, both ends
// included. Multiples count from the phase's start, not the window's: with a start of 50 and an
// interval of 20 the first star falls at 60.
void CommonEnemyApple::StarRain(bool mirrored) {
  const int c = loop_.cnt;
  if (c == Phase1B_StarStart) Sound(world(), kSoundMagic);
  if (c < Phase1B_StarStart || c > Phase1B_StarEnd || Mod(c, Phase1B_StarInterval) != 0) return;
  engine::Random& random = world().random();
  const float d = random.Range(Phase1B_StarDegreeMin, Phase1B_StarDegreeMax);
  const float px = random.Range(Phase1B_StarXMin, Phase1B_StarXMax);
  Sound(world(), kSoundShot);
  Star(px, Phase1B_StarY, d, Phase1B_StarSpeed);
  // 180 - d mirrors the direction left to right, matching the negated x: a star at x = 120 flying
  // at 250 degrees is paired with one at x = -120 flying at -70, which is 290.
  if (mirrored) Star(-px, Phase1B_StarY, 180.0f - d, Phase1B_StarSpeed);
}

// A single warp to a fixed point with the same timing as those in WarpLoop, so the actions that
// follow start from a known place. It also needs WarpInterval to exceed 2 * WarpDuration +
// WarpWait, or the phase ends before SetMuteki(false).
CommonEnemyApple::Step CommonEnemyApple::WarpBack() {
  const int c = loop_.cnt;
  if (c >= WarpInterval) return Step::Next;
  if (c == 0) {
    SetMuteki(true);
    Sound(world(), kSoundWarp);
    move_dest_pos_ = {Phase1B_BackPos.x, Phase1B_BackPos.y, 0};
    PlayAnime(Anime::WarpX);
  }
  if (c == WarpDuration + WarpWait) {
    Sound(world(), kSoundWarp);
    SetPos(move_dest_pos_.x, move_dest_pos_.y);
    PlayAnime(Anime::WarpBackX);
  }
  if (c == 2 * WarpDuration + WarpWait) {
    SetMuteki(false);
    PlayAnime(Anime::Idle);
  }
  return Step::Go;
}

// Full and new moon share the timing and differ in sounds, bullets and messages. The weaker shake
// covers the build-up and the stronger one the rest: with a burst at 200 and a duration of 300
// they last 200 and 100 steps.
CommonEnemyApple::Step CommonEnemyApple::MoonBlast(Moon moon) {
  const int c = loop_.cnt;
  if (c >= FullMoonDuration) return Step::Next;
  const bool full = moon == Moon::Full;
  const engine::Vec3 at{MoonAttackPosition.x, MoonAttackPosition.y, 0};
  if (c == 0) {
    Sound(world(), full ? kSoundFullMoon : kSoundNewMoon);
    PlayAnime(Anime::Magic);
    boss_kit::Fire(*this, full ? kFullMoonGlow : kNewMoonShade, at);
    // Without a popup manager the two messages are left out and the blast goes on.
    if (BattlePopupManager* popups = BattlePopupManager::Instance(world())) {
      popups->QueueMessage(CommonMessage::Get(world(), full ? kFullMoonMessage1 : kNewMoonMessage1));
      popups->QueueMessage(CommonMessage::Get(world(), full ? kFullMoonMessage2 : kNewMoonMessage2));
    }
    boss_kit::Shake(world(), 15, FullMoonBulletFrame, true, true);
  }
  if (c == FullMoonBulletFrame) {
    Sound(world(), kSoundMoonBurst);
    boss_kit::Fire(*this, full ? kFullMoonBurst : kNewMoonBurst, at);
    boss_kit::Shake(world(), 25, FullMoonDuration - FullMoonBulletFrame, true, true);
  }
  return Step::Go;
}

// The normal throw and the second funnel throw: two spears that attack on
// the same step, the first waiting the longer.
CommonEnemyApple::Step CommonEnemyApple::ThrowNormal(SpearMode mode) {
  const int c = loop_.cnt;
  if (c >= ThrowDuration) return Step::Next;
  if (c == 0) {
    // Taken on the first step, since both spears and their arrival callbacks read loop_.target.
    // With no familiar to aim at, the whole action is given up rather than just this phase.
    if (!TakeTarget()) {
      ResetPhase();
      return Step::Stop;
    }
    PlayAnime(Anime::ThrowLR);
    is_have_spear_ = false;
  }
  if (c == ThrowFrame1) {
    Sound(world(), kSoundThrow);
    // The extra wait is the gap between the throws. With frames 30 and 50 and a wait of 60 the
    // first spear waits 80 and the second 60, so both are done at count 110. The angles mirror
    // each other left to right: for 30 degrees they are -30 and 210.
    ThrowSpear({-ThrowNormalDegree, mode, ThrowNormalWait + ThrowFrame2 - ThrowFrame1, Funnel2Distance});
  }
  if (c == ThrowFrame2) {
    Sound(world(), kSoundThrow);
    ThrowSpear({ThrowNormalDegree + 180.0f, mode, ThrowNormalWait, -Funnel2Distance});
  }
  return Step::Go;
}

// Repeats a pair of throws ThrowFunnelNum times, drawing a new target for each pair. The pair
// stays mirrored while its angle grows by ThrowFunnelChangeDegree: from 30 degrees with a change
// of 15, the first round throws at 210 and -30, the second at 225 and -45.
CommonEnemyApple::Step CommonEnemyApple::ThrowFunnel1() {
  const int c = loop_.cnt;
  if (c >= ThrowFunnelNum * ThrowFunnelDuration) return Step::Next;
  const int j = Div(c, ThrowFunnelDuration);
  const int k = Mod(c, ThrowFunnelDuration);
  const float turn = static_cast<float>(j) * ThrowFunnelChangeDegree;
  if (k == 0) {
    if (!TakeTarget()) {
      ResetPhase();
      return Step::Stop;
    }
    // The first round plays the throw from the spear-on table; later rounds find the flag already
    // cleared and use the spear-off table.
    PlayAnime(Anime::ThrowRL);
    is_have_spear_ = false;
  }
  if (k == ThrowFunnelFrame1) {
    Sound(world(), kSoundThrow);
    ThrowSpear({ThrowFunnelDegree + 180.0f + turn, SpearMode::Funnel1,
                ThrowFunnelWait + ThrowFunnelFrame2 - ThrowFunnelFrame1, 0});
  }
  if (k == ThrowFunnelFrame2) {
    Sound(world(), kSoundThrow);
    ThrowSpear({-ThrowFunnelDegree - turn, SpearMode::Funnel1, ThrowFunnelWait, 0});
  }
  return Step::Go;
}

// One step of a move between move_start_pos_ and move_dest_pos_, which the caller must set at k ==
// 0. At k == MoveDuration the boss is put exactly on the destination, whatever the curve's last
// value, and goes idle; after that nothing happens. The callers reach that step only if MoveWait
// is at least 1.
void CommonEnemyApple::MoveStep(int k) {
  if (k < MoveDuration) {
    const float r = Curve(Phase1A_MoveCurve, "Phase1A_MoveCurve", Ratio(k, MoveDuration));
    SetPos(Lerp(move_start_pos_.x, move_dest_pos_.x, r), Lerp(move_start_pos_.y, move_dest_pos_.y, r));
  } else if (k == MoveDuration) {
    SetPos(move_dest_pos_.x, move_dest_pos_.y);
    PlayAnime(Anime::Idle);
  }
}

// With MoveDuration = 40, MoveWait = 20, MoveLength = 3 and MoveLoopWait = 60, a move takes 60
// steps and a loop 240. Count 310 is then step 70 of the second loop, which is step 10 of its
// second move.
CommonEnemyApple::Step CommonEnemyApple::RandomMoves() {
  const int c = loop_.cnt;
  const int each = MoveDuration + MoveWait;
  const int l = MoveLoopWait + MoveLength * each;
  if (c >= MoveLoopNum * l) return Step::Next;
  // The rest at the end of a loop still returns Go, so the count and the moon keep running through
  // it.
  if (Mod(c, l) >= MoveLength * each) return Step::Go;
  const int k = Mod(Mod(c, l), each);
  if (k == 0) {
    Sound(world(), kSoundMove);
    move_start_pos_ = {x, y, 0};
    move_dest_pos_ = GetRandomMovePosition(true, true);
    // Left and right are chosen from x alone. If x does not change, as can happen when the
    // fallback point is returned, neither animation starts.
    if (move_dest_pos_.x > x) PlayAnime(Anime::MoveR);
    if (move_dest_pos_.x < x) PlayAnime(Anime::MoveL);
  }
  MoveStep(k);
  return Step::Go;
}

// One move to a fixed point after the random ones, through the same MoveStep, so the following
// phase starts from a known position.
CommonEnemyApple::Step CommonEnemyApple::MoveBack() {
  const int c = loop_.cnt;
  if (c >= MoveDuration + MoveWait) return Step::Next;
  if (c == 0) {
    Sound(world(), kSoundMove);
    move_start_pos_ = {x, y, 0};
    move_dest_pos_ = {Phase1C_BackPos.x, Phase1C_BackPos.y, 0};
    if (move_dest_pos_.x > x) PlayAnime(Anime::MoveR);
    if (move_dest_pos_.x < x) PlayAnime(Anime::MoveL);
  }
  MoveStep(c);
  return Step::Go;
}

CommonEnemyApple::Step CommonEnemyApple::ReSpear() {
  if (loop_.cnt >= ReSpearDuration) {
    // Idle is looked up after the flag was set on the first step, so it comes from the spear-on
    // table again.
    PlayAnime(Anime::Idle);
    return Step::Next;
  }
  if (loop_.cnt == 0) {
    Sound(world(), kSoundReSpear);
    PlayAnime(Anime::ReSpear);
    is_have_spear_ = true;
  }
  return Step::Go;
}

CommonEnemyApple::Step CommonEnemyApple::PoisonGas() {
  const int c = loop_.cnt;
  if (c >= PoisonGasDuration) {
    PlayAnime(Anime::Idle);
    return Step::Next;
  }
  if (c == 0) PlayAnime(Anime::PoisonPrepare);
  if (c == PoisonGasFrame) {
    PlayAnime(Anime::PoisonLoop);
    Sound(world(), kSoundPoison);
  }
  // Puffs fall on multiples of the interval from the phase's start, once the gas frame is reached:
  // with frame 45 and interval 10 the first comes at 50. The origin is read again for each puff,
  // and 270 degrees sends it toward negative y.
  if (c >= PoisonGasFrame && Mod(c, PoisonGasInterval) == 0) {
    const engine::Vec3 p = GetDamagePosition();
    boss_kit::Shoot(*this, kPoison, {p.x, p.y, 0}, 0,
                    {270.0f, PoisonGasFirstSpeed, PoisonGasMultipleSpeed, 0});
  }
  return Step::Go;
}

// The closing phase of the final actions that end in a laugh. It resets the loop itself and
// returns Stop, so the caller's FinalTail changes nothing afterwards.
CommonEnemyApple::Step CommonEnemyApple::Laugh(int duration) {
  if (loop_.cnt >= duration) {
    PlayAnime(Anime::Idle);
    ResetPhase();
    return Step::Stop;
  }
  if (loop_.cnt == 0) {
    Sound(world(), kSoundLaugh);
    PlayAnime(Anime::Laugh);
  }
  return Step::Go;
}

// ---- The moon actions ----

void CommonEnemyApple::updatePhase1A() {
  const Quarter q = QuarterOf(Action::Phase1A);
  const int c = loop_.cnt;
  Step step = Step::Go;
  switch (loop_.phase) {
    case 0:
      // The end point is set outright before the phase changes, so a curve that does not finish at
      // 1 cannot leave the boss short of it.
      if (c >= Phase1A_FirstMoveDuration) {
        SetPos(Phase1A_OutPos.x, Phase1A_OutPos.y);
        SetMuteki(false);
        step = Step::Next;
        break;
      }
      if (c == 0) {
        move_start_pos_ = {x, y, 0};
        SetMuteki(true);
      }
      {
        const float r =
            Curve(Phase1A_FirstMoveCurve, "Phase1A_FirstMoveCurve", Ratio(c, Phase1A_FirstMoveDuration));
        SetPos(Lerp(move_start_pos_.x, Phase1A_OutPos.x, r), Lerp(move_start_pos_.y, Phase1A_OutPos.y, r));
      }
      break;
    case 1:
    case 3:
      if (c >= Phase1A_FirstMoveWait) {
        // The two waits share their code, but only the second follows a SetMuteki(true), made at
        // the end of the star run, that has to be undone.
        if (loop_.phase == 3) SetMuteki(false);
        step = Step::Next;
      }
      break;
    case 2: {
      const int each = Phase1A_MoveDuration + Phase1A_MoveInterval;
      // Leaves before any segment is indexed, so k stays below StarRunSegments() and an empty list
      // skips the run.
      if (c >= each * StarRunSegments()) {
        SetMuteki(true);
        PlayAnime(Anime::Idle);
        step = Step::Next;
        break;
      }
      // k is the segment and j the step within it. With a duration of 60 and an interval of 20,
      // count 170 is segment 2, step 10. Segments alternate between the left and right animations,
      // starting with left.
      const auto k = static_cast<std::size_t>(Div(c, each));
      const int j = Mod(c, each);
      if (j == 0) {
        Sound(world(), kSoundMagic);
        Sound(world(), kSoundMove);
        PlayAnime(Mod(c, 2 * each) == 0 ? Anime::MoveL : Anime::MoveR);
      }
      if (j < Phase1A_MoveDuration) {
        if (Mod(j, Phase1A_BulletInterval) == 0) {
          Sound(world(), kSoundShot);
          // 200 to 340 degrees is the half facing negative y, less 20 degrees at either side, so
          // no star flies level or upward.
          Star(x, y, world().random().Range(200.0f, 340.0f), Phase1A_BulletFirstSpeed,
               Phase1A_BulletMultipleSpeed);
        }
        const float r = Curve(Phase1A_MoveCurve, "Phase1A_MoveCurve", Ratio(j, Phase1A_MoveDuration));
        const engine::Vec2 a = Phase1A_MovePosStart[k], b = Phase1A_MovePosEnd[k];
        SetPos(Lerp(a.x, b.x, r), Lerp(a.y, b.y, r));
      } else {
        // Between segments the boss rests on the end point; the next segment may start somewhere
        // else, so it can jump there.
        SetPos(Phase1A_MovePosEnd[k].x, Phase1A_MovePosEnd[k].y);
      }
      break;
    }
    case 4:
      if (c >= Phase1A_FinalMoveDuration) {
        SetPos(Phase1A_BackPos.x, Phase1A_BackPos.y);
        step = Step::Next;
        break;
      }
      // The way back starts from Phase1A_OutPos, not from where the last segment ended.
      if (c == 0) move_start_pos_ = {Phase1A_OutPos.x, Phase1A_OutPos.y, 0};
      {
        const float r =
            Curve(Phase1A_FinalMoveCurve, "Phase1A_FinalMoveCurve", Ratio(c, Phase1A_FinalMoveDuration));
        SetPos(Lerp(move_start_pos_.x, Phase1A_BackPos.x, r), Lerp(move_start_pos_.y, Phase1A_BackPos.y, r));
      }
      break;
    default:
      step = MoonWait();
      break;
  }
  MoonTail(step, q, true);
}

// Serves Phase1B, Phase1D and Phase2D, so the quarter comes from loop_.state instead of being
// fixed.
void CommonEnemyApple::updateWarpAction(Shots shots) {
  const Quarter q = QuarterOf(loop_.state);
  Step step = Step::Go;
  switch (loop_.phase) {
    case 0:
      step = WarpLoop(shots);
      break;
    case 1:
      step = WarpBack();
      break;
    default:
      step = MoonWait();
      break;
  }
  MoonTail(step, q, true);
}

// Phase1C, 2A, 2C and 3A: a full or new moon, a throw (0 normal, 1 the
// first funnel, 2 the second funnel), random moves, the move back, the
// re-spear and the moon wait. The moon stands still during the blast and
// the re-spear.
void CommonEnemyApple::updatePhaseThrowAction(Moon moon, int throw_kind) {
  const Quarter q = QuarterOf(loop_.state);
  Step step = Step::Go;
  bool moon_runs = true;
  switch (loop_.phase) {
    case 0:
      step = MoonBlast(moon);
      // Standing still here and in the re-spear makes the action longer than a quarter: with a
      // moon duration of 1200, a blast of 300 and a re-spear of 60 it takes about 1560 steps,
      // provided the other phases fit into the 1200.
      moon_runs = false;
      break;
    case 1:
      step = throw_kind == 1 ? ThrowFunnel1()
                             : ThrowNormal(throw_kind == 2 ? SpearMode::Funnel2 : SpearMode::Normal);
      break;
    case 2:
      step = RandomMoves();
      break;
    case 3:
      step = MoveBack();
      break;
    case 4:
      step = ReSpear();
      moon_runs = false;
      break;
    default:
      step = MoonWait();
      break;
  }
  MoonTail(step, q, moon_runs);
}

void CommonEnemyApple::updatePhase2B() {
  const Quarter q = QuarterOf(Action::Phase2B);
  Step step = Step::Go;
  switch (loop_.phase) {
    case 0:
      step = WarpLoop(Shots::StarRain);
      break;
    case 1:
      step = WarpBack();
      break;
    case 2:
      step = PoisonGas();
      break;
    case 3:
      // A plain pause after the gas; the moon keeps running, so it takes its steps from the final
      // moon wait.
      if (loop_.cnt >= PoisonGasWait) step = Step::Next;
      break;
    default:
      step = MoonWait();
      break;
  }
  MoonTail(step, q, true);
}

// The moon wait ends into a closing full moon (the moon stands still in
// it); the quarter is counted after it.
void CommonEnemyApple::updatePhase3B() {
  const Quarter q = QuarterOf(Action::Phase3B);
  Step step = Step::Go;
  bool moon_runs = true;
  switch (loop_.phase) {
    case 0:
      step = WarpLoop(Shots::MirroredStarRain);
      break;
    case 1:
      step = WarpBack();
      break;
    case 2:
      // The same wait as MoonWait, but it goes on to the next phase instead of counting the
      // quarter and resetting, since the blast still has to follow. The moon then stays at the end
      // of its quarter during that blast.
      if (moon_cnt_ >= MoonPhaseDuration) {
        PlayAnime(Anime::Idle);
        step = Step::Next;
      } else if (loop_.cnt == 0) {
        Sound(world(), kSoundLaugh);
        PlayAnime(Anime::Laugh);
      }
      break;
    case 3:
      step = MoonBlast(Moon::Full);
      moon_runs = false;
      break;
    default:
      ++apple_phase_;
      ResetPhase();
      step = Step::Stop;
      break;
  }
  MoonTail(step, q, moon_runs);
}

// ---- The final actions ----

// Rings of spears orbiting the familiar, which stands in the middle of the
// field meanwhile; even rings turn one way, odd rings the other.
void CommonEnemyApple::updatePhaseFinal1() {
  const int c = loop_.cnt;
  Step step = Step::Go;
  switch (loop_.phase) {
    case 0: {
      // A successful TakeTarget guarantees that the pointer below is not null, so it is used
      // without a check. Both effects are placed before the warp, while tileX and tileY still give
      // the tile being left.
      if (!TakeTarget()) {
        ResetPhase();
        return;
      }
      BattleTsukaimaObject* familiar = loop_.target.Get();
      Sound(world(), kSoundTeleport);
      Effect(TilePointX(familiar->tileX), TilePointY(familiar->tileY));
      Effect(0, TilePointY(0));
      WarpFamiliar(familiar, 0, 0);
      step = Step::Next;
      break;
    }
    case 1:
      if (c >= Final1BeforeWait) {
        PlayAnime(Anime::Idle);
        step = Step::Next;
      } else if (c == 0) {
        Sound(world(), kSoundLaugh);
        PlayAnime(Anime::Laugh);
      }
      break;
    case 2: {
      const int rings = SpearRings();
      if (c >= Final1SpearAppearFrame * rings) {
        step = Step::Next;
        break;
      }
      // A ring appears on every multiple of Final1SpearAppearFrame, the first at once; the steps
      // between only count.
      if (Mod(c, Final1SpearAppearFrame) != 0) break;
      const int r = Div(c, Final1SpearAppearFrame);
      const auto ri = static_cast<std::size_t>(r);
      const int q = Final1SpearLengths[ri];
      const float d = Final1SpearDistances[ri];
      const float w = r % 2 == 0 ? Final1SpearRotates[ri] : -Final1SpearRotates[ri];
      Sound(world(), kSoundSpearRing);
      // The familiar may have gone since the phase began; the rings then centre on tile (0, 0),
      // where it had been sent.
      const BattleTsukaimaObject* familiar = loop_.target.Get();
      const float cx = TilePointX(familiar != nullptr ? familiar->tileX : 0);
      const float cy = TilePointY(familiar != nullptr ? familiar->tileY : 0);
      engine::Ref<CommonEnemyApple> self(this);
      for (int i = 0; i < q; ++i) {
        // Spears are spread evenly around the circle and turned toward its centre: 4 spears stand
        // at 0, 90, 180 and 270 degrees. A length of 0 leaves the ring empty, as the loop body
        // with its division does not run.
        const float p = 360.0f / static_cast<float>(q) * static_cast<float>(i);
        const float px = cx + std::cos(p * kRad) * d, py = cy + std::sin(p * kRad) * d;
        const float facing = enemy_kind::DegreeTo(px, py, cx, cy);
        boss_kit::Summon<CommonEnemyAppleSpear>(*this, kSpear, 0, kSpearTileY,
                                                [self, px, py, facing, w, d, p](CommonEnemyAppleSpear& s) {
                                                  CommonEnemyApple* boss = self.Get();
                                                  if (boss == nullptr) {
                                                    s.Vanish();
                                                    return;
                                                  }
                                                  s.SetDegree(facing);
                                                  // In this mode the first speed carries the ring's
                                                  // signed rotation value rather than a throwing
                                                  // speed.
                                                  s.SetFirstSpeed(w);
                                                  s.SetMode(SpearMode::Circle);
                                                  s.SetPosition(px, py);
                                                  s.SetWait(0);
                                                  s.SetDistance(d);
                                                  s.SetPositionDegree(p);
                                                  s.SetTarget(boss->loop_.target.Get());
                                                });
      }
      break;
    }
    case 3:
      if (c >= Final1AfterWait) step = Step::Next;
      break;
    case 4: {
      // The target is drawn again before the return, because the one taken at the start may no
      // longer exist; with none left the action is reset.
      if (!TakeTarget()) {
        ResetPhase();
        return;
      }
      BattleTsukaimaObject* familiar = loop_.target.Get();
      ReturnFamiliar(familiar);
      Sound(world(), kSoundTeleport);
      Effect(TilePointX(familiar->tileX), TilePointY(familiar->tileY));
      Effect(0, TilePointY(0));
      step = Step::Next;
      break;
    }
    default:
      step = Laugh(Final1BeforeWait);
      break;
  }
  FinalTail(step);
}

// Warp machines on fixed tiles, each moving the familiar onto its tile when
// destroyed, under a long barrage; at the end the familiar goes back to its
// start tile.
void CommonEnemyApple::updatePhaseFinal2() {
  const int c = loop_.cnt;
  Step step = Step::Go;
  switch (loop_.phase) {
    case 0: {
      if (c >= Final2BeforeWait) {
        step = Step::Next;
        break;
      }
      // Everything below happens once, on the first step; the remaining steps are the wait before
      // the barrage.
      if (c != 0) break;
      PlayAnime(Anime::Magic);
      Sound(world(), kSoundMagic);
      // The familiar must be chosen before a machine can fall, because Teleport moves whatever
      // loop_.target holds then.
      if (!TakeTarget()) {
        ResetPhase();
        return;
      }
      engine::Ref<CommonEnemyApple> self(this);
      // Covers the wait and the barrage less one step: 60 and 1200 give 1259.
      const int lifetime = Final2BeforeWait + Final2Duration - 1;
      for (const engine::Vec2& p : Final2WarpPositions)
        boss_kit::Summon<CommonEnemyWarpMachine>(
            *this, kWarpMachine, engine::TruncToInt(p.x), engine::TruncToInt(p.y),
            [self, lifetime](CommonEnemyWarpMachine& m) {
              m.SetLifeTime(lifetime);
              // The machine may outlive the boss: the handle is weak and
              // the callback does nothing once the boss is gone.
              m.SetOnDeadCallback([self, &world = m.world()](int dead_x, int dead_y) {
                if (CommonEnemyApple* boss = self.Get()) {
                  boss->Teleport(dead_x, dead_y);
                  return;
                }
                // The world is captured separately because this branch has no boss left to ask for
                // it.
                world.log().Info("a warp machine fell after its boss had gone; the familiar stays");
              });
            });
      break;
    }
    case 1: {
      if (c >= Final2Duration) {
        step = Step::Next;
        break;
      }
      // Volleys of evenly spaced stars that turn with the count. With 6 stars and 0.5 degrees per
      // step, the volley at count 40 is turned by 20 degrees and its stars are 60 degrees apart.
      if (Mod(c, Final2NormalBulletInterval) == 0) {
        Sound(world(), kSoundShot);
        for (int i = 0; i < Final2NormalBulletLength; ++i)
          Star(x, y,
               static_cast<float>(c) * Final2NormalBulletDegree +
                   static_cast<float>(i) * 360.0f / static_cast<float>(Final2NormalBulletLength),
               Final2BulletSpeed);
      }
      if (Mod(c, Final2BulletWaveInterval) == 0) {
        // The flight direction swings around 270 degrees over the whole phase: with a width of 30,
        // curve values of -1, 0 and 1 give 240, 270 and 300.
        const float b =
            Curve(Final2BulletDirectionCurve, "Final2BulletDirectionCurve", Ratio(c, Final2Duration)) *
                Final2BulletDirectionWide +
            270.0f;
        Sound(world(), kSoundShot);
        const float w = Curve(Final2BulletWaveCurve, "Final2BulletWaveCurve",
                              Ratio(Mod(c, Final2BulletWaveCurveDuration), Final2BulletWaveCurveDuration)) *
                        Final2BulletDegreeWide;
        // Both stars fly along b but start at b - w and b + w on a circle around the boss, so they
        // travel in parallel and w sets the gap between them. With b = 270 and w = 40 they start
        // at 230 and 310 degrees.
        Star(x + std::cos((b - w) * kRad) * Final2Distance, y + std::sin((b - w) * kRad) * Final2Distance, b,
             Final2BulletSpeed);
        Star(x + std::cos((b + w) * kRad) * Final2Distance, y + std::sin((b + w) * kRad) * Final2Distance, b,
             Final2BulletSpeed);
      }
      break;
    }
    default:
      // This phase counts by 2: it lasts half of Final2AfterWait.
      if (c >= Final2AfterWait) {
        PlayAnime(Anime::Idle);
        ResetPhase();
        return;
      }
      if (c == 0) {
        PlayAnime(Anime::Laugh);
        Sound(world(), kSoundLaugh);
        Sound(world(), kSoundTeleport);
        // The target may have disappeared during the barrage, so its departure effect is
        // conditional, while the arrival effect on the start tile is shown regardless. Both come
        // before the return, as the first needs the old tile.
        BattleTsukaimaObject* familiar = loop_.target.Get();
        if (familiar != nullptr) Effect(TilePointX(familiar->tileX), TilePointY(familiar->tileY));
        const BattleMapController* map = BattleMapController::Instance(world());
        const engine::Vec2 start = map != nullptr ? map->TsukaimaFirstPosition() : engine::Vec2{};
        Effect(TilePointX(engine::TruncToInt(start.x)), TilePointY(engine::TruncToInt(start.y)));
        ReturnFamiliar(familiar);
      }
      // Returning here bypasses FinalTail, which would add a third count. With Final2AfterWait =
      // 120 the phase lasts 60 updates.
      loop_.cnt += 2;
      return;
  }
  FinalTail(step);
}

// The moon actions' warp barrage and warp back without the moon clock, so the action ends after a
// laugh of fixed length and leaves apple_phase_ unchanged.
void CommonEnemyApple::updatePhaseFinalWarp(Shots shots) {
  Step step = Step::Go;
  switch (loop_.phase) {
    case 0:
      step = WarpLoop(shots);
      break;
    case 1:
      step = WarpBack();
      break;
    default:
      step = Laugh(FirstLaughDuration);
      break;
  }
  FinalTail(step);
}

// A rest between attacks: a laugh with no shots.
void CommonEnemyApple::updatePhaseFinal7() { FinalTail(Laugh(PhaseFinal7Duration)); }

void CommonEnemyApple::updatePhaseFinal8() {
  // The blast occupies phase 0 and its Next leads to the laugh, which resets the loop.
  // PhaseFinal7Duration therefore sets the length of both laughs.
  FinalTail(loop_.phase == 0 ? MoonBlast(Moon::Full) : Laugh(PhaseFinal7Duration));
}

// ---- Reflection ----

void CommonEnemyApple::Describe(engine::TypeBuilder<CommonEnemyApple>& t) {
  using T = CommonEnemyApple;
  // Binds the designer fields to their names; running state such as the loop, the moon count and
  // the phase counters is left out. A new tunable member must be added here to be reachable by
  // name, and the string has to stay the same if existing data refers to it.
  t.Base<CommonEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("MoonPos0", &T::MoonPos0)
      .Field("MoonPos1", &T::MoonPos1)
      .Field("MoonPos2", &T::MoonPos2)
      .Field("MoonPos3", &T::MoonPos3)
      .Field("MoonPos4", &T::MoonPos4)
      .Field("MoonPhaseDuration", &T::MoonPhaseDuration)
      .Field("AnimeTableSpearON", &T::AnimeTableSpearON)
      .Field("AnimeTableSpearOFF", &T::AnimeTableSpearOFF)
      .Field("FirstHigh", &T::FirstHigh)
      .Field("FirstDuration", &T::FirstDuration)
      .Field("FirstCurve", &T::FirstCurve)
      .Field("FirstLaughDuration", &T::FirstLaughDuration)
      .Field("BeforeTalkWait", &T::BeforeTalkWait)
      .Field("MoonAttackPosition", &T::MoonAttackPosition)
      .Field("DeadSoundInterval", &T::DeadSoundInterval)
      .Field("DeadShakeMax", &T::DeadShakeMax)
      .Field("DeadShakeCurve", &T::DeadShakeCurve)
      .Field("DeadShakeDuration", &T::DeadShakeDuration)
      .Field("DeadShakeWaveCurve", &T::DeadShakeWaveCurve)
      .Field("DeadShakeWaveDuration", &T::DeadShakeWaveDuration)
      .Field("DeadWait", &T::DeadWait)
      .Field("Phase1A_OutPos", &T::Phase1A_OutPos)
      .Field("Phase1A_BackPos", &T::Phase1A_BackPos)
      .Field("Phase1A_FirstMoveDuration", &T::Phase1A_FirstMoveDuration)
      .Field("Phase1A_FirstMoveCurve", &T::Phase1A_FirstMoveCurve)
      .Field("Phase1A_FirstMoveWait", &T::Phase1A_FirstMoveWait)
      .Field("Phase1A_MoveDuration", &T::Phase1A_MoveDuration)
      .Field("Phase1A_MoveInterval", &T::Phase1A_MoveInterval)
      .Field("Phase1A_MoveCurve", &T::Phase1A_MoveCurve)
      .Field("Phase1A_MovePosStart", &T::Phase1A_MovePosStart)
      .Field("Phase1A_MovePosEnd", &T::Phase1A_MovePosEnd)
      .Field("Phase1A_FinalMoveDuration", &T::Phase1A_FinalMoveDuration)
      .Field("Phase1A_FinalMoveCurve", &T::Phase1A_FinalMoveCurve)
      .Field("Phase1A_BulletInterval", &T::Phase1A_BulletInterval)
      .Field("StarBulletRotate", &T::StarBulletRotate)
      .Field("Phase1A_BulletFirstSpeed", &T::Phase1A_BulletFirstSpeed)
      .Field("Phase1A_BulletMultipleSpeed", &T::Phase1A_BulletMultipleSpeed)
      .Field("WarpLength", &T::WarpLength)
      .Field("WarpLoopNum", &T::WarpLoopNum)
      .Field("WarpLoopWait", &T::WarpLoopWait)
      .Field("WarpInterval", &T::WarpInterval)
      .Field("WarpDuration", &T::WarpDuration)
      .Field("WarpWait", &T::WarpWait)
      .Field("Phase1B_StarInterval", &T::Phase1B_StarInterval)
      .Field("Phase1B_StarStart", &T::Phase1B_StarStart)
      .Field("Phase1B_StarEnd", &T::Phase1B_StarEnd)
      .Field("Phase1B_StarY", &T::Phase1B_StarY)
      .Field("Phase1B_StarXMin", &T::Phase1B_StarXMin)
      .Field("Phase1B_StarXMax", &T::Phase1B_StarXMax)
      .Field("Phase1B_StarDegreeMin", &T::Phase1B_StarDegreeMin)
      .Field("Phase1B_StarDegreeMax", &T::Phase1B_StarDegreeMax)
      .Field("Phase1B_StarSpeed", &T::Phase1B_StarSpeed)
      .Field("Phase1B_BackPos", &T::Phase1B_BackPos)
      .Field("FullMoonDuration", &T::FullMoonDuration)
      .Field("FullMoonBulletFrame", &T::FullMoonBulletFrame)
      .Field("MoveLength", &T::MoveLength)
      .Field("MoveLoopNum", &T::MoveLoopNum)
      .Field("MoveLoopWait", &T::MoveLoopWait)
      .Field("MoveDuration", &T::MoveDuration)
      .Field("MoveWait", &T::MoveWait)
      .Field("Phase1C_BackPos", &T::Phase1C_BackPos)
      .Field("ThrowDuration", &T::ThrowDuration)
      .Field("ThrowFrame1", &T::ThrowFrame1)
      .Field("ThrowFrame2", &T::ThrowFrame2)
      .Field("ReSpearDuration", &T::ReSpearDuration)
      .Field("SpearPosition", &T::SpearPosition)
      .Field("ThrowNormalDegree", &T::ThrowNormalDegree)
      .Field("ThrowNormalSpeed", &T::ThrowNormalSpeed)
      .Field("ThrowNormalWait", &T::ThrowNormalWait)
      .Field("ThrowFunnelWait", &T::ThrowFunnelWait)
      .Field("ThrowFunnelDegree", &T::ThrowFunnelDegree)
      .Field("ThrowFunnelNum", &T::ThrowFunnelNum)
      .Field("ThrowFunnelChangeDegree", &T::ThrowFunnelChangeDegree)
      .Field("ThrowFunnelDuration", &T::ThrowFunnelDuration)
      .Field("ThrowFunnelFrame1", &T::ThrowFunnelFrame1)
      .Field("ThrowFunnelFrame2", &T::ThrowFunnelFrame2)
      .Field("Funnel2Distance", &T::Funnel2Distance)
      .Field("Phase1D_BulletDistance", &T::Phase1D_BulletDistance)
      .Field("Phase1D_BulletDegreeVal", &T::Phase1D_BulletDegreeVal)
      .Field("PoisonGasFrame", &T::PoisonGasFrame)
      .Field("PoisonGasInterval", &T::PoisonGasInterval)
      .Field("PoisonGasDuration", &T::PoisonGasDuration)
      .Field("PoisonGasWait", &T::PoisonGasWait)
      .Field("PoisonGasFirstSpeed", &T::PoisonGasFirstSpeed)
      .Field("PoisonGasMultipleSpeed", &T::PoisonGasMultipleSpeed)
      .Field("Phase2D_BulletPositions", &T::Phase2D_BulletPositions)
      .Field("Phase2D_BulletInterval", &T::Phase2D_BulletInterval)
      .Field("Phase2D_BulletLength", &T::Phase2D_BulletLength)
      .Field("Phase2D_BulletAfterWait", &T::Phase2D_BulletAfterWait)
      .Field("Phase2D_BulletSpeed", &T::Phase2D_BulletSpeed)
      .Field("Phase2D_MultipleSpeed", &T::Phase2D_MultipleSpeed)
      .Field("Final1BeforeWait", &T::Final1BeforeWait)
      .Field("Final1SpearDistances", &T::Final1SpearDistances)
      .Field("Final1SpearRotates", &T::Final1SpearRotates)
      .Field("Final1SpearLengths", &T::Final1SpearLengths)
      .Field("Final1SpearAppearFrame", &T::Final1SpearAppearFrame)
      .Field("Final1AfterWait", &T::Final1AfterWait)
      .Field("Final2BeforeWait", &T::Final2BeforeWait)
      .Field("Final2AfterWait", &T::Final2AfterWait)
      .Field("Final2BulletWaveCurve", &T::Final2BulletWaveCurve)
      .Field("Final2BulletWaveCurveDuration", &T::Final2BulletWaveCurveDuration)
      .Field("Final2BulletDegreeWide", &T::Final2BulletDegreeWide)
      .Field("Final2BulletWaveInterval", &T::Final2BulletWaveInterval)
      .Field("Final2BulletSpeed", &T::Final2BulletSpeed)
      .Field("Final2Distance", &T::Final2Distance)
      .Field("Final2BulletDirectionCurve", &T::Final2BulletDirectionCurve)
      .Field("Final2BulletDirectionWide", &T::Final2BulletDirectionWide)
      .Field("Final2NormalBulletInterval", &T::Final2NormalBulletInterval)
      .Field("Final2NormalBulletLength", &T::Final2NormalBulletLength)
      .Field("Final2NormalBulletDegree", &T::Final2NormalBulletDegree)
      .Field("Final2Duration", &T::Final2Duration)
      .Field("Final2WarpPositions", &T::Final2WarpPositions)
      .Field("PhaseFinal7Duration", &T::PhaseFinal7Duration);
}

}  // namespace game
