#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class Text;
class TweenAnimation;
}  // namespace engine

namespace game {

// The first result window: won or lost, the area's name, its three rank goals
// each with a met or failed mark (faded in one after the other) and the medal
// raised from grey by one grade per goal met. Its start sequence runs when it
// first becomes visible; a tap (Close) tells the result and plays the closing
// animation, whose end reports FinishResult1 (wired in the template; without
// an animation the window finishes at once).
class BattleResultWindow1 : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleResultWindow1>& t);
  // Common messages of the goal texts.
  static constexpr int kMessageRankBattle = 600;  // 600 to 604 by BattleDefenseType Win..NoUseItemRecover
  static constexpr int kMessageRankDamage = 610;
  static constexpr int kMessageRankTime = 620;

  void Start() override;
  // The window-wide tap: only while the result shows this window.
  void Close();

  // Designer fields.
  engine::Ref<engine::SceneObject> win;
  engine::Ref<engine::SceneObject> lose;
  engine::Ref<engine::Text> area_name;
  engine::Ref<engine::SceneObject> medal_gray;
  engine::Ref<engine::SceneObject> medal_bronze;
  engine::Ref<engine::SceneObject> medal_silver;
  engine::Ref<engine::SceneObject> medal_gold;
  engine::Ref<engine::CanvasGroup> rank_battle_root;
  engine::Ref<engine::Text> rank_battle_text;
  engine::Ref<engine::SceneObject> rank_battle_ok;
  engine::Ref<engine::SceneObject> rank_battle_ng;
  engine::Ref<engine::CanvasGroup> rank_damage_root;
  engine::Ref<engine::Text> rank_damage_text;
  engine::Ref<engine::SceneObject> rank_damage_ok;
  engine::Ref<engine::SceneObject> rank_damage_ng;
  engine::Ref<engine::CanvasGroup> rank_time_root;
  engine::Ref<engine::Text> rank_time_text;
  engine::Ref<engine::SceneObject> rank_time_ok;
  engine::Ref<engine::SceneObject> rank_time_ng;
  engine::Ref<engine::TweenAnimation> close_animation;
  float rank_delay = 0.5f;            // seconds (scaled) before the first goal line
  float rank_time = 0.5f;             // seconds of each goal line's fade-in
  float first_wait = 2;               // seconds before the first medal grade
  float medal_rank_up_frame = 0.75f;  // seconds between two grades

  // The medal now shown: 0 grey to 3 gold.
  int MedalGrade() const { return medal_grade_; }

 private:
  void StartSequence();
  engine::Routine CoRankLines();
  engine::Routine CoMedal(int goals);
  engine::SceneObject* MedalOf(int grade) const;
  int medal_grade_ = 0;
};

}  // namespace game
