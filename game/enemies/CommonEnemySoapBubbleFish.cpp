/*
 * Runs a fish that acts by lottery: update draws an action when the loop is idle, AfterLot puts
 * the drawn number into loop_, and the matching update method then runs on each step until it
 * calls ResetPhase, which frees the loop for the next draw. The phase and count in loop_ are
 * shared by the actions, so each must end through ResetPhase. Swimming borrows the walker's state_
 * machine; the other actions move or stand by themselves. SetMuteki is switched on at the start
 * and off when the fish surfaces or leaps.
 */
#include "game/enemies/CommonEnemySoapBubbleFish.h"

#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/frame/sound/Snd.h"

namespace game {

using Action = CommonEnemySoapBubbleFish::ActionState;

namespace {
// The lottery's action numbers.
constexpr CommonEnemySoapBubbleFish::Loop::Entry kActions[] = {
    {1, Action::Swim1},   {2, Action::Swim2},  {3, Action::Swim3},   {4, Action::Swim4},
    {5, Action::FaceOut}, {6, Action::Jump},   {11, Action::Bubble}, {12, Action::Wait1},
    {13, Action::Wait2},  {14, Action::Wait3}, {15, Action::FaceIn},
};

engine::Vec2 TileOf(const BattleCharObject& c) {
  return {static_cast<float>(c.tileX), static_cast<float>(c.tileY)};
}
}  // namespace

void CommonEnemySoapBubbleFish::PlayClip(int index) {
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(index, true);
}

void CommonEnemySoapBubbleFish::initializeCommonEnemy() {
  if (EnemyActionSelector* s = action_selector.Get()) {
    s->Init();
    // The selector sits on the fish's own object and goes with it.
    s->SetCustom([this] { return GetActionState(); });
  }
  loop_.ResetPhase();
  loop_.target.Reset();
  swim_count_ = 0;
  is_face_out_ = false;
  state_ = State::APPEAR;
  SetMuteki(true);
  jump_start_ = jump_goal_ = jump_relay_ = {};
  // Its own entrance tween, made before the walker's on the same node, so
  // its completion runs first.
  if (engine::SceneObject* node = scale.Get()) {
    node->SetLocalScale({0, 0, 0});
    // The tween can outlast the fish, so its callback holds a Ref and checks it instead of using
    // this.
    engine::Ref<CommonEnemySoapBubbleFish> self(this);
    engine::TweenSystem::Of(world()).Scale(node, {1, 1, 1}, kAppearSeconds).SetLink(node).OnComplete([self] {
      if (CommonEnemySoapBubbleFish* fish = self.Get()) fish->OnSurfaced();
    });
  }
  CommonEnemy::initializeCommonEnemy();
  // Without a scale node the walker's entrance has ended inside its call.
  if (scale.Get() == nullptr && state == EnemyObjectState::CONTROLABLE) StartTalk();
}

// The enemy's life stage in state and the walker's step in state_ are separate fields, and both
// must change for the fish to become active.
void CommonEnemySoapBubbleFish::OnSurfaced() {
  // A fish killed (or vanished) during its growth stays what it is: coming
  // back would bring it to life at HP 0, to be killed and drop again.
  if (state != EnemyObjectState::APPEAR) return;
  state = EnemyObjectState::CONTROLABLE;
  state_ = State::MOVE;
  StartTalk();
  // The walker's completion of the same length follows; it acts only on an
  // enemy still appearing, so its move start is taken here.
  state_ = State::MOVE_START;
}

// Asks for the talk before battle and passes a callback that starts the music. The callback checks
// that the fish still exists and that changeBGM is not 0; it holds the world by reference, so the
// world must outlive it.
void CommonEnemySoapBubbleFish::StartTalk() {
  engine::Ref<CommonEnemySoapBubbleFish> self(this);
  engine::World& w = world();
  BattleServices::FireBattleTalk(
      w, BattleTalkTiming::BeforeBattle, mst_id,
      [self, &w] {
        const CommonEnemySoapBubbleFish* fish = self.Get();
        if (fish != nullptr && fish->changeBGM != 0) Snd::Play(w, fish->changeBGM, Snd::CH::BGM, true);
      },
      0);
}

void CommonEnemySoapBubbleFish::update() {
  // This step only initializes; actions are drawn from the next step at the earliest.
  if (state_ == State::INIT) {
    initializeCommonEnemy();
    return;
  }
  if (!loop_.DrawIfIdle(*this, action_selector.Get(), warned_no_selector_, kActions))
    return;  // idle, still hittable when surfaced
  switch (loop_.state) {
    case Action::None:
      break;
    case Action::Swim1:
      updateSwim(1);
      break;
    case Action::Swim2:
      updateSwim(2);
      break;
    case Action::Swim3:
      updateSwim(3);
      break;
    case Action::Swim4:
      updateSwim(4);
      break;
    case Action::FaceOut:
      updateFaceOut();
      break;
    case Action::Jump:
      updateJump();
      break;
    case Action::Bubble:
      updateBubble();
      break;
    case Action::Wait1:
      updateWait(1);
      break;
    case Action::Wait2:
      updateWait(2);
      break;
    case Action::Wait3:
      updateWait(3);
      break;
    case Action::FaceIn:
      updateFaceIn();
      break;
  }
}

// Receives the lottery's result and turns actionNo into a state through kActions, for example 6
// into Jump and 13 into Wait2. A null result leaves the loop as it was.
void CommonEnemySoapBubbleFish::AfterLot(const MstEnemyAction* action) {
  if (action != nullptr) loop_.Take(action->actionNo, kActions);
}

void CommonEnemySoapBubbleFish::OnFinishMove() { ++swim_count_; }

void CommonEnemySoapBubbleFish::updateSwim(int tiles) {
  // A lunge the walker started at the end of a tile runs to its end, back
  // to the move start, so that the swim (and the fish's cover) can finish.
  if (state_ == State::ATTACK || state_ == State::ATTACK_BACK) {
    CommonEnemy::update();
    return;
  }
  // A tile that ends in this call leaves state_ at MOVE_START, so the checks below can start the
  // next tile in the same step, without a pause.
  if (state_ == State::MOVE) CommonEnemy::update();
  if (state_ != State::MOVE_START) return;
  if (swim_count_ < tiles) {
    updateMoveStart();
    return;
  }
  // Zeroed here so that the next swim counts its own tiles; Swim3 ends when OnFinishMove has
  // brought the count to 3.
  swim_count_ = 0;
  loop_.ResetPhase();
}

// Looks at the 3 by 3 block of tiles around the fish, diagonals included: a familiar at (3, 2) is
// near a fish at (2, 1), one at (4, 1) is not. With no manager, or only dead references, nobody is
// near.
bool CommonEnemySoapBubbleFish::IsNearTsukaima() const {
  const BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(world());
  if (familiars == nullptr) return false;
  for (const engine::Ref<BattleTsukaimaObject>& ref : familiars->TsukaimaList()) {
    const BattleTsukaimaObject* t = ref.Get();
    if (t != nullptr && std::abs(t->tileX - tileX) <= 1 && std::abs(t->tileY - tileY) <= 1) return true;
  }
  return false;
}

void CommonEnemySoapBubbleFish::updateFaceOut() {
  if (loop_.phase == 0) {
    // Checked before anything changes, so a cancelled surfacing shows no clip and keeps the fish
    // under cover.
    if (IsNearTsukaima()) {
      world().log().Info("ツカイマに近いので中止");
      loop_.ResetPhase();
      return;
    }
    PlayClip(kClipSurface);
    SetMuteki(false);
    is_face_out_ = true;
    loop_.ProgressPhase();
    return;
  }
  // Ends only the action: is_face_out_ stays true until FaceIn runs, so the lottery can draw other
  // actions for a surfaced fish.
  if (loop_.Wait(face_out_duration)) loop_.ResetPhase();
}

void CommonEnemySoapBubbleFish::updateFaceIn() {
  if (loop_.phase == 0) {
    PlayClip(kClipDive);
    SetMuteki(true);
    is_face_out_ = false;
    loop_.ProgressPhase();
    return;
  }
  // The dive is timed by face_out_duration too; the swimming clip returns only after it, so that
  // the dive clip is not cut off.
  if (loop_.Wait(face_out_duration)) {
    loop_.ResetPhase();
    updateAnime();
  }
}

void CommonEnemySoapBubbleFish::updateWait(int multiple) {
  if (loop_.Wait(multiple * base_wait_duration)) loop_.ResetPhase();
}

void CommonEnemySoapBubbleFish::updateBubble() {
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt == 0) PlayClip(kClipBubbleCharge);
      if (loop_.cnt >= bubble_prepare_duration) {
        loop_.cnt = 0;
        loop_.phase = 1;
        PlayClip(kClipBlow);
        return;
      }
      ++loop_.cnt;
      return;
    case 1:
      if (loop_.cnt >= bubble_duration) {
        loop_.cnt = 0;
        loop_.phase = 2;
        PlayClip(kClipAfterBlow);
        return;
      }
      if (loop_.Every(bubble_interval)) {
        PlayBattleSE(world(), kSoundBubble);
        const float degree = static_cast<float>(world().random().Range(0, 360));
        enemy_kind::QueueMovingBullet(world(), kBubble, x, y - 20.0f, 0, this, nullptr, degree, bubble_speed);
      }
      ++loop_.cnt;
      return;
    default:
      if (loop_.Wait(bubble_after_duration)) loop_.ResetPhase();
      return;
  }
}

// Draws random tiles on the side the fish is leaping toward, from the familiar's column outward,
// until one is Water. With the familiar at column 1, a leap to the right tries columns 1 to 4 and
// rows -5 to 5. After kGoalDraws misses, or with no map, it returns kNoGoal in both parts.
engine::Vec2 CommonEnemySoapBubbleFish::GetJumpGoal(bool is_right, engine::Vec2 familiar_tile) {
  const BattleMapController* map = BattleMapController::Instance(world());
  const int fx = engine::TruncToInt(familiar_tile.x);
  for (int draw = 0; draw < kGoalDraws && map != nullptr; ++draw) {
    // Closed ranges fx..4 and -4..fx. The engine's draw gives its first
    // bound when the bounds are reversed (a familiar beyond column 4).
    const int column = is_right ? world().random().Range(fx, 5) : world().random().Range(-4, fx + 1);
    const int row = world().random().Range(-5, 6);
    if (map->GetCollisionFromPos(static_cast<float>(column) * kStepLength,
                                 static_cast<float>(row) * kStepLength) ==
        BattleMapController::TileType::Water)
      return {static_cast<float>(column), static_cast<float>(row)};
  }
  return {static_cast<float>(kNoGoal), static_cast<float>(kNoGoal)};
}

void CommonEnemySoapBubbleFish::updateJump() {
  // Taken before fly raises the count, so the last flying step uses the ratio for count
  // jump_duration - 1.
  const float t = enemy_kind::Ratio(loop_.cnt, jump_duration);
  auto fly = [&](engine::Vec2 from, engine::Vec2 to) {
    x = enemy_kind::Lerp(from.x * kStepLength, to.x * kStepLength, t);
    y = enemy_kind::Lerp(from.y * kStepLength, to.y * kStepLength, t);
    high = enemy_kind::EvaluateCurve(*this, jump_curve, "jump_curve", t, warned_no_curve_) * jump_height;
    ++loop_.cnt;
  };
  switch (loop_.phase) {
    case 0: {
      BattleTsukaimaObject* target = BattleServices::RandomFamiliar(world());
      loop_.target = engine::Ref<BattleTsukaimaObject>(target);
      if (target == nullptr) {
        loop_.ResetPhase();
        return;
      }
      // Strictly less, so a familiar in the fish's own column makes it leap left.
      const bool is_right = tileX < target->tileX;
      dir_ = is_right ? Direction::RIGHT : Direction::LEFT;
      jump_start_ = TileOf(*this);
      jump_relay_ = TileOf(*target);
      jump_goal_ = GetJumpGoal(is_right, jump_relay_);
      // Giving up here shows nothing to the player: SetMuteki, the clip, the splash and the phase
      // are all changed after this test.
      if (jump_goal_.x <= static_cast<float>(kNoGoal)) {
        loop_.ResetPhase();
        return;
      }
      SetMuteki(false);
      PlayClip(is_right ? kClipLeapRight : kClipLeapLeft);
      PlayBattleSE(world(), kSoundSplash);
      enemy_kind::QueueBullet(world(), kSplash, x, y, 0, this, nullptr);
      loop_.ProgressPhase();
      return;
    }
    case 1:
      if (loop_.cnt < jump_duration) {
        fly(jump_start_, jump_relay_);
        return;
      }
      high = 0;
      // The flight stops one count short of the end, so the position is set exactly on the
      // familiar's recorded tile before the slam is queued there. That tile was read at take-off,
      // so the familiar may have left it.
      x = jump_relay_.x * kStepLength;
      y = jump_relay_.y * kStepLength;
      enemy_kind::QueueBullet(world(), kBodySlam, x, y, 0, this, nullptr);
      loop_.ProgressPhase();
      return;
    case 2:
      if (loop_.cnt < jump_duration) {
        fly(jump_relay_, jump_goal_);
        return;
      }
      // The jump leaves tileX and tileY at the take-off tile through both flights and changes them
      // only here; without this the next swim would start from the old tile.
      tileX = engine::TruncToInt(jump_goal_.x);
      tileY = engine::TruncToInt(jump_goal_.y);
      x = jump_goal_.x * kStepLength;
      y = jump_goal_.y * kStepLength;
      high = 0;
      updateAnime();
      SetMuteki(true);
      PlayBattleSE(world(), kSoundSplash);
      enemy_kind::QueueBullet(world(), kSplash, x, y, 0, this, nullptr);
      loop_.ProgressPhase();
      return;
    default:
      // The fish rests at the goal for jump_after_wait before the loop is free for the next draw.
      if (loop_.Wait(jump_after_wait)) loop_.ResetPhase();
      return;
  }
}

void CommonEnemySoapBubbleFish::Describe(engine::TypeBuilder<CommonEnemySoapBubbleFish>& t) {
  using T = CommonEnemySoapBubbleFish;
  t.Base<CommonEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("base_wait_duration", &T::base_wait_duration)
      .Field("bubble_prepare_duration", &T::bubble_prepare_duration)
      .Field("bubble_duration", &T::bubble_duration)
      .Field("bubble_after_duration", &T::bubble_after_duration)
      .Field("bubble_interval", &T::bubble_interval)
      .Field("bubble_speed", &T::bubble_speed)
      .Field("jump_curve", &T::jump_curve)
      .Field("jump_duration", &T::jump_duration)
      .Field("jump_height", &T::jump_height)
      .Field("jump_after_wait", &T::jump_after_wait)
      .Field("face_out_duration", &T::face_out_duration);
}

}  // namespace game
