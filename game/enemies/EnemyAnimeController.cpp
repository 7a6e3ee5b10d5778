/*
 * Runs an enemy's animations as a loop between its tracks and one renderer. A Play call stops the
 * tracks and starts one, the track's ShowSprite comes back through UpdateSprite with a step count
 * and an image name, and OnSprite puts the atlas's answer on the renderer. current_frame_ ties the
 * tracks together: it holds the count last taken, so the next track can go on from there. It
 * stands still while a load is in flight.
 */
#include "game/enemies/EnemyAnimeController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/draw/Material.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/frame/SpriteAtlasLoader.h"

namespace game {

// Logs on every call; warning once is the work of AnimeControllerOf, which sets the owner's flag
// before calling here.
void WarnMissingAnimeController(const engine::Component& owner, std::string_view controller_type) {
  owner.world().log().Warning("'" + owner.object().Path() + "' has no " + std::string(controller_type) +
                              "; it shows no animation");
}

void EnemyAnimeController::DefineSortingLayers(engine::World& world) {
  engine::Drawing& drawing = world.State<engine::Drawing>();
  drawing.DefineSortingLayer(kLayerGround, kLayerGroundNumber);
  drawing.DefineSortingLayer(kLayerFly, kLayerFlyNumber);
  drawing.DefineSortingLayer(kLayerDistantBG, kLayerDistantBGNumber);
}

std::string EnemyAnimeController::Where() const {
  return "EnemyAnimeController on '" + object().Path() + "'";
}

void EnemyAnimeController::Awake() {
  // Must come before the lookups below, which read these names back; a name that still has no
  // number falls back to its constant.
  DefineSortingLayers(world());
  // Numbers read once, so the per-frame layer switch is a comparison.
  const engine::Drawing& drawing = world().State<engine::Drawing>();
  layer_ground_ = drawing.SortingLayerOf(kLayerGround).value_or(kLayerGroundNumber);
  layer_fly_ = drawing.SortingLayerOf(kLayerFly).value_or(kLayerFlyNumber);
  for (const engine::Ref<EnemyAnimator>* a : {&anime_front, &anime_back, &anime_left, &anime_right})
    if (EnemyAnimator* p = a->Get()) p->SetParent(this);
  for (const engine::Ref<EnemyAnimator>& a : anime_other)
    if (EnemyAnimator* p = a.Get()) p->SetParent(this);
}

engine::SpriteRenderer* EnemyAnimeController::Renderer() const { return sprite.Get(); }

// Stops all the tracks, not just playing_, so one started outside Play ends too. A request in
// flight is not cancelled, and its answer will still be shown.
void EnemyAnimeController::StopAll() {
  for (const engine::Ref<EnemyAnimator>* a : {&anime_front, &anime_back, &anime_left, &anime_right})
    if (EnemyAnimator* p = a->Get()) p->Stop();
  for (const engine::Ref<EnemyAnimator>& a : anime_other)
    if (EnemyAnimator* p = a.Get()) p->Stop();
}

// With current_frame_ at 12, isFrameInit false starts the new track at step 12 and true starts it
// at 0. A null animator still stops the others and leaves playing_ null, so the last sprite stays
// on the renderer.
void EnemyAnimeController::Play(EnemyAnimator* animator, bool isFrameInit) {
  StopAll();
  playing_.Reset(animator);
  if (animator == nullptr) return;
  // Repeated from Awake so that an animator put into a field later also reports to this
  // controller.
  animator->SetParent(this);
  animator->PlayForward(isFrameInit ? 0 : current_frame_);
}

void EnemyAnimeController::PlayFront(bool isFrameInit) { Play(anime_front.Get(), isFrameInit); }
void EnemyAnimeController::PlayBack(bool isFrameInit) { Play(anime_back.Get(), isFrameInit); }
void EnemyAnimeController::PlayLeft(bool isFrameInit) { Play(anime_left.Get(), isFrameInit); }
void EnemyAnimeController::PlayRight(bool isFrameInit) { Play(anime_right.Get(), isFrameInit); }

void EnemyAnimeController::PlayOther(int index, bool isFrameInit) {
  // Returning before Play keeps the current animation going. An empty slot inside the list is
  // different: it passes null to Play, which stops everything.
  if (index < 0 || static_cast<std::size_t>(index) >= anime_other.size()) return;
  Play(anime_other[static_cast<std::size_t>(index)].Get(), isFrameInit);
}

void EnemyAnimeController::SetPriority(int priority) {
  if (engine::SpriteRenderer* r = Renderer()) r->sorting_order = priority;
}

void EnemyAnimeController::SetSortingLayer(bool isFly) {
  engine::SpriteRenderer* r = Renderer();
  if (r == nullptr) return;
  const int layer = isFly ? layer_fly_ : layer_ground_;
  if (r->sorting_layer != layer) r->sorting_layer = layer;
}

void EnemyAnimeController::SetMaterial(const engine::Material& material) {
  if (engine::SpriteRenderer* r = Renderer()) r->material = material;
}

// The pointer leads into the renderer, so it must not be kept longer than the renderer lives.
const engine::Material* EnemyAnimeController::GetMaterial() const {
  const engine::SpriteRenderer* r = Renderer();
  return r != nullptr ? &r->material : nullptr;
}

// Writes into the material the renderer holds now, so set floats after SetMaterial, which replaces
// that material.
void EnemyAnimeController::SetMaterialFloat(std::string_view name, float value) {
  if (engine::SpriteRenderer* r = Renderer()) r->material.SetFloat(name, value);
}

void EnemyAnimeController::SetColor(const engine::Color& color) {
  if (engine::SpriteRenderer* r = Renderer()) r->color = color;
}

void EnemyAnimeController::UpdateSprite(int frame, std::string_view name) {
  // Counts that arrive during a load are dropped, not queued; the first call after the answer
  // brings the sprite up to date.
  if (load_in_flight_) return;
  engine::SpriteRenderer* r = Renderer();
  if (r == nullptr) {
    if (!warned_no_renderer_) world().log().Warning(Where() + ": no sprite renderer; nothing is drawn");
    warned_no_renderer_ = true;
    return;
  }
  // The sprite shown already (and not changed since by anyone else) needs no request.
  if (!shown_image_.empty() && name == shown_image_ && r->sprite == shown_sprite_) {
    // An image held over steps 4 and 5 still moves the count to 5, so a turn made then goes on
    // from 5 and not from 4.
    current_frame_ = frame;
    return;
  }
  SpriteAtlasLoader* loader = SpriteAtlasLoader::Instance(world());
  if (loader == nullptr) {
    if (!warned_no_loader_) world().log().Warning(Where() + ": no SpriteAtlasLoader; sprites are not loaded");
    warned_no_loader_ = true;
    return;
  }
  // The name and the flag are set before CreateSprite because OnSprite can run inside that call.
  // Raising the flag afterwards would leave it set with no answer to come, and later sprites would
  // be ignored.
  requested_image_.assign(name);
  load_in_flight_ = true;
  // A loaded atlas answers inside the call (allocation-free), ending the
  // request at once; otherwise the answer comes on a later frame, by which
  // the controller may be gone.
  loader->CreateSprite(atlas_name, name,
                       [self = engine::Ref<EnemyAnimeController>(this), frame](const AtlasSprite* s) {
                         if (EnemyAnimeController* c = self.Get()) c->OnSprite(frame, s);
                       });
}

void EnemyAnimeController::OnSprite(int frame, const AtlasSprite* found) {
  // Whatever the answer holds, it ends the request: a request left in flight
  // would ignore every later one and freeze the sprite for good.
  load_in_flight_ = false;
  current_frame_ = frame;
  if (found == nullptr) {
    // One flag serves all images, so a second missing image is not logged.
    if (!warned_missing_sprite_)
      world().log().Warning(Where() + ": no sprite '" + requested_image_ + "' in atlas '" + atlas_name +
                            "'; the last sprite stays");
    warned_missing_sprite_ = true;
    return;
  }
  // Looked up again because the renderer may have gone while the atlas was loading.
  engine::SpriteRenderer* r = Renderer();
  if (r == nullptr) return;
  r->sprite = found->name;
  // The name asked for and the name the atlas gave are kept apart, since they need not be equal:
  // UpdateSprite compares the first with its argument and the second with the renderer.
  shown_image_ = requested_image_;
  shown_sprite_ = found->name;
}

void EnemyAnimeController::Describe(engine::TypeBuilder<EnemyAnimeController>& t) {
  // The field names are the keys used in templates, so a rename here needs the same rename there.
  t.Field("sprite", &EnemyAnimeController::sprite)
      .Field("anime_front", &EnemyAnimeController::anime_front)
      .Field("anime_back", &EnemyAnimeController::anime_back)
      .Field("anime_left", &EnemyAnimeController::anime_left)
      .Field("anime_right", &EnemyAnimeController::anime_right)
      .Field("anime_other", &EnemyAnimeController::anime_other)
      .Field("atlas_name", &EnemyAnimeController::atlas_name)
      .Action("PlayFront", &EnemyAnimeController::PlayFront)
      .Action("PlayBack", &EnemyAnimeController::PlayBack)
      .Action("PlayLeft", &EnemyAnimeController::PlayLeft)
      .Action("PlayRight", &EnemyAnimeController::PlayRight)
      .Action("StopAll", &EnemyAnimeController::StopAll);
}

}  // namespace game
