#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

namespace game {

class EnemyObject;

// A short-lived label with an ordinary enemy's name and level at the point
// where it entered the field. Its look and length are the designer
// animation of its template, whose end event calls OnEnd; the label then
// goes back, hidden, to BattleEnemyNameFactory's recycle list.
class BattleEnemyName : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleEnemyName>& t);
  enum class State : int { None = 0, Active = 1, End = 2 };

  // ---- Designer fields ----
  engine::Ref<engine::Text> name;             // "<name> Lv.<total level>"
  engine::Ref<engine::TweenAnimation> tween;  // the label's animation; its end calls OnEnd

  // ---- State: what the label was made for ----
  float x = 0;  // battle units
  float y = 0;
  int mst_id = 0;
  int level = 0;  // total level

  // Takes the enemy's point, id and total level: Active, the text white,
  // the animation from its beginning, the label at (x, y). A template whose
  // animation cannot play again (killed at its end) is logged and the label
  // ends at once rather than standing for ever.
  void Init(const EnemyObject& enemy);
  // The label was made for an enemy of this point, id and total level.
  bool IsSame(const EnemyObject& enemy) const;
  // The animation has ended: End, back into the recycle list, out of the
  // active list, hidden. Nothing unless Active.
  void OnEnd();

  State state() const { return state_; }

 private:
  State state_ = State::None;
};

}  // namespace game
