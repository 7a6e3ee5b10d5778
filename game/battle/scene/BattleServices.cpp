#include "game/battle/scene/BattleServices.h"

#include <string>

#include "engine/core/World.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

namespace {

// Which calls have already told this World that it has no battle.
struct Missing {
  bool shake = false;
  bool caution = false;
  bool talk = false;
  bool area = false;
  bool familiars = false;
  bool warp = false;
};

template <class Service>
Service* Find(engine::World& world, bool Missing::*told, const char* call, const char* what) {
  Service* s = Service::Instance(world);
  if (s == nullptr) {
    bool& flag = world.State<Missing>().*told;
    if (!flag) {
      flag = true;
      world.log().Warning(std::string("BattleServices: ") + call + " without " + what + "; nothing happens");
    }
  }
  return s;
}

}  // namespace

void BattleServices::Shake(engine::World& world, float magnitude, int duration, bool horizontal,
                           bool vertical) {
  if (Scene_Battle* scene = Find<Scene_Battle>(world, &Missing::shake, "Shake", "a battle scene"))
    scene->Shake(magnitude, duration, horizontal, vertical);
}

void BattleServices::PlayBossCaution(engine::World& world, bool is_loop) {
  if (Scene_Battle* scene = Find<Scene_Battle>(world, &Missing::caution, "PlayBossCaution", "a battle scene"))
    scene->PlayBossCaution(is_loop);
}

void BattleServices::FireBattleTalk(engine::World& world, BattleTalkTiming timing, int enemy_id,
                                    std::function<void()> on_finish, int custom_param) {
  if (Scene_Battle* scene = Find<Scene_Battle>(world, &Missing::talk, "FireBattleTalk", "a battle scene")) {
    scene->FireBattleTalk(timing, enemy_id, std::move(on_finish), custom_param);
    return;
  }
  // Nothing to wait for: whoever waits on the talk goes on.
  if (on_finish) on_finish();
}

const MstArea* BattleServices::CurrentArea(engine::World& world) {
  const Scene_Battle* scene = Find<Scene_Battle>(world, &Missing::area, "CurrentArea", "a battle scene");
  return scene != nullptr ? scene->MstArea() : nullptr;
}

BattleTsukaimaObject* BattleServices::RandomFamiliar(engine::World& world) {
  BattleTsukaimaManager* familiars =
      Find<BattleTsukaimaManager>(world, &Missing::familiars, "RandomFamiliar", "a familiar manager");
  return familiars != nullptr ? familiars->GetRandomTsukaima() : nullptr;
}

void BattleServices::WarpTsukaima(engine::World& world, BattleTsukaimaObject* tsukaima, int tile_x,
                                  int tile_y) {
  if (Scene_Battle* scene = Find<Scene_Battle>(world, &Missing::warp, "WarpTsukaima", "a battle scene"))
    scene->WarpTsukaima(tsukaima, tile_x, tile_y);
}

bool BattleServices::IsFamiliarAt(engine::World& world, int tile_x, int tile_y) {
  const Scene_Battle* scene = Scene_Battle::Instance(world);
  if (scene == nullptr) return false;
  for (const auto& p : scene->players) {
    const BattlePlayerController* player = p.Get();
    const BattleTsukaimaObject* t = player != nullptr ? player->TsukaimaObject() : nullptr;
    if (t != nullptr && t->tileX == tile_x && t->tileY == tile_y) return true;
  }
  return false;
}

}  // namespace game
