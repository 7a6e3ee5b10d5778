#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class World;
}

namespace game {

class MonsterIcon;
class WorldSelectContorller;

// What the world cells and the quest cells of the world select show alike:
// the completed or cleared mark, the special enemy's mark, and the way a
// click reaches the controller above.
namespace select_cell {

// The completed mark when completed, else the cleared mark when cleared;
// the special enemy's root when sp, and then its icon of the enemy drawn in
// the save. Each widget is optional.
void ShowMarks(engine::World& world, const engine::Ref<engine::SceneObject>& complete,
               const engine::Ref<engine::SceneObject>& clear, const engine::Ref<engine::SceneObject>& sp_root,
               const engine::Ref<MonsterIcon>& sp_icon, bool completed, bool cleared, bool sp);

// The nearest world select controller above the cell; null without one.
WorldSelectContorller* ControllerAbove(const engine::SceneObject& cell);

}  // namespace select_cell
}  // namespace game
