#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

namespace game {

class BattleCharObject;

// The familiar's line at the start of a battle: a pooled balloon over the
// familiar whose show-and-hide animation (designer data) calls OnEnd at its
// end; the balloon then goes back, hidden, to TsukaimaBattleTalkFactory.
class TsukaimaBattleTalk : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaBattleTalk>& t);
  enum class State : int { None = 0, Active = 1, End = 2 };
  static constexpr float kHeightAboveFamiliar = 160;
  static constexpr int kSoundId = 1026;
  // The needle pictures stand for the tile columns -5 to 5.
  static constexpr int kNeedleColumnOffset = 5;

  // ---- Designer fields ----
  engine::Ref<engine::Text> _Text;
  engine::Ref<engine::TweenAnimation> _Tween;
  std::vector<engine::Ref<engine::SceneObject>> _BalloonNeedles;  // by tile column + 5

  float x = 0;
  float y = 0;

  // Shows the line over the familiar: at (0, familiar y + 160), the needle
  // picture of its column (the nearest end picture for a column outside
  // them, logged once), the animation from its start and sound 1026
  // through the battle's sound throttle. A balloon whose animation cannot
  // play is logged and ends at once.
  void Init(const std::string& line, const BattleCharObject& familiar);
  // The animation's end: End, back to the factory's recycle list, hidden.
  // Nothing unless Active.
  void OnEnd();

  State _State = State::None;
  // The needle picture shown by the last Init (-1 before).
  int ShownNeedle() const { return shown_needle_; }

 private:
  int shown_needle_ = -1;
  bool needle_range_logged_ = false;
};

}  // namespace game
