#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class SceneObject;
}

namespace game {

struct MstTsukaimaMagic;
class BattleMagicView;
class BattlePlayerController;
class BattleTsukaimaObject;
class SkillBGObject;
class SkillCutinObject;
class SkillTimelineObject;

// The magic button's control: a tap in Standby casts the familiar's magic.
// The battle holds in CUTIN for the familiar's cut-in, then the magic's
// timeline ("Magic" and the six-digit magic id) plays on the field with the
// magic camera and the backdrop; when it ends the button cools for the
// player's magic cool time (fixed steps in CONTROLABLE) and is ready again.
//
// Taps count only while the battle is CONTROLABLE, the magic has its master
// row and no Skill card of the row is pending. A timeline that cannot be
// loaded, or arrives without its SkillTimelineObject (logged), ends the magic
// at once; a missing cut-in is not waited for.
class BattleMagicMagicController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleMagicMagicController>& t);
  enum class State : int { None = 0, Standby = 1, Active = 2, CoolTimeWait = 3 };
  static constexpr int kSoundReady = 1010;

  // Designer fields.
  engine::Ref<BattleMagicView> battle_magic_view;
  engine::Ref<engine::SceneObject> magic_timeline_root;

  // The magic row of the player's magicID (logged when missing) and the
  // current player's familiar; the view shows neither running, cooling nor
  // banned, timer 0 with a full gauge; state Standby.
  void Initialize(BattlePlayerController& player);
  State state() const { return state_; }
  bool IsActive() const { return state_ == State::Active; }
  const MstTsukaimaMagic* MstMagic() const { return mst_magic_; }

  // The button's click: Begin when Standby and the tap may count.
  void OnUseMagic();
  void Begin();
  // The timeline's finish: only while Active and while the battle scene exists.
  void FinishMagic();
  // In CoolTimeWait the cool time ends at the next step.
  void ForceEndCoolTime();
  // While Active with a timeline: its Pause and Resume.
  void Pause();
  void Resume();

  void FixedUpdate() override;

  int CoolTimeFrameCnt() const { return cool_time_frame_cnt_; }
  int RecoveryFrame() const { return recovery_frame_; }
  SkillTimelineObject* TimelineObj() const;
  SkillCutinObject* Cutin() const;
  SkillBGObject* SkillBG() const;

 private:
  engine::Routine CoCast();
  BattlePlayerController* Player() const;
  bool IsSkillCardPending() const;

  const MstTsukaimaMagic* mst_magic_ = nullptr;
  engine::Ref<BattleTsukaimaObject> tsukaima_;
  engine::Ref<BattlePlayerController> player_;
  engine::Ref<SkillBGObject> skill_bg_;
  engine::Ref<SkillTimelineObject> timeline_obj_;
  engine::Ref<SkillCutinObject> skill_cutin_;
  int cool_time_frame_cnt_ = 0;
  int recovery_frame_ = 0;
  bool load_finished_ = false;
  State state_ = State::None;
};

}  // namespace game
