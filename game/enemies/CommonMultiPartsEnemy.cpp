#include "game/enemies/CommonMultiPartsEnemy.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/Material.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"

namespace game {

EnemyMultiPartsAnimeController* CommonMultiPartsEnemy::AnimeController() const {
  return AnimeControllerOf(anime_controller, warned_no_animator_, *this);
}

void CommonMultiPartsEnemy::Start() {
  if (const EnemyFactory* f = EnemyFactory::Instance(world())) SetMaterial(&f->default_material);
  if (EnemyMultiPartsAnimeController* a = AnimeController()) a->PlayDefault();
  if (engine::SceneObject* s = scale.Get()) s->SetLocalScale({0, 0, 0});
  state_ = State::INIT;
}

// ---- The entrance ----

void CommonMultiPartsEnemy::update() {
  switch (state_) {
    case State::INIT:
      initializeCommonMultiPartsEnemy();
      break;
    case State::APPEAR:
      break;
    case State::CONTROLLABLE:
      updateControllable();
      break;
  }
}

void CommonMultiPartsEnemy::initializeCommonMultiPartsEnemy() {
  state_ = State::APPEAR;
  engine::Ref<CommonMultiPartsEnemy> self(this);
  auto grown = [self] {
    CommonMultiPartsEnemy* e = self.Get();
    if (e == nullptr) return;
    e->state_ = State::CONTROLLABLE;
    // A kill (or a vanish) during the entrance stays what it is.
    if (e->state == EnemyObjectState::APPEAR) e->state = EnemyObjectState::CONTROLABLE;
  };
  if (engine::SceneObject* node = scale.Get()) {
    node->SetLocalScale({0, 0, 0});
    engine::TweenSystem::Of(world()).Scale(node, {1, 1, 1}, kAppearSeconds).SetLink(node).OnComplete(grown);
  } else {
    grown();
  }
}

void CommonMultiPartsEnemy::updateControllable() {}

float CommonMultiPartsEnemy::GetSpeed() const {
  const MstEnemy* row = MstEnemyRow();
  if (row == nullptr) return 0.0f;
  const float m = row->movespeed * speed_ratio;
  return m * GetSpeedRatio(m);
}

// ---- Tints ----

void CommonMultiPartsEnemy::updateMaterial() {
  tints_.Step([this] { BackToMaterial(); });
  const EnemyFactory* f = EnemyFactory::Instance(world());
  EnemyMultiPartsAnimeController* a = anime_controller.Get();
  if (f == nullptr || a == nullptr) return;
  if (isPoison)
    a->SetMaterialFloat(EnemyFactory::kBadStatusGlowProperty, f->GetBadStatusFade(badStatusCntPoison));
  else if (isParalyze)
    a->SetMaterialFloat(EnemyFactory::kBadStatusGlowProperty, f->GetBadStatusFade(badStatusCntParalyze));
}

void CommonMultiPartsEnemy::ShowMaterial(const engine::Material& material) {
  if (EnemyMultiPartsAnimeController* a = anime_controller.Get()) a->SetMaterial(material);
}

// ---- Stun ----

void CommonMultiPartsEnemy::OnStun() {
  if (EnemyMultiPartsAnimeController* a = anime_controller.Get()) a->Pause(true);
}
void CommonMultiPartsEnemy::OnStunEnd() {
  if (EnemyMultiPartsAnimeController* a = anime_controller.Get()) a->Pause(false);
}

// ---- Death ----

void CommonMultiPartsEnemy::OnDead() {
  fall_.Begin(world().random(), x, dead_speed);
  // The item lottery of a multi-part enemy goes by its vital level.
  DropRewards(level_vital);
}

void CommonMultiPartsEnemy::Describe(engine::TypeBuilder<CommonMultiPartsEnemy>& t) {
  using T = CommonMultiPartsEnemy;
  t.Base<TintedEnemy>().Field("anime_controller", &T::anime_controller);
}

}  // namespace game
