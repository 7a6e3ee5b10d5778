#include "game/battle/bullets/BulletAnimeController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletAnimator.h"
#include "game/frame/SpriteAtlasLoader.h"

namespace game {

void BulletAnimeController::Awake() {
  for (const auto& ref : animes)
    if (BulletAnimator* a = ref.Get()) a->SetParent(this);
}

void BulletAnimeController::PlayAnime(int index, bool from_start) {
  if (index < 0 || index >= static_cast<int>(animes.size())) return;
  StopAll();
  if (BulletAnimator* a = animes[static_cast<std::size_t>(index)].Get()) {
    a->SetParent(this);
    a->PlayForward(from_start ? 0 : current_frame_);
  }
}

void BulletAnimeController::StopAll() {
  for (const auto& ref : animes)
    if (BulletAnimator* a = ref.Get()) a->Stop();
}

void BulletAnimeController::SetPriority(int order) {
  if (engine::SpriteRenderer* r = sprite.Get()) r->sorting_order = order;
}

void BulletAnimeController::SetMaterial(const engine::Material& material) {
  if (engine::SpriteRenderer* r = sprite.Get()) r->material = material;
}

void BulletAnimeController::UpdateSprite(int frame, std::string_view name) {
  if (loading_) return;
  SpriteAtlasLoader* loader = SpriteAtlasLoader::Instance(world());
  if (loader == nullptr || atlas_name.empty()) {
    if (!reported_)
      world().log().Error("BulletAnimeController on '" + object().Path() + "': " +
                          (loader == nullptr ? "no SpriteAtlasLoader in the scene" : "no atlas_name") +
                          "; its pictures stay as they are");
    reported_ = true;
    return;
  }
  // A loaded atlas answers inside the call, allocation-free: the picture a
  // track asks for on every rendered frame costs a look-up, and Arrived ends
  // the request at once. Otherwise the answer comes on a later frame.
  loading_ = true;
  engine::Ref<BulletAnimeController> self(this);
  loader->CreateSprite(atlas_name, name, [self, frame](const AtlasSprite* picture) {
    if (BulletAnimeController* c = self.Get()) c->Arrived(frame, picture);
  });
}

void BulletAnimeController::Arrived(int frame, const AtlasSprite* picture) {
  loading_ = false;
  // A missing picture leaves the last one shown; the loader logs it.
  if (picture == nullptr) return;
  if (engine::SpriteRenderer* r = sprite.Get()) r->sprite = picture->name;
  current_frame_ = frame;
}

void BulletAnimeController::Describe(engine::TypeBuilder<BulletAnimeController>& t) {
  t.Field("sprite", &BulletAnimeController::sprite)
      .Field("animes", &BulletAnimeController::animes)
      .Field("atlas_name", &BulletAnimeController::atlas_name)
      .Action("StopAll", &BulletAnimeController::StopAll);
}

}  // namespace game
