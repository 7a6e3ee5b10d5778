#include "game/battle/skills/SkillBulletCreater.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/skills/SkillTimelineObject.h"

namespace game {

void SkillBulletCreater::update() {
  const SkillTimelineObject* timeline = skill_timeline.Get();
  if (timeline == nullptr || timeline->TimelineState() != SkillTimelineObject::State::Playing ||
      timeline->IsPause())
    return;
  BulletCreater::update();
}

BattleCharObject* SkillBulletCreater::GetBattleChara() const {
  const SkillTimelineObject* timeline = skill_timeline.Get();
  return timeline ? timeline->Tsukaima() : nullptr;
}

void SkillBulletCreater::Describe(engine::TypeBuilder<SkillBulletCreater>& t) {
  t.Base<BulletCreater>().Field("skill_timeline", &SkillBulletCreater::skill_timeline);
}

}  // namespace game
