#include "game/battle/controls/BattleMagicArrowController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattleArrowView.h"
#include "game/battle/controls/BattleInput.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/ControlMasters.h"
#include "game/battle/controls/PlayerBulletControl.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerSummonerManager.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* p = o.Get()) p->SetActive(on);
}
}  // namespace

void BattleMagicArrowController::Awake() {
  // An application pause or resume cancels an aim.
  world().AddPauseListener(this, [this](bool) { ForceCancel(); });
}

void BattleMagicArrowController::OnDestroy() {
  if (engine::Tween* t = tween_numeric_.Get()) t->Kill();
}

void BattleMagicArrowController::Initialize(BattlePlayerController& player) {
  mst_magic_ = ControlMasters::BasicMagic(world(), player.arrowID());
  if (mst_magic_ == nullptr)
    world().log().Error("BattleMagicArrowController on '" + object().Path() + "': arrow " +
                        std::to_string(player.arrowID()) + " has no MstBasicMagic row; the arrows are inert");
  Scene_Battle* scene = Scene_Battle::Instance(world());
  BattlePlayerController* current = scene ? scene->GetCurrentPlayer() : &player;
  tsukaima_.Reset(current ? current->TsukaimaObject() : nullptr);
  frame_time_gauge_max_ =
      PlayerSummonerManager::GetArrowUsablleTimeParam(world(), player.summonerData().levelArrowUsablleTime);
  Show(time_gauge_scale_root, false);
  Show(aim_root, false);
  Show(cancel_root, false);
  if (!tween_numeric_ && numeric_lv) {
    auto& tweens = engine::TweenSystem::Of(world());
    engine::Sequence& seq = tweens.NewSequence();
    seq.Append(tweens.Scale(numeric_lv.Get(), {1.5f, 1.5f, 1.5f}, 0.25f).SetEase(engine::Ease::OutBounce));
    seq.Append(tweens.Scale(numeric_lv.Get(), {1, 1, 1}, 0.25f).SetEase(engine::Ease::InQuad).SetDelay(1.0f));
    seq.SetAutoKill(false).SetLink(numeric_lv.Get());
    seq.Pause();
    tween_numeric_ = seq.handle();
  }
  if (BattleArrowView* view = battle_arrow_view.Get()) view->SetData(this);
}

int BattleMagicArrowController::ChargeTime() const {
  const BattleTsukaimaObject* t = tsukaima_.Get();
  const float base = static_cast<float>(frame_time_gauge_max_);
  return engine::TruncToInt(t ? t->GetArrowChargeTime(base) : base);
}

// ---- Time gauge ----

void BattleMagicArrowController::StopTimeGaugeTween() {
  if (time_gauge_tween_running_) StopRoutine(time_gauge_tween_);
  time_gauge_tween_running_ = false;
}

engine::Routine BattleMagicArrowController::CoGrowTimeGauge() {
  float s = 0;
  for (;;) {
    if (engine::SceneObject* root = time_gauge_scale_root.Get()) root->SetLocalScale({s, s, 1});
    if (s >= 1.0f) break;
    co_await engine::NextFrame();
    s = std::min(1.0f, s + kGaugeScaleStep);
  }
  time_gauge_tween_running_ = false;
}

engine::Routine BattleMagicArrowController::CoShrinkTimeGauge(float from) {
  float s = from;
  while (s > 0.0f) {
    co_await engine::NextFrame();
    s = std::max(0.0f, s - kGaugeScaleStep);
    if (engine::SceneObject* root = time_gauge_scale_root.Get()) root->SetLocalScale({s, s, 1});
  }
  Show(time_gauge_scale_root, false);
  time_gauge_tween_running_ = false;
}

void BattleMagicArrowController::StartTimeGauge() {
  if (is_active_) return;
  Show(time_gauge_scale_root, true);
  frame_cnt_ = 0;
  StopTimeGaugeTween();
  // Marked running before the routine's first part, which may already end it.
  time_gauge_tween_running_ = true;
  time_gauge_tween_ = StartRoutine(CoGrowTimeGauge());
}

void BattleMagicArrowController::AddTimeGauge() {
  if (is_active_) return;
  ++frame_cnt_;
  const int t = ChargeTime();
  if (frame_cnt_ >= t) {
    frame_cnt_ = t;
    Begin();
  }
}

void BattleMagicArrowController::SubTimeGauge() {
  if (is_active_) return;
  frame_cnt_ = std::max(0, frame_cnt_ - arrow_charge_down);
}

void BattleMagicArrowController::EndTimeGauge() {
  if (is_active_) return;
  frame_cnt_ = 0;
  StopTimeGaugeTween();
  const engine::SceneObject* root = time_gauge_scale_root.Get();
  const float from = root ? root->LocalScale().x : 0.0f;
  time_gauge_tween_running_ = true;
  time_gauge_tween_ = StartRoutine(CoShrinkTimeGauge(from));
}

// ---- Arrow level ----

void BattleMagicArrowController::EmitLevelUp() {
  ++level_up_bursts_;
  if (engine::ParticleSystem* p = particle_lv_up.Get()) p->Emit(1);
}

void BattleMagicArrowController::ChargeAttack(int charge) {
  if (arrow_lv_ > 3) return;
  const int charge_max = mst_magic_ ? mst_magic_->charge_max : 0;
  bool leveled = false;
  int c = charge;
  while (c > 0) {
    const int a = std::min(c, charge_max - charge_in_lv_);
    charge_ += a;
    charge_in_lv_ += a;
    c -= a;
    if (charge_in_lv_ >= charge_max) {
      ++arrow_lv_;
      charge_in_lv_ = 0;
      leveled = true;
      if (arrow_lv_ > 3) break;
    }
  }
  if (leveled) {
    if (engine::Tween* t = tween_numeric_.Get()) {
      t->Restart();
      t->Play();
    }
    EmitLevelUp();
    BattleObject::PlayBattleSE(world(), kSoundLevelUp);
    if (arrow_lv_ >= ArrowLvMax) {
      charge_ = 3 * charge_max;
      charge_in_lv_ = 0;
    }
  }
  gauge_value_ = FillOf(static_cast<float>(charge_in_lv_), static_cast<float>(charge_max));
}

void BattleMagicArrowController::ChargeAttack(const MstBasicMagic& sword) { ChargeAttack(sword.add_charge); }

// ---- Aim ----

void BattleMagicArrowController::Begin() {
  EndTimeGauge();
  Show(aim_root, true);
  Show(cancel_root, true);
  for (std::size_t i = 0; i < aim_directions.size(); ++i)
    Show(aim_directions[i], arrow_lv_ >= static_cast<int>(i) + 1);
  is_active_ = true;
  const BattleInput* input = BattleInput::Instance(world());
  pos_ = input ? input->getVec(0) : engine::Vec3{};
  Snd::Play(world(), kSoundAimLoop, Snd::CH::CURSORHOLD_ARROW, true);
  BattleObject::PlayBattleSE(world(), kSoundAimBegin);
}

float BattleMagicArrowController::ShootAngle(int i) const {
  if (i >= 0 && i < static_cast<int>(shoot_angles.size())) return shoot_angles[static_cast<std::size_t>(i)];
  world().log().Error("BattleMagicArrowController on '" + object().Path() + "': ShootAngles has no entry " +
                      std::to_string(i) + "; 0 is used");
  return 0.0f;
}

void BattleMagicArrowController::Shoot() {
  Show(aim_root, false);
  Show(cancel_root, false);
  is_active_ = false;
  Snd::Stop(world(), Snd::CH::CURSORHOLD_ARROW);
  BulletFactory* factory = BulletFactory::Instance(world());
  const engine::SceneObject* aim = aim_root.Get();
  const engine::Vec3 aim_point = aim ? aim->LocalPosition() : pos_;
  for (int i = 0; i < arrow_lv_; ++i) {
    const float theta = aim_rotate_ + ShootAngle(i);
    const double rad = static_cast<double>(theta) * std::numbers::pi / 180.0;
    const float x = shoot_distance * static_cast<float>(std::cos(rad));
    const float y = -shoot_distance * static_cast<float>(std::sin(rad));
    BulletObject* bullet = factory && mst_magic_
                               ? factory->Create(mst_magic_->attack_id, x, y, 0, tsukaima_.Get(), nullptr, 0)
                               : nullptr;
    if (auto* arrow = dynamic_cast<ArrowBulletControl*>(bullet))
      arrow->Set(aim_point.x, aim_point.y, 90.0f - theta, (arrow_lv_ - i) * kShotStepFrames,
                 i * kShotStepFrames);
  }
  charge_ = 0;
  charge_in_lv_ = 0;
  arrow_lv_ = 1;
  gauge_value_ = 0;
}

void BattleMagicArrowController::Cancel() {
  Show(aim_root, false);
  Show(cancel_root, false);
  is_active_ = false;
  Snd::Stop(world(), Snd::CH::CURSORHOLD_ARROW);
  BattleObject::PlayBattleSE(world(), kSoundCancel);
}

void BattleMagicArrowController::ForceCancel() {
  if (is_active_) Cancel();
}

bool BattleMagicArrowController::IsCancelArea() const {
  const BattleInput* input = BattleInput::Instance(world());
  return input != nullptr && input->getVec(0).y <= arrow_cancel_pos_y;
}

void BattleMagicArrowController::Update() {
  if (!Scene_Battle::IsControlable(world())) {
    ForceCancel();
    return;
  }
  const BattleInput* input = BattleInput::Instance(world());
  if (input == nullptr) return;
  if (is_active_ && (input->isPull() || input->isFree())) {
    if (IsCancelArea())
      Cancel();
    else
      Shoot();
  }
  const engine::Vec3 touch = input->getVec(0);
  pos_ = {std::clamp(touch.x, -kAimLimit, kAimLimit), std::clamp(touch.y, -kAimLimit, kAimLimit), 0};
  if (engine::SceneObject* aim = aim_root.Get()) {
    aim->SetLocalPosition(pos_);
    aim->SetLocalRotation(-aim_rotate_);
  }
  if (engine::SceneObject* root = time_gauge_scale_root.Get()) root->SetLocalPosition(pos_);
  const bool in_cancel = IsCancelArea();
  for (const auto& s : cancel_dark_sprites)
    if (engine::Image* image = s.Get())
      image->color = in_cancel ? disactive_color : engine::Color{1, 1, 1, 1};
  if (engine::Image* gauge = time_gauge.Get())
    gauge->fill_amount = FillOf(static_cast<float>(frame_cnt_), static_cast<float>(ChargeTime()));
}

// A turn of 0 steps is no turn: the rotation stays where it is.
void BattleMagicArrowController::FixedUpdate() {
  if (!Scene_Battle::IsControlable(world())) return;
  if (arrow_aim_rotate_frame <= 0) return;
  aim_rotate_ += 360.0f / static_cast<float>(arrow_aim_rotate_frame);
  if (aim_rotate_ >= 360.0f) aim_rotate_ -= 360.0f;
}

void BattleMagicArrowController::Describe(engine::TypeBuilder<BattleMagicArrowController>& t) {
  t.Field("battle_arrow_view", &BattleMagicArrowController::battle_arrow_view)
      .Field("time_gauge_scale_root", &BattleMagicArrowController::time_gauge_scale_root)
      .Field("time_gauge", &BattleMagicArrowController::time_gauge)
      .Field("aim_root", &BattleMagicArrowController::aim_root)
      .Field("cancel_dark_sprites", &BattleMagicArrowController::cancel_dark_sprites)
      .Field("cancel_root", &BattleMagicArrowController::cancel_root)
      .Field("numeric_lv", &BattleMagicArrowController::numeric_lv)
      .Field("particle_lv_up", &BattleMagicArrowController::particle_lv_up)
      .Field("aim_directions", &BattleMagicArrowController::aim_directions)
      .Field("shoot_angles", &BattleMagicArrowController::shoot_angles)
      .Field("shoot_distance", &BattleMagicArrowController::shoot_distance)
      .Field("arrow_charge_down", &BattleMagicArrowController::arrow_charge_down)
      .Field("arrow_aim_rotate_frame", &BattleMagicArrowController::arrow_aim_rotate_frame)
      .Field("arrow_cancel_pos_y", &BattleMagicArrowController::arrow_cancel_pos_y)
      .Field("disactive_color", &BattleMagicArrowController::disactive_color);
}

}  // namespace game
