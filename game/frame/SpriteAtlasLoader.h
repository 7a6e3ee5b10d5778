#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/WorldService.h"
#include "engine/draw/SpriteAtlas.h"
#include "engine/routine/Routine.h"

namespace game {

using AtlasSprite = engine::AtlasSprite;

// Hands out single sprites by atlas name and image name, for the
// frame-by-frame sprite animations. A scene component and the scene's
// service while it lives; its atlases and the sprites it handed out live as
// long as it does and go with it.
//
// Where an atlas comes from: during the tutorial battle
// (MenuGameData::IsTutorial) the built-in "SpriteAtlas/" + name; otherwise
// the "spriteatlas/" bundle of that name through the AssetBundleLoader and,
// when no bundle answers (offline play, or an atlas that ships only built
// in), the built-in "SpriteAtlas/" copy if there is one.
//
// A request for a loaded atlas is answered inside the call, allocation-free
// (finish is called directly, never stored). Otherwise one load runs per
// atlas; the requests that come while it runs wait in routines that look
// once a frame. A failed atlas is logged, its mark goes and every waiter is
// answered with null; a later request tries the load again. A missing image
// is answered with null and logged once.
class SpriteAtlasLoader : public engine::WorldService<SpriteAtlasLoader> {
 public:
  static constexpr std::string_view kAtlasPath = "SpriteAtlas/";
  static constexpr std::string_view kBundlePath = "spriteatlas/";
  // Receives the sprite (owned by the loader, valid while it lives) or null.
  using LoadFinishEvent = std::function<void(const AtlasSprite*)>;

  // Delivers image_name of atlas_name to finish: inside the call when the
  // atlas is loaded (returns 0), else from the routine whose handle it
  // returns, on a later frame.
  template <class F>
  engine::RoutineId CreateSprite(std::string_view atlas_name, std::string_view image_name, F&& finish) {
    if (const engine::SpriteAtlas* atlas = FindAtlas(atlas_name)) {
      const AtlasSprite* sprite = GetSprite(atlas_name, image_name, *atlas);
      if constexpr (std::is_same_v<std::remove_cvref_t<F>, LoadFinishEvent>) {
        if (finish) finish(sprite);
      } else {
        finish(sprite);
      }
      return 0;
    }
    return Request(atlas_name, image_name, LoadFinishEvent(std::forward<F>(finish)));
  }
  engine::RoutineId CreateSprite(std::string_view atlas_name, std::string_view image_name,
                                 LoadFinishEvent finish = {}) {
    return CreateSprite<LoadFinishEvent>(atlas_name, image_name, std::move(finish));
  }

  // The sprite cache: the sprite handed out under atlas_name + "/" +
  // image_name, else the atlas's sprite of that name, entered under the key.
  // Null (logged once) when the atlas has no such image.
  const AtlasSprite* GetSprite(std::string_view atlas_name, std::string_view image_name,
                               const engine::SpriteAtlas& atlas);
  // The same for a loaded atlas; null when it is not loaded. Starts no load.
  const AtlasSprite* GetSprite(std::string_view atlas_name, std::string_view image_name);
  bool IsLoaded(std::string_view atlas_name) const { return FindAtlas(atlas_name) != nullptr; }
  // True while the atlas's load runs.
  bool IsLoading(std::string_view atlas_name) const;
  // Atlas loads started so far.
  int LoadsStarted() const { return loads_started_; }
  // Requests waiting for their answer.
  std::size_t PendingCount() const { return pending_; }
  // Sprites handed out through the cache.
  std::size_t CachedSprites() const { return sprite_list_.size(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

  const engine::SpriteAtlas* FindAtlas(std::string_view atlas_name) const {
    const auto it = atlas_list_.find(atlas_name);
    return it != atlas_list_.end() ? &it->second : nullptr;
  }
  engine::RoutineId Request(std::string_view atlas_name, std::string_view image_name, LoadFinishEvent finish);
  const AtlasSprite* Missing(std::string_view atlas_name, std::string_view image_name);
  engine::Routine LoadAtlas(std::string atlas_name, std::string image_name, LoadFinishEvent finish);
  engine::Routine AwaitAtlas(std::string atlas_name, std::string image_name, LoadFinishEvent finish);

  std::vector<std::string> atlas_load_test_;          // atlases whose load runs
  NameMap<engine::SpriteAtlas> atlas_list_;           // loaded atlases by name
  NameMap<AtlasSprite> sprite_list_;                  // handed out, by "atlas/image"
  std::unordered_set<std::string> reported_missing_;  // "atlas/image" logged as missing
  std::string key_;                                   // the "atlas/image" look-up key, reused
  int loads_started_ = 0;
  std::size_t pending_ = 0;
};

}  // namespace game
