#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/MstTypes.h"
#include "game/story/EventTalkController.h"

namespace game {

// A screen's owner of its talk layer: chooses the story group of a place
// (of the groups not used up whose conditions hold, the lowest priority, the
// last in table order among equals), shows the controller while the group
// plays and hides it afterwards. The talk layer is hidden from the start.
class EventTalkKicker : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EventTalkKicker>& t);

  engine::Ref<EventTalkController> controller;
  EventTalkController* Controller() const { return controller.Get(); }

  void Start() override;

  // The group to play now at the place, or null.
  const MstEventTalkGroup* GetCurrentEventTalkGroup(EventTalkPlace place) const;
  // Plays the group through the controller: on_finish runs while the talk
  // layer still shows, then the layer hides. A null group does nothing at
  // all (the callback is not called).
  void FireEvent(const MstEventTalkGroup* group, EventTalkController::OnFinish on_finish);

  // A once-only group already played.
  bool IsPlayedEvent(const MstEventTalkGroup& group) const;
  bool IsConditionOK(const MstEventTalkGroup& group) const;
  bool IsConditionOKCore(EventTalkCondition condition, int param) const;

  bool IsPlaying() const { return playing_; }

 private:
  bool playing_ = false;
};

}  // namespace game
