#pragma once
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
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
  const engine::Ref<Owner> self(&owner);
  auto arrived = [self, name, who, what, done](engine::SceneObject* o) {
    Owner* me = self.Get();
    if (me == nullptr) {
      if (o) o->world().Destroy(o);
      return;
    }
    SkillTimelineObject* timeline = o ? o->GetComponent<SkillTimelineObject>() : nullptr;
    if (o != nullptr && timeline == nullptr) {
      me->world().log().Error(std::string(who) + ": timeline '" + name +
                              "' has no SkillTimelineObject; the " + std::string(what) + " ends at once");
      me->world().Destroy(o);
    }
    done(*me, timeline);
  };
  engine::World& world = owner.world();
  const bool built_in = MenuGameData::Instance(world).IsTutorial;
  return built_in ? PrefabFactory::CreateFromResource(world, name, PrefabFactory::PrefabType::SkillTimeline,
                                                      arrived)
                  : PrefabFactory::CreateFromAssetBundle(world, name,
                                                         PrefabFactory::PrefabType::SkillTimeline, arrived);
}

}  // namespace game
