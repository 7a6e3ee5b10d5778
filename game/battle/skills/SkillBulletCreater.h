#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/BulletCreater.h"

namespace game {

class SkillTimelineObject;

// The fan emitter placed on a skill timeline: its schedule runs only while
// its timeline is Playing and not paused (and, as every emitter's, only
// while the battle is CONTROLABLE), and its bullets are the timeline's
// familiar's. Without a timeline it fires nothing.
class SkillBulletCreater : public BulletCreater {
 public:
  static void Describe(engine::TypeBuilder<SkillBulletCreater>& t);
  // Designer field: the timeline the emitter is placed on.
  engine::Ref<SkillTimelineObject> skill_timeline;

  void update() override;
  BattleCharObject* GetBattleChara() const override;
};

}  // namespace game
