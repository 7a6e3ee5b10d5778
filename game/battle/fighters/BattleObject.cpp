#include "game/battle/fighters/BattleObject.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/battle/fighters/BattleObjectStandIn.h"
#include "game/battle/scene/Scene_Battle.h"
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

bool BattleObject::HasBattleScene(engine::World& world) {
  if (Scene_Battle::Instance(world) != nullptr) return true;
  return world.HasState<BattleObjectStandIn>() && world.State<BattleObjectStandIn>().has_state;
}

bool BattleObject::IsBattleControlable(engine::World& world) {
  if (Scene_Battle::Instance(world) != nullptr) return Scene_Battle::IsControlable(world);
  if (!world.HasState<BattleObjectStandIn>()) return false;
  const auto& stand_in = world.State<BattleObjectStandIn>();
  return stand_in.has_state && stand_in.state == Scene_Battle::STATE::CONTROLABLE;
}

void BattleObject::PlayBattleSE(engine::World& world, int sound_id) {
  if (MainGameSE* se = MainGameSE::Instance(world)) {
    se->Play(sound_id);
    return;
  }
  if (world.HasState<BattleObjectStandIn>()) world.State<BattleObjectStandIn>().sounds.push_back(sound_id);
}

void BattleObject::Describe(engine::TypeBuilder<BattleObject>& t) {
  t.Field("height", &BattleObject::height)
      .Field("collision_objects", &BattleObject::collision_objects)
      .Field("collision_radius", &BattleObject::collision_radius)
      .Field("collision_type", &BattleObject::collision_type);
}

}  // namespace game
