/*
 * Switches a boss map between its table backdrop and its far backdrop with the moon, and lets the
 * boss turn the moon and move its mask. Start and phase 0 show the same picture, but only Start
 * clears IsAppleDefeat. Phase 1 sets that flag in the menu data, which outlasts this script's own
 * state and is read when the ending picks its closing picture.
 */
#include "game/battle/map/BattleMapCustomController00010510.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MenuGameData.h"

namespace game {

namespace {
// An unset node is skipped, so a map may leave out a backdrop part.
void Show(const engine::Ref<engine::SceneObject>& node, bool on) {
  if (engine::SceneObject* o = node.Get()) o->SetActive(on);
}
}  // namespace

void BattleMapCustomController00010510::Start() {
  Show(table_root, true);
  Show(far_bg_root, false);
  Show(far_bg_moon_root, false);
  // Without this, a flag set in an earlier fight would carry over into this one.
  MenuGameData::Instance(world()).IsAppleDefeat = false;
}

void BattleMapCustomController00010510::ChangeBG(int phase) {
  if (phase == 0) {
    // Going back to the table leaves IsAppleDefeat as it is: having once reached phase 1 is
    // enough.
    Show(table_root, true);
    Show(far_bg_root, false);
    Show(far_bg_moon_root, false);
  } else if (phase == 1) {
    Show(table_root, false);
    Show(far_bg_root, true);
    Show(far_bg_moon_root, true);
    MenuGameData::Instance(world()).IsAppleDefeat = true;
  }
}

void BattleMapCustomController00010510::SetMoonRootRot(float degrees) {
  if (engine::SceneObject* o = far_bg_moon_root.Get()) o->SetLocalRotation(degrees);
}

void BattleMapCustomController00010510::SetMoonMaskPos(float x) {
  if (engine::SceneObject* o = moon_mask.Get()) o->SetLocalPosition({x, 0, 0});
}

void BattleMapCustomController00010510::Describe(engine::TypeBuilder<BattleMapCustomController00010510>& t) {
  t.Base<BattleMapCustomController>()
      .Field("table_root", &BattleMapCustomController00010510::table_root)
      .Field("far_bg_root", &BattleMapCustomController00010510::far_bg_root)
      .Field("far_bg_moon_root", &BattleMapCustomController00010510::far_bg_moon_root)
      .Field("moon_mask", &BattleMapCustomController00010510::moon_mask)
      .Action("ChangeBG", &BattleMapCustomController00010510::ChangeBG);
}

}  // namespace game
