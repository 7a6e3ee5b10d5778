#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/draw/Material.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class SpriteRenderer;
struct AtlasSprite;
}  // namespace engine

namespace game {

class BulletAnimator;
using AtlasSprite = engine::AtlasSprite;

// The picture of a moving bullet (or of an experience orb): its tracks
// (BulletAnimator) play cell by cell and ask for their pictures by name from
// the atlas atlas_name through the scene's SpriteAtlasLoader. A picture of
// an atlas already loaded is shown at once; otherwise one picture request is
// in flight at a time: a request made while one waits is dropped, so a slow
// atlas skips cells rather than queueing them. A picture that arrives is
// shown on sprite and its frame becomes CurrentFrame; a request answered
// with none clears the wait (the loader logs the name once).
class BulletAnimeController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BulletAnimeController>& t);

  // ---- Designer fields ----
  engine::Ref<engine::SpriteRenderer> sprite;       // the renderer showing the picture
  std::vector<engine::Ref<BulletAnimator>> animes;  // the tracks, by index
  std::string atlas_name;

  // Makes itself the controller of each of its tracks.
  void Awake() override;

  // Stops every track, then plays track index from step 0 (from_start) or
  // from CurrentFrame. An index outside the tracks does nothing.
  void PlayAnime(int index, bool from_start);
  // The one-track form the orbs use: track 0.
  void Play(bool from_start) { PlayAnime(0, from_start); }
  void StopAll();
  // The renderer's sorting order.
  void SetPriority(int order);
  void SetMaterial(const engine::Material& material);
  // Asks for the picture name of atlas_name, shown for frame when it
  // arrives; nothing while a request waits, without a loader or without an
  // atlas name (each of the last two logged once).
  void UpdateSprite(int frame, std::string_view name);

  int CurrentFrame() const { return current_frame_; }
  bool IsLoading() const { return loading_; }

 private:
  void Arrived(int frame, const AtlasSprite* picture);

  bool loading_ = false;  // a picture request is in flight
  int current_frame_ = 0;
  bool reported_ = false;
};

}  // namespace game
