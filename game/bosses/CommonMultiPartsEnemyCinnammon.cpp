/*
 * Runs a boss that rises from below the field while shaking, fights in a loop of drawn actions,
 * and shakes and sinks when it dies. In a fight, update() draws an action number once the loop is
 * idle, AfterLot() turns it into a state and remembers where the boss stands, and the switch
 * passes each step to one update method. Those methods time everything by loop_.cnt and free the
 * loop when they finish, which lets the next draw happen. Walks record the column reached and the
 * second beam records a new state. The rise and the death share the counter start_end_cnt_, so
 * each part has to leave it at 0 for the next.
 */
#include "game/bosses/CommonMultiPartsEnemyCinnammon.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"

namespace game {

using Action = CommonMultiPartsEnemyCinnammon::ActionState;
using boss_kit::LocalOf;
using boss_kit::Ratio;
using boss_kit::Sound;

namespace {
// World units per tile: tileY 2 puts the home height at 100.
constexpr float kTile = 50.0f;

// The lottery's action numbers.
constexpr CommonMultiPartsEnemyCinnammon::Loop::Entry kActions[] = {
    {1, Action::CenterToLeft},       {2, Action::CenterToRight},      {3, Action::LeftToCenter},
    {4, Action::RightToCenter},      {10, Action::OnePunch_R},        {11, Action::OnePunch_L},
    {20, Action::OnePunch_LR},       {21, Action::DoublePunch},       {100, Action::FallRock},
    {101, Action::Punch_R_3},        {102, Action::Punch_L_3},        {200, Action::Beam},
    {201, Action::JumpFallRock},     {202, Action::Punch_LR_2},       {300, Action::Beam_2},
    {401, Action::FR_CenterToLeft},  {402, Action::FR_CenterToRight}, {403, Action::FR_LeftToCenter},
    {404, Action::FR_RightToCenter},
};

// Whether the count is a positive entry of a step list (an entry 0 never fires).
bool Listed(const std::vector<int>& steps, int count) {
  if (count <= 0) return false;
  for (int s : steps)
    if (s == count) return true;
  return false;
}

// OnStun() asks this to decide what a stun may cancel. A new walking action belongs in this list,
// or a stun would stop it between two columns.
bool IsColumnMove(Action a) {
  switch (a) {
    case Action::CenterToLeft:
    case Action::CenterToRight:
    case Action::LeftToCenter:
    case Action::RightToCenter:
    case Action::FR_CenterToLeft:
    case Action::FR_CenterToRight:
    case Action::FR_LeftToCenter:
    case Action::FR_RightToCenter:
      return true;
    default:
      return false;
  }
}
}  // namespace

float CommonMultiPartsEnemyCinnammon::Curve(const engine::Curve& curve, const char* name, int count,
                                            int steps) {
  return boss_kit::CurveAt(*this, curve, name, count, steps, warned_no_curve_);
}

// A new offset is drawn on each call. Callers add it to a fixed base and never to the previous
// result, so the boss trembles without drifting.
float CommonMultiPartsEnemyCinnammon::ShakeX() {
  return world().random().Range(-start_max_shake_x, start_max_shake_x + 1.0f);
}

// Turns a mount point's local offset into a field position by adding the boss's x and y. The jump
// height in high is not part of it.
engine::Vec3 CommonMultiPartsEnemyCinnammon::At(const engine::Ref<engine::SceneObject>& point) const {
  const engine::Vec3 p = LocalOf(point);
  return {x + p.x, y + p.y, 0};
}

// Having no rig counts as finished, so an action that waits for its clip ends instead of holding
// the loop forever. A punch then ends on its step 0, before a later hit step is reached.
bool CommonMultiPartsEnemyCinnammon::ClipFinished() const {
  const EnemyMultiPartsAnimeController* rig = anime_controller.Get();
  return rig == nullptr || rig->IsFinish();
}

// The step on which the charge ends and the first laser fires. Charges of 60, 40 and 20 steps give
// 120.
int CommonMultiPartsEnemyCinnammon::BeamLaserCount() const {
  return frame_beam_charge1 + frame_beam_charge2 + frame_beam_charge3;
}
// The earliest end of the single beam. With the laser at 120, an explosion wait of 30 and a finish
// wait of 50, the explosion comes at 150 and the end at 200.
int CommonMultiPartsEnemyCinnammon::BeamEndCount() const {
  return BeamLaserCount() + frame_beam_explosion_wait + frame_beam_finish_wait;
}
// Three waits, because the second beam has three more shots after its first laser. With the same
// numbers they come at 150, 180 and 210, and the end is 260 at the earliest.
int CommonMultiPartsEnemyCinnammon::Beam2EndCount() const {
  return BeamLaserCount() + 3 * frame_beam_explosion_wait + frame_beam_finish_wait;
}

// ---- Layers ----

void CommonMultiPartsEnemyCinnammon::ToDistantLayer() {
  const EnemyMultiPartsAnimeController* rig = anime_controller.Get();
  if (rig == nullptr) return;
  // The layers are defined before any part is moved to one of them.
  EnemyAnimeController::DefineSortingLayers(world());
  // The original layers are saved only when the parts are not on the distant layer yet. A repeated
  // call would otherwise save the distant layer as the original, and RestoreLayers() could not
  // bring the parts forward again.
  if (!on_distant_layer_) {
    original_layers_.clear();
    for (const auto& part : rig->GetAllSprites()) {
      const engine::SpriteRenderer* r = part.Get();
      // A missing part still gets an entry, so that index i means the same part here and in
      // RestoreLayers().
      original_layers_.push_back(r != nullptr ? r->sorting_layer : 0);
    }
  }
  on_distant_layer_ = true;
  for (const auto& part : rig->GetAllSprites())
    if (engine::SpriteRenderer* r = part.Get()) r->SetSortingLayer(EnemyAnimeController::kLayerDistantBG);
}

void CommonMultiPartsEnemyCinnammon::RestoreLayers() {
  const EnemyMultiPartsAnimeController* rig = anime_controller.Get();
  // Without an earlier ToDistantLayer() there is nothing to put back, so a second restore does
  // nothing.
  if (rig == nullptr || !on_distant_layer_) return;
  const auto& parts = rig->GetAllSprites();
  // Stops at the shorter of the two lists, in case the rig's number of parts has changed since the
  // layers were saved.
  for (std::size_t i = 0; i < parts.size() && i < original_layers_.size(); ++i)
    if (engine::SpriteRenderer* r = parts[i].Get()) r->sorting_layer = original_layers_[i];
  on_distant_layer_ = false;
}

// ---- Life ----

void CommonMultiPartsEnemyCinnammon::OnCreated(const MstBattleEnemyTable& row, int create_count) {
  // The base class goes first, so the node placement below has the last word on where the boss
  // appears.
  CommonMultiPartsEnemy::OnCreated(row, create_count);
  // Below the field until it rises.
  boss_kit::PlaceNode(global_position,
                      {static_cast<float>(tileX) * kTile, start_y + static_cast<float>(tileY) * kTile, 0});
}

// Prepares the entrance: lottery, states, full scale, start position, and a rumble with a shake as
// long as the rise. The parts go behind the field here and come back when updateRise() ends.
void CommonMultiPartsEnemyCinnammon::initializeCommonMultiPartsEnemy() {
  boss_kit::StartLottery(action_selector.Get(), *this, &CommonMultiPartsEnemyCinnammon::GetNowPosition,
                         &CommonMultiPartsEnemyCinnammon::GetNowPositionAndState);
  state_ = State::APPEAR;
  state = EnemyObjectState::APPEAR;
  if (engine::SceneObject* s = scale.Get()) s->SetLocalScale({1, 1, 1});
  boss_kit::PlaceNode(global_position,
                      {static_cast<float>(tileX) * kTile, start_y + static_cast<float>(tileY) * kTile, 0});
  Sound(world(), kSoundRumble);
  boss_kit::Shake(world(), 20, start_duration, true, false);
  ToDistantLayer();
  // updateRise() counts from here, so the rise plays from its beginning.
  start_end_cnt_ = 0;
}

// One step of the rise. The curve blends an offset from start_y to 0 on top of the home height:
// with tileY 2 and start_y -400, a curve value of 0.5 gives 100 - 200 = -100.
void CommonMultiPartsEnemyCinnammon::updateRise() {
  const float home_y = static_cast<float>(tileY) * kTile;
  if (start_end_cnt_ < start_duration) {
    y = home_y +
        enemy_kind::Lerp(start_y, 0.0f, Curve(start_curve, "start_curve", start_end_cnt_, start_duration));
    // Around the centre column, whatever tileX was.
    x = ShakeX();
    boss_kit::PlaceNode(global_position, {x, y, 0});
    ++start_end_cnt_;
    return;
  }
  // updateDead() uses the same counter and recognises its first step by the 0 left here.
  start_end_cnt_ = 0;
  // Drops the last shake offset and sets the exact height. The curve's last reading is one step
  // short of start_duration, and the first walk starts from this x.
  x = 0;
  y = home_y;
  boss_kit::PlaceNode(global_position, {x, y, 0});
  // The parts are in front again before the fight begins.
  RestoreLayers();
  boss_kit::BeginFight(*this, state_);
}

void CommonMultiPartsEnemyCinnammon::OnStun() {
  // Walks and the second beam survive a stun. A walk sets its column and brings high back to 0 on
  // its last step, and the second beam sets now_state_ on its last step; cancelling either would
  // lose that. Other actions are dropped.
  if (loop_.state != Action::None && !IsColumnMove(loop_.state) && loop_.state != Action::Beam_2) {
    // The count stays: the next draw clears it.
    loop_.state = Action::None;
    if (EnemyMultiPartsAnimeController* rig = anime_controller.Get()) rig->PlayDefault();
  }
  CommonMultiPartsEnemy::OnStun();
}

void CommonMultiPartsEnemyCinnammon::OnDead() {
  CommonMultiPartsEnemy::OnDead();
  boss_kit::FadeMusicOnDeath(world());
}

// Plays the death in two phases: a shake on the spot, then a descent that takes as long as the
// rise did. start_end_cnt_ has to be 0 on the first call and is cleared again between the phases.
void CommonMultiPartsEnemyCinnammon::updateDead() {
  if (dead_phase_ == 0) {
    // True on the first step of the shake, so the parts move behind the field once, before the
    // boss starts to sink.
    if (start_end_cnt_ == 0) ToDistantLayer();
    if (start_end_cnt_ < dead_shake_duration) {
      // Just the node is displaced. x keeps its value, and the sinking below starts from the same
      // place.
      boss_kit::PlaceNode(global_position, {x + ShakeX(), y, 0});
      ++start_end_cnt_;
      return;
    }
    // Reached once, as dead_phase_ changes right after it. The descent begins on the next step.
    boss_kit::VictoryMusicAndTalk(*this);
    dead_phase_ = 1;
    start_end_cnt_ = 0;
    return;
  }
  if (start_end_cnt_ < start_duration) {
    // The rise's curve with the ends swapped: a reading of 0 is the home height and 1 is start_y
    // below it. With tileY 1, start_y -300 and a reading of 0.5, y is 50 - 150 = -100.
    y = static_cast<float>(tileY) * kTile +
        enemy_kind::Lerp(0.0f, start_y, Curve(start_curve, "start_curve", start_end_cnt_, start_duration));
    boss_kit::PlaceNode(global_position, {x + ShakeX(), y, 0});
    ++start_end_cnt_;
    return;
  }
  y = start_y;
  boss_kit::PlaceNode(global_position, {x, start_y, 0});
  state = EnemyObjectState::END;
}

// ---- Steps ----

void CommonMultiPartsEnemyCinnammon::AfterLot(const MstEnemyAction* action) {
  // With nothing drawn the loop stays idle, and a later update draws again.
  if (action == nullptr) return;
  // A stun cancels an action without clearing its count, so it has to be cleared here. Otherwise
  // the new action would begin in the middle and miss its step 0, where clips start.
  loop_.cnt = 0;
  // The walk blends from this fixed start. Blending from the changing x would bend the movement.
  start_x_ = x;
  // The number is looked up in kActions, so 101 becomes Punch_R_3. A new action needs an entry
  // there as well as a case in update().
  loop_.Take(action->actionNo, kActions);
}

void CommonMultiPartsEnemyCinnammon::update() {
  // Until the entrance is over this runs updateRise() and nothing below.
  if (!boss_kit::EntranceDone(*this, &CommonMultiPartsEnemyCinnammon::updateRise)) return;
  if (!loop_.Running()) {
    // A new action only at the start of a loop of the idle clip.
    const EnemyMultiPartsAnimeController* rig = anime_controller.Get();
    // The wait applies only while the idle clip is playing. With another clip, or with no rig, the
    // draw happens at once.
    if (rig != nullptr && rig->GetPlayingAnime() == EnemyMultiPartsAnimeController::kDefaultAnime &&
        !rig->IsLoopFrame())
      return;
    EnemyActionSelector* s = enemy_kind::SelectorOf(*this, action_selector.Get(), warned_no_selector_);
    if (s == nullptr) return;  // idle, still hittable
    // There is no return after the draw, so step 0 of the new action runs in this same update.
    AfterLot(enemy_kind::DrawAction(*s));
  }
  switch (loop_.state) {
    case Action::CenterToLeft:
      // The second argument is the column stored on arrival: -1 left, 0 centre, 1 right.
      updateActionMove(move_dest_l, -1, false);
      break;
    case Action::CenterToRight:
      updateActionMove(move_dest_r, 1, false);
      break;
    case Action::LeftToCenter:
    case Action::RightToCenter:
      // Both ways back share one call, since start_x_ already holds the side the boss comes from.
      updateActionMove(0, 0, false);
      break;
    case Action::FR_CenterToLeft:
      // The FR_ walks differ from the plain ones only in the last argument, which drops rocks on
      // the listed shake steps.
      updateActionMove(move_dest_l, -1, true);
      break;
    case Action::FR_CenterToRight:
      updateActionMove(move_dest_r, 1, true);
      break;
    case Action::FR_LeftToCenter:
    case Action::FR_RightToCenter:
      updateActionMove(0, 0, true);
      break;
    case Action::OnePunch_R:
      // Clip names carry the numbers of kActions: action 10 plays Action10. The rock, jump and
      // beam clips follow the same pattern.
      updatePunch("Action10");
      break;
    case Action::OnePunch_L:
      updatePunch("Action11");
      break;
    case Action::OnePunch_LR:
      updatePunch("Action20");
      break;
    case Action::DoublePunch:
      updatePunch("Action21");
      break;
    case Action::Punch_R_3:
      updatePunch("Action101");
      break;
    case Action::Punch_L_3:
      updatePunch("Action102");
      break;
    case Action::Punch_LR_2:
      updatePunch("Action202");
      break;
    case Action::FallRock:
      updateFallRock();
      break;
    case Action::JumpFallRock:
      updateJumpFallRock();
      break;
    case Action::Beam:
      updateBeam(false);
      break;
    case Action::Beam_2:
      updateBeam(true);
      break;
    case Action::None:
      break;
  }
}

// Frees the loop and returns to the idle clip, so the next draw waits for the start of an idle
// loop.
void CommonMultiPartsEnemyCinnammon::EndWithDefaultPose() {
  loop_.ResetPhase();
  if (EnemyMultiPartsAnimeController* rig = anime_controller.Get()) rig->PlayDefault();
}

// Small rocks break into one set of pieces and leave the remaining settings at their defaults. The
// large rock in updateFallRock() fills in two sets, a radius and a shake.
boss_kit::StoneBreak CommonMultiPartsEnemyCinnammon::RockBreak() const {
  boss_kit::StoneBreak brk;
  brk.first_id = broken_rock_bullet_id2;
  brk.first_num = fall_stones_broken_num;
  return brk;
}

// Drops one small rock at a random place around root_punch_c. The boss's x and y are not added, so
// the area does not follow the boss as it walks.
void CommonMultiPartsEnemyCinnammon::FallingRock(float high_at) {
  engine::Random& random = world().random();
  const engine::Vec3 c = LocalOf(root_punch_c);
  const float r = fall_stones_area_radius;
  // The two axes are drawn separately, so the area is a square: with a radius of 100 a rock can
  // land about 141 away, in a corner.
  const float rx = c.x + random.Range(-r, r);
  const float ry = c.y + random.Range(-r, r);
  const float rotation = random.Range(0.0f, 360.0f);
  boss_kit::DropStone(*this, fall_stones_bullet_id, rx, ry, high_at, rotation, fall_stones_wait, RockBreak());
}

void CommonMultiPartsEnemyCinnammon::updateActionMove(float goal, int next_column, bool rain) {
  // Tested before the end of the walk, so entries from 1 to move_frame can fire. An entry equal to
  // move_frame falls on the arrival step, and a larger one is never reached.
  if (Listed(move_shake_time_frames, loop_.cnt)) {
    boss_kit::Shake(world(), move_shake_size, move_shake_duration, false, true);
    Sound(world(), kSoundStep);
    // The walking rocks' heights are spread by the rain's own count.
    if (rain)
      for (int i = 0; i < fall_stones_num_walk; ++i)
        FallingRock(enemy_kind::Lerp(fall_stones_high_min, fall_stones_high_max, Ratio(i, fall_stones_num)));
  }
  // Moves evenly from start_x_ to the goal while the curve shapes the hop. From 0 to -200 in 50
  // steps, count 25 puts x at -100.
  if (loop_.cnt < move_frame) {
    x = enemy_kind::Lerp(start_x_, goal, Ratio(loop_.cnt, move_frame));
    high = Curve(curve_move_jump, "curve_move_jump", loop_.cnt, move_frame) * move_jump_height;
    ++loop_.cnt;
    return;
  }
  // The last blended step falls just short of the goal (-196 in that example), so the exact column
  // and ground height are set here.
  x = goal;
  high = 0;
  // The column changes only on arrival; during the walk now_position_ still names the one the boss
  // left.
  now_position_ = next_column;
  // Walks start no clip of their own, so the loop is freed without going back to the default pose.
  loop_.ResetPhase();
}

// One blow: shake, sound and a bullet at the given mount point. A shake size of 0 leaves the shake
// out, as the double punch does.
void CommonMultiPartsEnemyCinnammon::Hit(int bullet_id, const engine::Ref<engine::SceneObject>& point,
                                         float shake_size, int shake_duration, int sound) {
  if (shake_size > 0.0f) boss_kit::Shake(world(), shake_size, shake_duration, false, true);
  Sound(world(), sound);
  boss_kit::Fire(*this, bullet_id, At(point));
}

// Shared by the seven punches. The clip starts on step 0, and loop_.state picks the fist, the
// bullet and the hit steps. The clip's length decides when the action ends.
void CommonMultiPartsEnemyCinnammon::updatePunch(std::string_view clip) {
  const int c = loop_.cnt;
  if (c == 0) {
    if (EnemyMultiPartsAnimeController* rig = anime_controller.Get()) rig->PlayAnime(clip);
    Sound(world(), kSoundPunchSwing);
  }
  switch (loop_.state) {
    case Action::OnePunch_R:
      if (c == one_punch_frame)
        Hit(one_punch_bullet_id, root_punch_r, one_punch_shake_size, one_punch_shake_duration,
            kSoundPunchHit);
      break;
    case Action::OnePunch_L:
      if (c == one_punch_frame)
        Hit(one_punch_bullet_id, root_punch_l, one_punch_shake_size, one_punch_shake_duration,
            kSoundPunchHit);
      break;
    case Action::OnePunch_LR:
      if (c == close_punch_frame) {
        Hit(close_punch_bullet_id, root_punch_l, close_punch_shake_size, close_punch_shake_duration,
            kSoundClosePunch);
        // The second fist fires its bullet directly and not through Hit(), so the pair makes one
        // shake and one sound.
        boss_kit::Fire(*this, close_punch_bullet_id, At(root_punch_r));
      }
      break;
    case Action::DoublePunch:
      if (c == double_punch_frame) Hit(double_punch_bullet_id, root_punch_c, 0, 0, kSoundPunchSwing);
      break;
    case Action::Punch_R_3:
      if (Listed(punch3_frames, c))
        Hit(one_punch_bullet_id, root_punch_r, one_punch_shake_size, one_punch_shake_duration,
            kSoundPunchHit);
      break;
    case Action::Punch_L_3:
      if (Listed(punch3_frames, c))
        Hit(one_punch_bullet_id, root_punch_l, one_punch_shake_size, one_punch_shake_duration,
            kSoundPunchHit);
      break;
    case Action::Punch_LR_2:
      // Left and right are tested independently, so a step found in both lists strikes with both
      // fists.
      if (Listed(punch_lr_frames_l, c))
        Hit(one_punch_bullet_id, root_punch_l, one_punch_shake_size, one_punch_shake_duration,
            kSoundPunchHit);
      if (Listed(punch_lr_frames_r, c))
        Hit(one_punch_bullet_id, root_punch_r, one_punch_shake_size, one_punch_shake_duration,
            kSoundPunchHit);
      break;
    default:
      break;
  }
  // Checked after the hits, so a blow on the clip's last step still lands. Hit steps beyond the
  // clip's length never come.
  if (ClipFinished()) {
    EndWithDefaultPose();
    return;
  }
  ++loop_.cnt;
}

void CommonMultiPartsEnemyCinnammon::updateFallRock() {
  const int c = loop_.cnt;
  if (c == 0) {
    if (EnemyMultiPartsAnimeController* rig = anime_controller.Get()) rig->PlayAnime("Action100");
    Sound(world(), kSoundPunchSwing);
  }
  // This step has to come before the clip finishes, or the action ends without dropping the rock.
  if (c == fall_large_rock_create_frame) {
    Sound(world(), kSoundLargeRock);
    const engine::Vec3 centre = LocalOf(root_punch_c);
    boss_kit::StoneBreak brk;
    brk.first_id = broken_rock_bullet_id1;
    brk.first_num = broken_rock_bullet1_num;
    brk.second_id = broken_rock_bullet_id2;
    brk.second_num = broken_rock_bullet2_num;
    brk.radius = broken_rock_radius;
    brk.centre_x = centre.x;
    brk.centre_y = centre.y;
    brk.shake_size = large_rock_shake_size;
    brk.shake_duration = large_rock_shake_duration;
    // The rock falls at the mount point with the boss's position added, while the break centre
    // above takes the point's local position alone. With the boss at x 200 and the point at 0,
    // at.x is 200 and centre_x is 0.
    const engine::Vec3 at = At(root_punch_c);
    boss_kit::DropStone(*this, fall_large_rock_bullet_id, at.x, at.y, fall_large_rock_high, 0.0f,
                        fall_large_rock_release_wait, brk);
  }
  if (ClipFinished()) {
    EndWithDefaultPose();
    return;
  }
  ++loop_.cnt;
}

// A jump that brings down a rain of rocks on landing. With a jump_duration of 60 and an
// after_jump_wait of 30, the rocks come at step 60 and the action can end from step 90.
void CommonMultiPartsEnemyCinnammon::updateJumpFallRock() {
  const int c = loop_.cnt;
  if (c == 0)
    if (EnemyMultiPartsAnimeController* rig = anime_controller.Get()) rig->PlayAnime("Action201");
  // The jump and landing sounds follow their own step lists, independent of the height curve, so a
  // change to jump_duration means checking both lists too.
  if (Listed(frames_jump_se, c)) Sound(world(), kSoundJump);
  if (Listed(frames_ground_se, c)) {
    Sound(world(), kSoundStep);
    boss_kit::Shake(world(), move_shake_size, move_shake_duration, false, true);
  }
  if (c < jump_duration) {
    high = Curve(jump_curve, "jump_curve", c, jump_duration) * jump_max_high;
  } else if (c == jump_duration) {
    high = 0;
    boss_kit::Shake(world(), move_shake_size, jump_shake_frame, false, true);
    Sound(world(), kSoundRumble);
    // Spreads the drop heights evenly upward from the minimum. Ten rocks between 300 and 500 start
    // at 300, 320 and so on up to 480, so the maximum itself is not used.
    for (int i = 0; i < fall_stones_num; ++i)
      FallingRock(enemy_kind::Lerp(fall_stones_high_min, fall_stones_high_max, Ratio(i, fall_stones_num)));
  }
  if (c >= jump_duration + after_jump_wait) {
    const EnemyMultiPartsAnimeController* rig = anime_controller.Get();
    // Past the wait, the action holds on until the clip is at a loop frame, so the change to the
    // idle clip does not cut into a cycle.
    if (rig == nullptr || rig->IsLoopFrame()) {
      EndWithDefaultPose();
      return;
    }
  }
  ++loop_.cnt;
}

void CommonMultiPartsEnemyCinnammon::ChargeEff() {
  Sound(world(), kSoundBeamCharge);
  const engine::Vec3 e = LocalOf(root_beam_effect);
  // Adds up the local heights of the effect, body and chest points with a fixed correction of -50
  // in total. With y 0 and heights of 20, 100 and 80, the effect appears at 150. The laser uses
  // At(root_beam_effect) instead, so moving the body or chest point shifts the charge alone.
  const float cy = y + e.y + LocalOf(body_root).y + 50.0f + LocalOf(chest_root).y - 100.0f;
  boss_kit::Fire(*this, beam_bullet_id_charge, {x + e.x, cy, 0});
}

// Both beams share the charge and the first laser. The single beam adds one explosion; the second
// adds another laser and two explosions, each e steps after the shot before.
void CommonMultiPartsEnemyCinnammon::updateBeam(bool second) {
  const int c = loop_.cnt;
  const int c1 = frame_beam_charge1;
  const int c2 = c1 + frame_beam_charge2;
  const int d = BeamLaserCount();
  const int e = frame_beam_explosion_wait;
  if (c == 0) {
    if (EnemyMultiPartsAnimeController* rig = anime_controller.Get())
      rig->PlayAnime(second ? "Action300" : "Action200");
    // The shake lasts exactly as long as the charge and stops when the laser fires.
    boss_kit::Shake(world(), shake_charge, d, false, true);
  }
  if (c < d) {
    const int every = c < c1   ? frame_beam_charge1_effect
                      : c < c2 ? frame_beam_charge2_effect
                               : frame_beam_charge3_effect;
    // The interval is measured on the whole count and not from the start of each charge part. If
    // the second part runs from 60 to 100 with an interval of 15, effects come at 60, 75 and 90; a
    // third part with an interval of 8 first shows one at 104.
    if (boss_kit::Mod(c, every) == 0) ChargeEff();
  }
  if (c == d) {
    Sound(world(), kSoundBeam);
    boss_kit::Fire(*this, beam_bullet_id_laser, At(root_beam_effect));
  }
  if (!second) {
    if (c == d + e) {
      Sound(world(), kSoundExplosion);
      boss_kit::Fire(*this, beam_bullet_id_explosion, At(root_beam_explosion));
    }
  } else {
    if (c == d + e) {
      Sound(world(), kSoundBeam);
      boss_kit::Fire(*this, beam_bullet_id_laser2, At(root_beam_effect));
    }
    if (c == d + 2 * e) {
      Sound(world(), kSoundExplosion);
      boss_kit::Fire(*this, beam_bullet_id_explosion, At(root_beam_explosion));
    }
    if (c == d + 3 * e) {
      Sound(world(), kSoundExplosion);
      boss_kit::Fire(*this, beam_bullet_id_explosion2, At(root_beam_explosion));
    }
  }
  // Both conditions are needed: a short clip cannot cut off the remaining shots, and a long clip
  // plays to its end.
  if (c >= (second ? Beam2EndCount() : BeamEndCount()) && ClipFinished()) {
    // Set on the last step of the second beam, which is why OnStun() lets that action finish.
    if (second) now_state_ = kNowStateAfterBeam2;
    EndWithDefaultPose();
    return;
  }
  ++loop_.cnt;
}

// Registers the designer fields under the same names as the members, so renaming a member means
// keeping its string in step with the data. Running values such as start_x_ and now_state_ are
// left out.
void CommonMultiPartsEnemyCinnammon::Describe(engine::TypeBuilder<CommonMultiPartsEnemyCinnammon>& t) {
  using T = CommonMultiPartsEnemyCinnammon;
  t.Base<CommonMultiPartsEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("start_y", &T::start_y)
      .Field("start_duration", &T::start_duration)
      .Field("start_curve", &T::start_curve)
      .Field("start_max_shake_x", &T::start_max_shake_x)
      .Field("dead_shake_duration", &T::dead_shake_duration)
      .Field("move_dest_l", &T::move_dest_l)
      .Field("move_dest_r", &T::move_dest_r)
      .Field("move_frame", &T::move_frame)
      .Field("curve_move_jump", &T::curve_move_jump)
      .Field("move_jump_height", &T::move_jump_height)
      .Field("move_shake_time_frames", &T::move_shake_time_frames)
      .Field("move_shake_size", &T::move_shake_size)
      .Field("move_shake_duration", &T::move_shake_duration)
      .Field("fall_stones_num_walk", &T::fall_stones_num_walk)
      .Field("one_punch_frame", &T::one_punch_frame)
      .Field("close_punch_frame", &T::close_punch_frame)
      .Field("double_punch_frame", &T::double_punch_frame)
      .Field("punch3_frames", &T::punch3_frames)
      .Field("punch_lr_frames_l", &T::punch_lr_frames_l)
      .Field("punch_lr_frames_r", &T::punch_lr_frames_r)
      .Field("one_punch_bullet_id", &T::one_punch_bullet_id)
      .Field("close_punch_bullet_id", &T::close_punch_bullet_id)
      .Field("double_punch_bullet_id", &T::double_punch_bullet_id)
      .Field("one_punch_shake_size", &T::one_punch_shake_size)
      .Field("one_punch_shake_duration", &T::one_punch_shake_duration)
      .Field("close_punch_shake_size", &T::close_punch_shake_size)
      .Field("close_punch_shake_duration", &T::close_punch_shake_duration)
      .Field("fall_large_rock_create_frame", &T::fall_large_rock_create_frame)
      .Field("fall_large_rock_bullet_id", &T::fall_large_rock_bullet_id)
      .Field("fall_large_rock_high", &T::fall_large_rock_high)
      .Field("fall_large_rock_release_wait", &T::fall_large_rock_release_wait)
      .Field("broken_rock_bullet_id1", &T::broken_rock_bullet_id1)
      .Field("broken_rock_bullet1_num", &T::broken_rock_bullet1_num)
      .Field("broken_rock_bullet_id2", &T::broken_rock_bullet_id2)
      .Field("broken_rock_bullet2_num", &T::broken_rock_bullet2_num)
      .Field("broken_rock_radius", &T::broken_rock_radius)
      .Field("large_rock_shake_size", &T::large_rock_shake_size)
      .Field("large_rock_shake_duration", &T::large_rock_shake_duration)
      .Field("jump_duration", &T::jump_duration)
      .Field("jump_curve", &T::jump_curve)
      .Field("jump_max_high", &T::jump_max_high)
      .Field("jump_shake_frame", &T::jump_shake_frame)
      .Field("after_jump_wait", &T::after_jump_wait)
      .Field("frames_jump_se", &T::frames_jump_se)
      .Field("frames_ground_se", &T::frames_ground_se)
      .Field("fall_stones_num", &T::fall_stones_num)
      .Field("fall_stones_area_radius", &T::fall_stones_area_radius)
      .Field("fall_stones_high_min", &T::fall_stones_high_min)
      .Field("fall_stones_high_max", &T::fall_stones_high_max)
      .Field("fall_stones_bullet_id", &T::fall_stones_bullet_id)
      .Field("fall_stones_wait", &T::fall_stones_wait)
      .Field("fall_stones_broken_num", &T::fall_stones_broken_num)
      .Field("frame_beam_charge1", &T::frame_beam_charge1)
      .Field("frame_beam_charge2", &T::frame_beam_charge2)
      .Field("frame_beam_charge3", &T::frame_beam_charge3)
      .Field("frame_beam_charge1_effect", &T::frame_beam_charge1_effect)
      .Field("frame_beam_charge2_effect", &T::frame_beam_charge2_effect)
      .Field("frame_beam_charge3_effect", &T::frame_beam_charge3_effect)
      .Field("frame_beam_explosion_wait", &T::frame_beam_explosion_wait)
      .Field("frame_beam_finish_wait", &T::frame_beam_finish_wait)
      .Field("shake_charge", &T::shake_charge)
      .Field("beam_bullet_id_charge", &T::beam_bullet_id_charge)
      .Field("beam_bullet_id_laser", &T::beam_bullet_id_laser)
      .Field("beam_bullet_id_explosion", &T::beam_bullet_id_explosion)
      .Field("beam_bullet_id_laser2", &T::beam_bullet_id_laser2)
      .Field("beam_bullet_id_explosion2", &T::beam_bullet_id_explosion2)
      .Field("root_punch_l", &T::root_punch_l)
      .Field("root_punch_r", &T::root_punch_r)
      .Field("root_punch_c", &T::root_punch_c)
      .Field("root_beam_effect", &T::root_beam_effect)
      .Field("root_beam_explosion", &T::root_beam_explosion)
      .Field("body_root", &T::body_root)
      .Field("chest_root", &T::chest_root);
}

}  // namespace game
