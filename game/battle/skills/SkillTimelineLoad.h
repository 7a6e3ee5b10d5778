#pragma once
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/battle/skills/SkillTimelineObject.h"
#include "game/data/MenuGameData.h"
#include "game/frame/PrefabFactory.h"

namespace game {

// Loads the skill timeline template `name` (the built-in one during the
// tutorial, otherwise through the bundles) and calls done(owner, timeline)
// when it arrives, with null where it is missing. An object without a
// SkillTimelineObject logs "<who>: timeline '<name>' has no
// SkillTimelineObject; the <what> ends at once", is destroyed and counts as
// missing. An owner gone by then gets nothing and the object is destroyed.
// Returns the load's handle (0: no load, no callback).
template <class Owner, class Done>
engine::RoutineId LoadSkillTimeline(Owner& owner, const std::string& name, std::string_view who,
                                    std::string_view what, Done done) {
  auto arrived = [name, who, what, done](Owner& me, engine::SceneObject* o) {
    SkillTimelineObject* timeline = o ? o->GetComponent<SkillTimelineObject>() : nullptr;
    if (o != nullptr && timeline == nullptr) {
      me.world().log().Error(std::string(who) + ": timeline '" + name + "' has no SkillTimelineObject; the " +
                             std::string(what) + " ends at once");
      me.world().Destroy(o);
    }
    done(me, timeline);
  };
  const bool built_in = MenuGameData::Instance(owner.world()).IsTutorial;
  return PrefabFactory::CreateFor(
      owner, name, PrefabFactory::PrefabType::SkillTimeline, arrived,
      built_in ? PrefabFactory::Source::Resources : PrefabFactory::Source::Bundles);
}

}  // namespace game
