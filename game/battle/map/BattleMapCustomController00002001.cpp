#include "game/battle/map/BattleMapCustomController00002001.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/map/CreditCharacterObj.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {

using Pictures = std::vector<engine::Ref<engine::SceneObject>>;
using Self = BattleMapCustomController00002001;
constexpr Pictures Self::*kLines[Self::kLineCount] = {
    &Self::strings1,  &Self::strings2,  &Self::strings3,  &Self::strings4,
    &Self::strings5,  &Self::strings6,  &Self::strings7,  &Self::strings8,
    &Self::strings9,  &Self::strings10, &Self::strings11, &Self::strings12,
    &Self::strings13, &Self::strings14, &Self::strings15, &Self::strings16};

const std::vector<bool> kNoFlags;

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// count / length as reals; a length of 0 or less counts as done.
float Ratio(int count, int length) {
  return length > 0 ? static_cast<float>(count) / static_cast<float>(length) : 1.0f;
}

void Tint(engine::SceneObject& picture, engine::Color color) {
  if (auto* graphic = picture.GetComponent<engine::Graphic>())
    graphic->color = color;
  else if (auto* sprite = picture.GetComponent<engine::SpriteRenderer>())
    sprite->color = color;
}

}  // namespace

const Pictures& Self::LinePictures(int i) const { return this->*kLines[i]; }

void Self::Start() { Prepare(); }

void Self::Prepare() {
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
    monster_defeat_states_[i].assign(static_cast<std::size_t>(std::max(row->create_length, 0)), false);
  }
  judges_.clear();
  for (int line = 0; line < static_cast<int>(complete_judge_timings.size()); ++line)
    judges_.push_back({complete_judge_timings[static_cast<std::size_t>(line)], line});
  std::stable_sort(judges_.begin(), judges_.end(),
                   [](const Judge& a, const Judge& b) { return a.timing < b.timing; });
  next_judge_ = 0;
}

const std::vector<bool>& Self::DefeatStates(int i) const {
  if (i < 0 || i >= static_cast<int>(monster_defeat_states_.size())) return kNoFlags;
  return monster_defeat_states_[static_cast<std::size_t>(i)];
}

int Self::GetIndexFromMasterID(int enemy_id) const {
  const auto it = std::find(monster_ids.begin(), monster_ids.end(), enemy_id);
  return it == monster_ids.end() ? -1 : static_cast<int>(it - monster_ids.begin());
}

int Self::GetEnemyIDFromCharacterFileName(const std::string& file_name) const {
  const auto it = std::find(judge_strings.begin(), judge_strings.end(), file_name);
  return it == judge_strings.end() ? -1 : static_cast<int>(it - judge_strings.begin());
}

void Self::DefeatEnemy(int enemy_id, int creation_index) {
  Prepare();
  const int i = GetIndexFromMasterID(enemy_id);
  if (i < 0) return;
  std::vector<bool>& flags = monster_defeat_states_[static_cast<std::size_t>(i)];
  if (creation_index >= 0 && creation_index < static_cast<int>(flags.size())) {
    flags[static_cast<std::size_t>(creation_index)] = true;
  } else {
    world().log().Error("BattleMapCustomController00002001: defeated enemy " + std::to_string(enemy_id) +
                        " #" + std::to_string(creation_index) + " is beyond its " +
                        std::to_string(flags.size()) + " enemies; it counts as finished, not as defeated");
  }
  VanishEnemy(enemy_id, creation_index);
}

void Self::VanishEnemy(int enemy_id, int) {
  Prepare();
  const int i = GetIndexFromMasterID(enemy_id);
  if (i < 0) return;
  ++enemy_finish_count_[static_cast<std::size_t>(i)];
}

bool Self::CheckAllEnemyFinish() const {
  for (std::size_t i = 0; i < enemy_finish_count_.size(); ++i)
    if (enemy_finish_count_[i] < static_cast<int>(monster_defeat_states_[i].size())) return false;
  return true;
}

bool Self::GetIsDefeat(int creation_index, const std::string& file_name) const {
  const int judge = GetEnemyIDFromCharacterFileName(file_name);
  if (judge < 0 || judge >= static_cast<int>(monster_ids.size())) return false;
  const int enemy_id = monster_ids[static_cast<std::size_t>(judge)];
  if (enemy_id < 0) return false;
  const std::vector<bool>& flags = DefeatStates(GetIndexFromMasterID(enemy_id));
  if (creation_index < 0 || creation_index >= static_cast<int>(flags.size())) {
    if (!reported_index_)
      world().log().Error("BattleMapCustomController00002001: credit character '" + file_name + "' #" +
                          std::to_string(creation_index) + " is beyond its id's " +
                          std::to_string(flags.size()) + " enemies; shown as not defeated");
    reported_index_ = true;
    return false;
  }
  return flags[static_cast<std::size_t>(creation_index)];
}

void Self::ApplyDefeatCredit() {
  character_object_lists_.clear();
  character_object_lists_.resize(kLineCount);
  for (int line = 0; line < kLineCount; ++line)
    for (const auto& ref : LinePictures(line))
      if (engine::SceneObject* picture = ref.Get())
        if (auto* character = picture->GetComponent<CreditCharacterObj>())
          character_object_lists_[static_cast<std::size_t>(line)].emplace_back(character);
  for (const auto& list : character_object_lists_)
    for (const auto& ref : list) {
      CreditCharacterObj* character = ref.Get();
      if (character == nullptr) continue;
      character->IsDefeat = GetIsDefeat(character->same_chara_index, character->chara_file_name);
      if (!character->IsDefeat) Tint(character->object(), disactive_color);
    }
}

bool Self::IsComplete(int line) const {
  if (line < 0 || line >= static_cast<int>(character_object_lists_.size())) return false;
  for (const auto& ref : character_object_lists_[static_cast<std::size_t>(line)]) {
    const CreditCharacterObj* character = ref.Get();
    if (character == nullptr || !character->IsDefeat) return false;
  }
  return true;
}

void Self::FixedUpdate() {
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
  ApplyDefeatCredit();
  phase_ = EndingPhase::BeforeCredit;
  tsukaima_.Reset();
  if (BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(world()))
    if (!familiars->TsukaimaList().empty()) tsukaima_ = familiars->TsukaimaList().front();
  const bool apple = MenuGameData::Instance(world()).IsAppleDefeat;
  if (engine::SceneObject* o = anime_root_apple.Get()) o->SetActive(apple);
  if (engine::SceneObject* o = anime_root_no_apple.Get()) o->SetActive(!apple);
  // The music fades out frame by frame, like every fade, and then stops.
  Snd::Fade(world(), Snd::CH::BGM, kMusicFade, true);
}

void Self::PlaceScrolled(float y) {
  if (engine::SceneObject* bg = table_bg.Get()) bg->SetLocalPosition({0, y, 0});
  if (BattleTsukaimaObject* familiar = tsukaima_.Get())
    if (engine::SceneObject* ground = familiar->global_position.Get()) ground->SetLocalPosition({0, y, 0});
}

void Self::StepBeforeCredit() {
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

void Self::Describe(engine::TypeBuilder<Self>& t) {
  t.Base<BattleMapCustomController>()
      .Field("table_bg", &Self::table_bg)
      .Field("monster_ids", &Self::monster_ids)
      .Field("scroll", &Self::scroll)
      .Field("complete_judge_timings", &Self::complete_judge_timings)
      .Field("judge_strings", &Self::judge_strings);
  for (int i = 0; i < kLineCount; ++i) t.Field("strings" + std::to_string(i + 1), kLines[i]);
  t.Field("disactive_color", &Self::disactive_color)
      .Field("scroll_y_start", &Self::scroll_y_start)
      .Field("scroll_y_end", &Self::scroll_y_end)
      .Field("scroll_duration", &Self::scroll_duration)
      .Field("before_wait", &Self::before_wait)
      .Field("bg_scroll_y", &Self::bg_scroll_y)
      .Field("thankyou_for_playing_duration", &Self::thankyou_for_playing_duration)
      .Field("success_effect_l", &Self::success_effect_l)
      .Field("success_effect_c", &Self::success_effect_c)
      .Field("success_effect_r", &Self::success_effect_r)
      .Field("effect_roots", &Self::effect_roots)
      .Field("success_jewel", &Self::success_jewel)
      .Field("anime_root_no_apple", &Self::anime_root_no_apple)
      .Field("anime_root_apple", &Self::anime_root_apple);
}

}  // namespace game
