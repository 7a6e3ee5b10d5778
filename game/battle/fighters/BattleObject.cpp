#include "game/battle/fighters/BattleObject.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/BattleState.h"
#include "game/frame/sound/MainGameSE.h"

namespace game {

std::int64_t BattleObject::GetUniqueID(engine::World& world) {
  auto& counter = world.State<BattleObjectIdCounter>();
  if (counter.unique >= kUniqueIdLimit) counter.unique = 0;
  return counter.unique++;
}

void BattleObject::Awake() { uniqueID = GetUniqueID(world()); }

engine::Vec3 BattleObject::GetPosition() const { return {}; }
engine::Vec3 BattleObject::GetScale() const { return {}; }

bool BattleObject::IsBattleControlable(engine::World& world) {
  return world.State<BattleState>().IsControlable();
}

void BattleObject::PlayBattleSE(engine::World& world, int sound_id) {
  if (MainGameSE* se = MainGameSE::Instance(world)) se->Play(sound_id);
}

void BattleObject::Describe(engine::TypeBuilder<BattleObject>& t) {
  t.Field("height", &BattleObject::height)
      .Field("collision_objects", &BattleObject::collision_objects)
      .Field("collision_radius", &BattleObject::collision_radius)
      .Field("collision_type", &BattleObject::collision_type);
}

}  // namespace game
