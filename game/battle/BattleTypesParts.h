#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// The parts of RegisterBattleTypes, each in a source of its own so that no one
// source instantiates the factories of every battle type. They run in this
// order, which is the registration order.

// Bullets, the enemy object, fighters and buffs, damage numbers, particles and shadows.
void RegisterBattleFighterTypes(engine::TypeRegistry& types);
// The scene, the map, the familiar, the player controller, the result, continue and pause panels, popups and
// shake.
void RegisterBattleSceneTypes(engine::TypeRegistry& types);
// The familiar, the player controller, the result, continue and pause panels, popups, shake and the tutorial
// window: a part of RegisterBattleSceneTypes, which calls it at its place.
void RegisterBattleFamiliarAndPanelTypes(engine::TypeRegistry& types);
// Shield break and gauge, input, the magic controllers and their views, pickups and skill presentation.
void RegisterBattleControlTypes(engine::TypeRegistry& types);
// Skill presentation, the result windows, the card controllers and views, the magic view and the familiar's
// unique skill: a part of RegisterBattleControlTypes, which calls it at its place.
void RegisterBattleSkillAndResultTypes(engine::TypeRegistry& types);
}  // namespace game
