#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/map/BattleMapCustomController.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BattleTsukaimaObject;
class CreditCharacterObj;

// The ending battle and its credit roll. The credit enemies (monster_ids, in
// credit order, one wave row each in the area) report each defeat and each
// walk-off; once every one of them has finished, the battle backdrop and
// the familiar scroll away, the credits roll, and each credit line whose
// characters were all defeated pays a burst, a sound and success_jewel
// jewels at its judge step; then the closing picture and the end. It steps
// only while the battle is CONTROLABLE; its phases only move forward.
//
// Template fields: "table_bg", "monster_ids", "scroll", "complete_judge_timings"
// (per line, the counter value of its judge), "judge_strings" (character
// names, parallel to monster_ids), "strings1" .. "strings16" (the pictures
// of each line, each with a CreditCharacterObj), "disactive_color",
// "scroll_y_start", "scroll_y_end", "scroll_duration" (3360), "before_wait"
// (180), "bg_scroll_y" (-1800), "thankyou_for_playing_duration" (420),
// "success_effect_l"/"_c"/"_r", "effect_roots", "success_jewel" (999),
// "anime_root_no_apple", "anime_root_apple".
class BattleMapCustomController00002001 : public BattleMapCustomController {
 public:
  static void Describe(engine::TypeBuilder<BattleMapCustomController00002001>& t);
  enum class EndingPhase : int {
    DefeatEnemy = 0,
    BeforeCredit = 1,
    Credit = 2,
    ThankyouForPlaying = 3,
    End = 4
  };
  static constexpr int kLineCount = 16;
  static constexpr int kSoundCredit = 19;
  static constexpr int kSoundSuccess = 1199;
  static constexpr float kMusicFade = -0.02f;

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> table_bg;
  std::vector<int> monster_ids;
  engine::Ref<engine::SceneObject> scroll;
  std::vector<int> complete_judge_timings;
  std::vector<std::string> judge_strings;
  // The pictures of credit lines 1 to 16.
  std::vector<engine::Ref<engine::SceneObject>> strings1;
  std::vector<engine::Ref<engine::SceneObject>> strings2;
  std::vector<engine::Ref<engine::SceneObject>> strings3;
  std::vector<engine::Ref<engine::SceneObject>> strings4;
  std::vector<engine::Ref<engine::SceneObject>> strings5;
  std::vector<engine::Ref<engine::SceneObject>> strings6;
  std::vector<engine::Ref<engine::SceneObject>> strings7;
  std::vector<engine::Ref<engine::SceneObject>> strings8;
  std::vector<engine::Ref<engine::SceneObject>> strings9;
  std::vector<engine::Ref<engine::SceneObject>> strings10;
  std::vector<engine::Ref<engine::SceneObject>> strings11;
  std::vector<engine::Ref<engine::SceneObject>> strings12;
  std::vector<engine::Ref<engine::SceneObject>> strings13;
  std::vector<engine::Ref<engine::SceneObject>> strings14;
  std::vector<engine::Ref<engine::SceneObject>> strings15;
  std::vector<engine::Ref<engine::SceneObject>> strings16;
  engine::Color disactive_color{0.3f, 0.3f, 0.3f, 1};
  float scroll_y_start = 0;
  float scroll_y_end = 0;
  int scroll_duration = 3360;
  int before_wait = 180;
  float bg_scroll_y = -1800;
  int thankyou_for_playing_duration = 420;
  std::vector<engine::Ref<engine::ParticleSystem>> success_effect_l;
  std::vector<engine::Ref<engine::ParticleSystem>> success_effect_c;
  std::vector<engine::Ref<engine::ParticleSystem>> success_effect_r;
  std::vector<engine::Ref<engine::SceneObject>> effect_roots;
  int success_jewel = 999;
  engine::Ref<engine::SceneObject> anime_root_no_apple;
  engine::Ref<engine::SceneObject> anime_root_apple;

  // One flag list and a finish count per credit enemy id, from the first
  // wave row of that id in the selected area.
  void Start() override;
  void FixedUpdate() override;

  // The enemy of that id and creation index was defeated: its flag is set
  // and it counts as finished.
  void DefeatEnemy(int enemy_id, int creation_index);
  // One more enemy of that id finished (defeated or walked off); an id not
  // among monster_ids is ignored.
  void VanishEnemy(int enemy_id, int creation_index);
  EndingPhase GetPhase() const { return phase_; }

  // Every id's finish count has reached its number of enemies.
  bool CheckAllEnemyFinish() const;
  // Collects the characters of the 16 lines and marks and tints each.
  void ApplyDefeatCredit();
  // Every character of the line was defeated (an empty line is complete);
  // false outside the built lines.
  bool IsComplete(int line) const;
  // Whether enemy creation_index of the id the file name stands for was defeated.
  bool GetIsDefeat(int creation_index, const std::string& file_name) const;
  // Index into judge_strings, or -1.
  int GetEnemyIDFromCharacterFileName(const std::string& file_name) const;
  // Index into monster_ids, or -1.
  int GetIndexFromMasterID(int enemy_id) const;

  int CreditCnt() const { return credit_cnt_; }
  const std::vector<int>& EnemyFinishCount() const { return enemy_finish_count_; }
  // The flags of the id at position i of monster_ids (empty outside).
  const std::vector<bool>& DefeatStates(int i) const;
  const std::vector<std::vector<engine::Ref<CreditCharacterObj>>>& CharacterObjectLists() const {
    return character_object_lists_;
  }

 private:
  void StepDefeatEnemy();
  void StepBeforeCredit();
  void StepCredit();
  void PayLine(int line);
  void PlaceScrolled(float y);
  void Prepare();
  // The pictures of line i (0 to 15).
  const std::vector<engine::Ref<engine::SceneObject>>& LinePictures(int i) const;

  struct Judge {
    int timing = 0;
    int line = 0;
  };
  std::vector<std::vector<engine::Ref<CreditCharacterObj>>> character_object_lists_;
  std::vector<int> enemy_finish_count_;                   // by position in monster_ids
  std::vector<std::vector<bool>> monster_defeat_states_;  // by position in monster_ids
  std::vector<Judge> judges_;                             // by timing, then line
  std::size_t next_judge_ = 0;
  engine::Ref<BattleTsukaimaObject> tsukaima_;
  EndingPhase phase_ = EndingPhase::DefeatEnemy;
  int credit_cnt_ = 0;
  bool prepared_ = false;
  mutable bool reported_index_ = false;
};

}  // namespace game
