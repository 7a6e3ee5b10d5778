#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/EnemyAnimator.h"

namespace engine {
class SpriteRenderer;
struct Material;
class World;
struct AtlasSprite;
}  // namespace engine

namespace game {

using AtlasSprite = engine::AtlasSprite;

// The sprite track of a walking enemy: one sprite renderer, four direction
// animations and any number of extra ones (EnemyAnimator, which the
// controller owns), all cut from one atlas. One animation plays at a time;
// the sprite shown follows its step count. Sprites come from the scene's
// SpriteAtlasLoader, with at most one request in flight.
//
// Template: {"type": "EnemyAnimeController", "sprite": "Body", "anime_front":
// "Anime/Front", "anime_back": ..., "anime_left": ..., "anime_right": ...,
// "anime_other": ["Anime/Attack"], "atlas_name": "enemy_001010"}.
class EnemyAnimeController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EnemyAnimeController>& t);
  static constexpr std::string_view kTypeName = "EnemyAnimeController";

  // The renderer's layers: on the ground and in the air (drawn above every
  // walking enemy). Enemy templates give the ground layer's number.
  static constexpr std::string_view kLayerGround = "Enemy";
  static constexpr std::string_view kLayerFly = "EnemyFront";
  static constexpr int kLayerGroundNumber = 2;
  static constexpr int kLayerFlyNumber = 3;
  // Below the map's ground layer (0): an enemy seen far off, under the field.
  static constexpr std::string_view kLayerDistantBG = "DistantBGEnemy";
  static constexpr int kLayerDistantBGNumber = -1;
  // Defines the layer names on the World's drawing state (quiet when
  // they already stand for these numbers).
  static void DefineSortingLayers(engine::World& world);

  // ---- Designer fields ----
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<EnemyAnimator> anime_front;
  engine::Ref<EnemyAnimator> anime_back;
  engine::Ref<EnemyAnimator> anime_left;
  engine::Ref<EnemyAnimator> anime_right;
  std::vector<engine::Ref<EnemyAnimator>> anime_other;  // kinds' extra animations, by index
  std::string atlas_name;                               // the atlas of every sprite; empty: none

  // Every owned animation gets this controller as its parent.
  void Awake() override;

  // Stop every animation, then play the chosen one: from step 0 when
  // isFrameInit, else from the step count of the sprite last shown (a turn
  // keeps the walk cycle's phase).
  void PlayFront(bool isFrameInit);
  void PlayBack(bool isFrameInit);
  void PlayLeft(bool isFrameInit);
  void PlayRight(bool isFrameInit);
  // An index outside anime_other does nothing: what plays goes on.
  void PlayOther(int index, bool isFrameInit);
  void StopAll();

  // The renderer's sorting order (lower first).
  void SetPriority(int priority);
  // "EnemyFront" when isFly, else "Enemy"; set only when it differs.
  void SetSortingLayer(bool isFly);
  void SetMaterial(const engine::Material& material);
  // The renderer's material; null without a renderer.
  const engine::Material* GetMaterial() const;
  void SetMaterialFloat(std::string_view name, float value);
  void SetColor(const engine::Color& color);

  // Shows sprite `name` of the atlas for step count `frame`: ignored while a
  // request is in flight; the sprite already shown only takes the count; a
  // sprite of a loaded atlas is shown at once; otherwise it is asked of the
  // SpriteAtlasLoader, and when it is answered (on a later frame) the
  // renderer shows it and the count is taken. A sprite missing from the
  // atlas leaves the last one shown (warned once), and an answer ends the
  // request whatever it holds.
  void UpdateSprite(int frame, std::string_view name);

  // ---- State (read by kinds and tests) ----
  int CurrentFrame() const { return current_frame_; }
  bool IsLoading() const { return load_in_flight_; }
  // The animation playing, or null.
  EnemyAnimator* Playing() const { return playing_.Get(); }

 private:
  void Play(EnemyAnimator* animator, bool isFrameInit);
  void OnSprite(int frame, const AtlasSprite* sprite);
  engine::SpriteRenderer* Renderer() const;
  std::string Where() const;

  engine::Ref<EnemyAnimator> playing_;
  bool load_in_flight_ = false;
  int current_frame_ = 0;
  std::string requested_image_;  // the image of the request in flight
  std::string shown_image_;      // the image the renderer was last given
  std::string shown_sprite_;     // and the name it was given for it
  int layer_ground_ = kLayerGroundNumber;
  int layer_fly_ = kLayerFlyNumber;
  bool warned_no_renderer_ = false;
  bool warned_no_loader_ = false;
  bool warned_missing_sprite_ = false;
};

// Shared by the enemy families that name their animator in a designer field:
// the controller, or null with one warning per owner (`warned` is the
// owner's flag) naming its object, so a template without its animator still
// plays, undrawn, and says so once.
void WarnMissingAnimeController(const engine::Component& owner, std::string_view controller_type);
template <class Controller>
Controller* AnimeControllerOf(const engine::Ref<Controller>& field, bool& warned,
                              const engine::Component& owner) {
  Controller* c = field.Get();
  if (c == nullptr && !warned) {
    warned = true;
    WarnMissingAnimeController(owner, Controller::kTypeName);
  }
  return c;
}

}  // namespace game
