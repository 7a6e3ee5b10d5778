#pragma once
#include <functional>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstQuestRecords.h"
#include "game/story/TalkCommandPlayer.h"

namespace game {

// Plays one battle talk group over the battle held in STORY: the group's
// MstBattleTalk rows on the shared command engine, with two rows of three
// standing places (0, 1, 2 the enemy side's left, centre and right; 10, 11,
// 12 the familiar side's), balloons pointing from the speaker's place, a
// skip button with a Yes/No question, and no background, screen fade, reward
// or played record. The battle scene creates it from the built-in template
// "BattleTalkController" and destroys it in the finish callback.
class BattleTalkController : public TalkCommandPlayer {
 public:
  static void Describe(engine::TypeBuilder<BattleTalkController>& t);
  using OnFinish = std::function<void()>;
  // The skip question: title, message, Yes and No.
  static constexpr int kSkipTitleId = 100081;
  static constexpr int kSkipMessageId = 100082;
  static constexpr int kSkipYesId = 100083;
  static constexpr int kSkipNoId = 100084;

  engine::Ref<engine::SceneObject> enemy_root;
  engine::Ref<engine::SceneObject> tsukaima_root;
  engine::Ref<engine::SceneObject> enemy_position_left;
  engine::Ref<engine::SceneObject> enemy_position_center;
  engine::Ref<engine::SceneObject> enemy_position_right;
  engine::Ref<engine::SceneObject> tsukaima_position_left;
  engine::Ref<engine::SceneObject> tsukaima_position_center;
  engine::Ref<engine::SceneObject> tsukaima_position_right;

  // Plays the group; on_finish runs exactly once: when the script has run to
  // its end (inside this call when the group has no rows) or when a skip is
  // confirmed.
  void StartEvent(const MstBattleTalkGroup& group, OnFinish on_finish);
  // The skip button: asks Yes/No; the script goes on meanwhile. Yes stops it
  // and finishes the talk, unless it has already finished.
  void OnButtonSkip();
  TalkMessage::TalkMessageCharaPossition GetTalkPositionFromCharaID(int chara_id) const;

  engine::Vec3 GetCharaPos(int pos) const override;
  bool IsPlaying() const { return co_ != 0; }
  int GroupId() const { return group_id_; }

 protected:
  PrefabFactory::PrefabType TemplateKind() const override { return PrefabFactory::PrefabType::BattleTalk; }
  engine::SceneObject* CharaParent(int place) const override;
  void OnCharaPlace(int id, int place) override { chara_positions_[id] = place; }
  TalkMessage::TalkMessageCharaPossition TalkPosition(const TalkRow& row) const override;
  TalkMessage::TalkMessageType TalkType(const TalkRow& row) const override;
  bool BgmLoops() const override { return false; }
  engine::Routine CommandSetBG(TalkRow row) override;
  engine::Routine CommandFadeScreen(TalkRow row) override;

 private:
  engine::Routine CoUpdate(MstBattleTalkGroup group);
  void Finish();

  std::unordered_map<int, int> chara_positions_;
  engine::RoutineId co_ = 0;
  OnFinish on_finish_;
  bool finished_in_start_ = false;
  int group_id_ = 0;
};

}  // namespace game
