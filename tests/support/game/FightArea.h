#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/story/TalkMessage.h"
#include "tests/support/game/ResultTap.h"

namespace testing_support {

// Taps the balloon of the running talk through its full-canvas tap area, as a
// player does, once its page is complete (a tap while the page types out
// would complete it instead); true when a tap was given.
inline bool TapBattleTalk(engine::World& world) {
  game::TalkMessage* balloon = game::TalkMessage::Instance(world);
  if (balloon == nullptr || balloon->IsClosing()) return false;
  const game::TalkMessageText* text = balloon->UpdateText();
  if (text == nullptr || !text->IsComplete()) return false;
  engine::SceneObject* area = balloon->object().Find("TapArea");
  engine::Button* button = area != nullptr ? area->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr || !area->activeInHierarchy()) return false;
  button->Click();
  return true;
}

// Fights the running battle to its end as a player who always hits: on each
// frame the battle takes input, every active enemy that is not invulnerable
// takes a familiar's sword bullet through the real hit pass; the familiar
// stays unhurt (no bullet finds it); battle talk and both result windows are
// tapped through. No life state is forced: every enemy makes its own
// entrance, actions and fall. The manual wall clock moves with the frames,
// as in a headless run, so that talk text types out. Runs until the battle
// scene goes or max_frames have passed; the result mode the battle last
// showed.
inline game::BattleResultController::Mode FightArea(engine::World& world, game::Scene_Battle* scene,
                                                    int max_frames = 240 * 60) {
  constexpr int kSwordAttack = 1000;  // the familiar's sword slash
  auto mode = game::BattleResultController::Mode::None;
  if (scene == nullptr) return mode;
  engine::Ref<game::Scene_Battle> battle(scene);
  game::BulletManager::Instance(world)->familiar_source = [](std::vector<game::BattleCharObject*>&) {};
  engine::ManualWallClock* clock = world.manual_clock();
  const std::int64_t clock_start = clock != nullptr ? clock->NowMillis() : 0;
  for (int frame = 0; frame < max_frames && battle; ++frame) {
    if (scene->State() == game::Scene_Battle::STATE::CONTROLABLE) {
      auto* registry = game::BattleEnemyManager::Instance(world);
      auto* bullets = game::BulletFactory::Instance(world);
      game::BattleTsukaimaObject* familiar = scene->GetCurrentPlayer()->TsukaimaObject();
      for (const auto& ref : registry->EnemyList()) {
        game::EnemyObject* e = ref.Get();
        if (e == nullptr || e->IsMuteki() || !e->IsActiveState()) continue;
        const engine::Vec3 p = e->GetDamagePosition() + e->collision_objects[0]->LocalPosition();
        bullets->Create(kSwordAttack, p.x, p.y, 0, familiar, nullptr, 0);
      }
    }
    mode = scene->ResultMode();
    TapBattleTalk(world);
    TapResultWindow(world);
    if (clock != nullptr) clock->Set(clock_start + (static_cast<std::int64_t>(frame) * 1000 + 30) / 60);
    world.RunFrames(1);
  }
  return mode;
}

}  // namespace testing_support
