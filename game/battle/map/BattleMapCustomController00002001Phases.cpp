/*
 * Drives the ending from the last enemy to the closing picture, one phase step per FixedUpdate
 * while the battle is controllable. Prepare builds the score lists and the sorted judge list once;
 * StepDefeatEnemy waits for the score, and the later steps are timed by credit_cnt_. That counter
 * is shared: it runs through the wait and the roll without a reset, then restarts at 0 for the
 * closing picture. During the roll, next_judge_ walks the judge list in step with it and PayLine
 * rewards the complete lines.
 */
#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/map/BattleMapCustomController00002001.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {

using Self = BattleMapCustomController00002001;

// The clamp keeps the result between the two ends: from 0 to -1800, a ratio of 0.5 gives -900 and
// a ratio of 1.2 still gives -1800.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// count / length as reals; a length of 0 or less counts as done.
float Ratio(int count, int length) {
  return length > 0 ? static_cast<float>(count) / static_cast<float>(length) : 1.0f;
}

}  // namespace

void Self::Start() { Prepare(); }

void Self::Prepare() {
  // Start, FixedUpdate and both enemy reports call this, whichever comes first. Building the lists
  // a second time would wipe the flags and counts already gathered.
  if (prepared_) return;
  prepared_ = true;
  const int area_id = MenuGameData::Instance(world()).SelectedAreaID;
  const auto& rows = world().State<MasterTables>().Instance<MstBattleEnemyTable>().DataList();
  enemy_finish_count_.assign(monster_ids.size(), 0);
  monster_defeat_states_.assign(monster_ids.size(), {});
  for (std::size_t i = 0; i < monster_ids.size(); ++i) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const MstBattleEnemyTable& r) {
      return r.area_id == area_id && r.enemy_id == monster_ids[i];
    });
    if (row == rows.end()) {
      // Kept in place with no enemies, so the counts stay matched to monster_ids.
      world().log().Error("BattleMapCustomController00002001 on '" + object().Path() + "': credit enemy " +
                          std::to_string(monster_ids[i]) + " has no wave row in area " +
                          std::to_string(area_id) + "; it counts as finished with no enemy");
      continue;
    }
    // A negative length is raised to 0 first, because cast to size_t it would ask for an enormous
    // list.
    monster_defeat_states_[i].assign(static_cast<std::size_t>(std::max(row->create_length, 0)), false);
  }
  judges_.clear();
  for (int line = 0; line < static_cast<int>(complete_judge_timings.size()); ++line)
    judges_.push_back({complete_judge_timings[static_cast<std::size_t>(line)], line});
  std::stable_sort(judges_.begin(), judges_.end(),
                   [](const Judge& a, const Judge& b) { return a.timing < b.timing; });
  next_judge_ = 0;
}

void Self::FixedUpdate() {
  // Outside controllable play nothing advances, so a pause in control stretches the wait, the roll
  // and the closing alike.
  if (!BattleObject::IsBattleControlable(world())) return;
  Prepare();
  switch (phase_) {
    case EndingPhase::DefeatEnemy:
      StepDefeatEnemy();
      break;
    case EndingPhase::BeforeCredit:
      StepBeforeCredit();
      break;
    case EndingPhase::Credit:
      StepCredit();
      break;
    case EndingPhase::ThankyouForPlaying:
      // With 420, the counter climbs from 0 to 420 in as many steps, and the next step ends the
      // phase.
      if (credit_cnt_ >= thankyou_for_playing_duration) {
        phase_ = EndingPhase::End;
        credit_cnt_ = 0;
      } else {
        ++credit_cnt_;
      }
      break;
    case EndingPhase::End:
      break;
  }
}

void Self::StepDefeatEnemy() {
  if (!CheckAllEnemyFinish()) return;
  // The marks are taken once here, so the judges work from the score as it stood when the last
  // enemy finished.
  ApplyDefeatCredit();
  phase_ = EndingPhase::BeforeCredit;
  tsukaima_.Reset();
  if (BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(world()))
    if (!familiars->TsukaimaList().empty()) tsukaima_ = familiars->TsukaimaList().front();
  // The flag comes from the menu data, where another map's script sets it; of the two closing
  // pictures one is switched on and the other off.
  const bool apple = MenuGameData::Instance(world()).IsAppleDefeat;
  if (engine::SceneObject* o = anime_root_apple.Get()) o->SetActive(apple);
  if (engine::SceneObject* o = anime_root_no_apple.Get()) o->SetActive(!apple);
  // The music fades out frame by frame, like every fade, and then stops.
  Snd::Fade(world(), Snd::CH::BGM, kMusicFade, true);
}

// The familiar's ground point gets the same height as the backdrop, so both scroll away together.
void Self::PlaceScrolled(float y) {
  if (engine::SceneObject* bg = table_bg.Get()) bg->SetLocalPosition({0, y, 0});
  if (BattleTsukaimaObject* familiar = tsukaima_.Get())
    if (engine::SceneObject* ground = familiar->global_position.Get()) ground->SetLocalPosition({0, y, 0});
}

void Self::StepBeforeCredit() {
  // With before_wait 180 this holds on the step that finds the counter at 180; the increment below
  // then hands 181 to the credits.
  if (credit_cnt_ >= before_wait) {
    phase_ = EndingPhase::Credit;
    PlaceScrolled(bg_scroll_y);
    Snd::Play(world(), kSoundCredit, Snd::CH::BGM);
  }
  // The counter runs on into the credits, which start at before_wait + 1.
  PlaceScrolled(Lerp(0, bg_scroll_y, Ratio(credit_cnt_, before_wait)));
  ++credit_cnt_;
}

void Self::StepCredit() {
  // The roll's ratio uses the running counter, so by default it starts at 181/3360 of the way. A
  // judge can pay only if its timing lies from before_wait + 1 to scroll_duration - 1, here 181 to
  // 3359.
  if (credit_cnt_ < scroll_duration) {
    if (engine::SceneObject* roll = scroll.Get())
      roll->SetLocalPosition({0, Lerp(scroll_y_start, scroll_y_end, Ratio(credit_cnt_, scroll_duration)), 0});
    // Judges before the roll's first counter value never come.
    while (next_judge_ < judges_.size() && judges_[next_judge_].timing < credit_cnt_) ++next_judge_;
    for (; next_judge_ < judges_.size() && judges_[next_judge_].timing == credit_cnt_; ++next_judge_)
      if (IsComplete(judges_[next_judge_].line)) PayLine(judges_[next_judge_].line);
    ++credit_cnt_;
    return;
  }
  // The last rolling step stops just short of a ratio of 1, so the end position is set exactly
  // here.
  if (engine::SceneObject* roll = scroll.Get()) roll->SetLocalPosition({0, scroll_y_end, 0});
  phase_ = EndingPhase::ThankyouForPlaying;
  credit_cnt_ = 0;
}

void Self::PayLine(int line) {
  const std::size_t side = static_cast<std::size_t>(line % 3);
  const std::vector<engine::Ref<engine::ParticleSystem>>* bursts[] = {&success_effect_l, &success_effect_c,
                                                                      &success_effect_r};
  for (const auto& ref : *bursts[side])
    if (engine::ParticleSystem* p = ref.Get()) p->Emit(1);
  BattleObject::PlayBattleSE(world(), kSoundSuccess);
  engine::Vec3 at;
  if (side < effect_roots.size())
    if (const engine::SceneObject* root = effect_roots[side].Get()) at = root->LocalPosition();
  if (BattleJewelFactory* jewels = BattleJewelFactory::Instance(world())) jewels->Create(at, success_jewel);
}

}  // namespace game
