/*
 * Shows the levels before and after a level-up with the familiar's model, then removes itself. The
 * timer begun in Start and the model load begun in SetData run independently, so a slow load does
 * not prolong the effect.
 */
#include "game/menus/equipment/TsukaimaLvUpDirection.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

void TsukaimaLvUpDirection::Start() { StartRoutine(Life()); }

engine::Routine TsukaimaLvUpDirection::Life() {
  // Counted in seconds, despite the field's name.
  co_await engine::Seconds(wait_frame);
  world().Destroy(&object());
}

void TsukaimaLvUpDirection::SetData(int mst_id, int before, int after) {
  panel_widgets::SetText(level_before, std::to_string(before));
  panel_widgets::SetText(level_after, std::to_string(after));
  PrefabFactory::CreateFor(
      *this, PrefabName::TsukaimaChara(mst_id), PrefabFactory::PrefabType::TsukaimaChara,
      [](TsukaimaLvUpDirection& d, engine::SceneObject* model) { d.OnAnime(model); },
      PrefabFactory::Source::Bundles);
}

void TsukaimaLvUpDirection::OnAnime(engine::SceneObject* model) {
  // A failed load leaves the level texts showing until the timer ends.
  if (model == nullptr) return;
  // As a child of this object the model is destroyed along with it, so Life needs no separate
  // cleanup.
  model->SetParent(anime_root.Get() != nullptr ? anime_root.Get() : &object());
  model->SetLocalScale({kAnimeScale, kAnimeScale, kAnimeScale});
  anime_ = engine::Ref<engine::SceneObject>(model);
}

void TsukaimaLvUpDirection::Describe(engine::TypeBuilder<TsukaimaLvUpDirection>& t) {
  using D = TsukaimaLvUpDirection;
  t.Field("level_before", &D::level_before)
      .Field("level_after", &D::level_after)
      .Field("anime_root", &D::anime_root)
      .Field("wait_frame", &D::wait_frame);
}

}  // namespace game
