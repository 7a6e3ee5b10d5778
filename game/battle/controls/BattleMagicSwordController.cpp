/*
 * Turns the finger's movement between rendered frames into a slash. Update decides whether a slash
 * starts, goes on or ends, and keeps the previous and current finger positions. Slash lays
 * particles and bullets between the two, and FixedUpdate measures the same pair to fill or drain
 * the arrow control's gauge. PathPoint supplies the points for both rows. Initialize has to find
 * the sword row before Update does anything.
 */
#include "game/battle/controls/BattleMagicSwordController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/controls/BattleInput.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/ControlMasters.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/UniqueIDDefine.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/widgets/HoldableButton.h"

namespace game {

namespace {
constexpr std::string_view kSwordParticle = "Particle_Sword";
engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }
float Dot(engine::Vec3 a, engine::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

// Below kArcDistance the direction turns by the fraction t of the angle
// between the two position vectors and the length moves linearly. Two
// vectors on one line through the origin (parallel, opposite, or one of
// them at the origin) have no single arc: their path is the straight one.
engine::Vec3 BattleMagicSwordController::PathPoint(engine::Vec3 from, engine::Vec3 to, float t) {
  // From (30, 0, 0) to (0, 30, 0) d is about 42.4, so the arc is taken: at t = 0.5 the point is
  // about (21.2, 21.2, 0), still 30 from the origin, where the straight path would pass (15, 15,
  // 0).
  const float d = (to - from).Length();
  if (d >= kArcDistance) return Lerp(from, to, t);
  const float la = from.Length();
  const float lb = to.Length();
  if (la <= 1e-6f || lb <= 1e-6f) return Lerp(from, to, t);
  const engine::Vec3 ua = from * (1.0f / la);
  const engine::Vec3 ub = to * (1.0f / lb);
  // Rounding can push the dot product of two unit vectors just past 1, for which acos gives NaN.
  const float cos_angle = std::clamp(Dot(ua, ub), -1.0f, 1.0f);
  const float angle = std::acos(cos_angle);
  const float s = std::sin(angle);
  // The sine is near 0 for an angle of 0 and of 180 degrees alike, and it is the divisor below.
  if (s <= 1e-6f) return Lerp(from, to, t);
  const engine::Vec3 dir = ua * (std::sin((1.0f - t) * angle) / s) + ub * (std::sin(t * angle) / s);
  return dir * (la + (lb - la) * t);
}

void BattleMagicSwordController::Awake() {
  // An application pause or resume ends a slash in progress.
  world().AddPauseListener(this, [this](bool) { ForceCancel(); });
}

void BattleMagicSwordController::Initialize(BattlePlayerController& player) {
  mst_magic_ = ControlMasters::BasicMagic(world(), player.swordID());
  if (mst_magic_ == nullptr)
    world().log().Error("BattleMagicSwordController on '" + object().Path() + "': sword " +
                        std::to_string(player.swordID()) + " has no MstBasicMagic row; the sword is inert");
  // Without a scene the passed player supplies the familiar; with a scene only its current player
  // counts, and if there is none the familiar stays null.
  Scene_Battle* scene = Scene_Battle::Instance(world());
  BattlePlayerController* current = scene ? scene->GetCurrentPlayer() : &player;
  tsukaima_.Reset(current ? current->TsukaimaObject() : nullptr);
}

// Both positions start at the same point, so until the next frame the move is 0 and FixedUpdate
// counts the finger as still.
void BattleMagicSwordController::Begin() {
  is_active_ = true;
  const BattleInput* input = BattleInput::Instance(world());
  now_position_ = input ? input->getVec(0) : engine::Vec3{};
  prev_position_ = now_position_;
  if (BattleMagicArrowController* arrows = arrow_controller.Get()) arrows->StartTimeGauge();
  Snd::Play(world(), kSoundSlashLoop, Snd::CH::CURSORHOLD_SWORD, true);
}

void BattleMagicSwordController::Cancel() {
  is_active_ = false;
  Snd::Stop(world(), Snd::CH::CURSORHOLD_SWORD);
  if (BattleMagicArrowController* arrows = arrow_controller.Get()) arrows->EndTimeGauge();
}

// Cancel does not check for a running slash; the test here keeps the sound channel and the gauge
// untouched when there is none.
void BattleMagicSwordController::ForceCancel() {
  if (is_active_) Cancel();
}

// Counted also without a particle factory, so the count tells the calls made.
void BattleMagicSwordController::CreateEffect(float x, float y) {
  ++effect_count_;
  if (BattleParticleFactory* particles = BattleParticleFactory::Instance(world()))
    particles->Create(kSwordParticle, x, y, 0);
}

void BattleMagicSwordController::Update() {
  // Slash reads mst_magic_ unchecked and relies on this return.
  if (mst_magic_ == nullptr) return;
  if (!Scene_Battle::IsControlable(world())) {
    ForceCancel();
    return;
  }
  const BattleMagicArrowController* arrows = arrow_controller.Get();
  if (arrows != nullptr && arrows->IsActive()) {
    ForceCancel();
    return;
  }
  const BattleInput* input = BattleInput::Instance(world());
  if (input == nullptr) return;
  if (!is_active_) {
    // Tested only before a slash: one already running goes on when a button is pressed.
    for (const auto& b : buttons)
      if (const HoldableButton* button = b.Get(); button && button->IsPushed()) return;
    if (input->isPush() || input->isHold()) Begin();
    return;
  }
  // The shift has to come before the new read, or the move would be 0 on every frame. The frame of
  // the release ends the slash without laying anything for its last move.
  prev_position_ = now_position_;
  now_position_ = input->getVec(0);
  if (input->isPull() || input->isFree()) {
    Cancel();
    return;
  }
  Slash();
}

void BattleMagicSwordController::Slash() {
  CreateEffect(now_position_.x, now_position_.y);
  const float d = (now_position_ - prev_position_).Length();
  // A move under 3 units gives n = 0, so the loop is skipped and nothing divides by 0. A move of
  // 20 gives n = 6 with t from 0 to 5/6, about 3.3 units apart; the current position already has
  // its particle from the call above.
  const int n = static_cast<int>(std::floor(d / kParticleSpacing));
  for (int k = 0; k < n; ++k) {
    const engine::Vec3 p =
        PathPoint(prev_position_, now_position_, static_cast<float>(k) / static_cast<float>(n));
    CreateEffect(p.x, p.y);
  }
  if (d < sword_distance) return;
  BulletFactory* factory = BulletFactory::Instance(world());
  if (factory == nullptr) return;
  const UniqueIDDefine* ids = UniqueIDDefine::Instance(world());
  const std::int64_t sword_id = ids ? ids->sword : -1;
  // The current position is never among the bullet points.
  const int m = static_cast<int>(std::floor(d / kBulletSpacing));
  // A move of 30 gives m = 2: bullets at t = 0 and 0.5, 15 units apart. The point left out is the
  // previous position of the next frame, and gets the first bullet there if that move is long
  // enough too.
  for (int k = 0; k < m; ++k) {
    const engine::Vec3 p =
        PathPoint(prev_position_, now_position_, static_cast<float>(k) / static_cast<float>(m));
    factory->Create(mst_magic_->attack_id, p.x, p.y, 0, tsukaima_.Get(), nullptr, sword_id);
  }
}

// Runs in every battle state; the frame rule ends a slash outside CONTROLABLE.
void BattleMagicSwordController::FixedUpdate() {
  if (!is_active_) return;
  BattleMagicArrowController* arrows = arrow_controller.Get();
  if (arrows == nullptr) return;
  // Fixed steps between two rendered frames see the same pair of positions, so each counts the
  // last frame's move again. A move of exactly sword_distance drains, matching the bound in Slash.
  const float d = (now_position_ - prev_position_).Length();
  if (d < sword_distance)
    arrows->AddTimeGauge();
  else if (!arrows->IsActive())
    arrows->SubTimeGauge();
}

void BattleMagicSwordController::Describe(engine::TypeBuilder<BattleMagicSwordController>& t) {
  t.Field("buttons", &BattleMagicSwordController::buttons)
      .Field("arrow_controller", &BattleMagicSwordController::arrow_controller)
      .Field("sword_distance", &BattleMagicSwordController::sword_distance);
}

}  // namespace game
