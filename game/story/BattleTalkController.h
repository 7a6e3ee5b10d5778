#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstQuestRecords.h"

namespace game {

// Plays one battle talk group over the battle held in STORY, then tells its
// caller. The battle scene creates it from the built-in template
// "BattleTalkController" and destroys it when the talk has finished.
//
// Partly built: the talk's lines, balloons and skipping come with the talk
// player; until then StartEvent logs the group and finishes on the next frame.
class BattleTalkController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleTalkController>& t);
  using OnFinish = std::function<void()>;

  // Plays the group; on_finish runs once when it has ended. A second start
  // while a talk plays is refused (logged); its callback runs at once.
  void StartEvent(const MstBattleTalkGroup& group, OnFinish on_finish);
  bool IsPlaying() const { return playing_; }
  int GroupId() const { return group_id_; }

 private:
  engine::Routine Play(OnFinish on_finish);

  bool playing_ = false;
  int group_id_ = 0;
};

}  // namespace game
