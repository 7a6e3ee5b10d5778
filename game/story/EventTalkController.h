#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstQuestRecords.h"
#include "game/story/TalkCommandPlayer.h"

namespace game {

// The player of one story talk group: plays the group's MstEventTalk rows in
// table order over a background, characters in three standing places (0
// left, 1 centre, 2 right), a full-screen fade, pop-up pictures and speech
// balloons; then grants the group's reward, waits until its reward dialogs
// have all closed, and records the group as played. It never saves: the
// owning screen does, in its callback.
class EventTalkController : public TalkCommandPlayer {
 public:
  static void Describe(engine::TypeBuilder<EventTalkController>& t);
  using OnFinish = std::function<void()>;

  engine::Ref<engine::SceneObject> bg_root;
  engine::Ref<engine::SceneObject> chara_root;
  engine::Ref<engine::SceneObject> chara_position_left;
  engine::Ref<engine::SceneObject> chara_position_center;
  engine::Ref<engine::SceneObject> chara_position_right;
  engine::Curve fade_screen_curve;
  engine::Ref<engine::Image> fade_sprite;  // the black screen of FadeScreen

  // Forgets the characters shown (they stay on screen) and plays the group;
  // on_finish, then on_finish_kicker, run at its end. Either may be empty.
  void StartEvent(const MstEventTalkGroup& group, OnFinish on_finish, OnFinish on_finish_kicker);
  // Removes the background and every recorded character.
  void FinishEvent();

  engine::Vec3 GetCharaPos(int pos) const override;
  engine::SceneObject* BG() const { return bg_.Get(); }

 protected:
  PrefabFactory::PrefabType TemplateKind() const override { return PrefabFactory::PrefabType::EventTalk; }
  engine::SceneObject* CharaParent(int place) const override { return chara_root.Get(); }
  bool BgmLoops() const override { return true; }
  engine::Routine CommandSetBG(TalkRow row) override;
  engine::Routine CommandFadeScreen(TalkRow row) override;

 private:
  engine::Routine CoUpdate(MstEventTalkGroup group, OnFinish on_finish, OnFinish on_finish_kicker);
  engine::Ref<engine::SceneObject> bg_;
};

}  // namespace game
