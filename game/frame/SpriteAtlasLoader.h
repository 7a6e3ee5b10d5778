#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldService.h"

namespace game {

// One sprite of an atlas as handed out: the name a sprite renderer shows
// ("atlas/image"), its size and pivot (pixels; pivot 0..1 of the size) and
// its tint (white when the atlas gives none).
struct AtlasSprite {
  std::string name;
  engine::Vec2 size;
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Color color;
};

// Hands out single sprites by atlas name and image name, for the
// frame-by-frame sprite animations. The scene's service while it lives; its
// atlases and sprites live as long as it does.
//
// Least form until bundles exist: an atlas is always the built-in resource
// "SpriteAtlas/" + name (a JSON file {"sprites": [{"name": "orb_01", "size":
// [32, 32], "pivot": [0.5, 0.5], "color": {"r": 1, ...}}]}). A request is
// answered on a later rendered frame, never inside the call: with the
// sprite, or with null when the atlas or the image is missing (logged once
// per atlas, once per missing image). One load runs per atlas however many
// requests wait for it; an atlas that failed stays failed for the scene, so
// later requests for it are answered with null on their next frame instead
// of waiting for ever.
class SpriteAtlasLoader : public engine::WorldService<SpriteAtlasLoader> {
 public:
  static constexpr std::string_view kAtlasPath = "SpriteAtlas/";
  // Receives the sprite (owned by the loader, valid while it lives) or null.
  using LoadFinishEvent = std::function<void(const AtlasSprite*)>;

  // Asks for image_name of atlas_name; finish is called on a later frame.
  void CreateSprite(std::string_view atlas_name, std::string_view image_name, LoadFinishEvent finish);
  // The sprite of a loaded atlas, null when the atlas is not loaded (yet)
  // or has no such image. No load is started.
  const AtlasSprite* GetSprite(std::string_view atlas_name, std::string_view image_name) const;
  bool IsLoaded(std::string_view atlas_name) const;
  // Atlas loads started so far (each atlas once).
  int LoadsStarted() const { return loads_started_; }
  // Requests waiting for their answer.
  std::size_t PendingCount() const { return pending_.size(); }

  void Awake() override;
  // Loads the atlases asked for on an earlier frame, then answers every
  // request made on an earlier frame whose atlas is loaded or failed.
  void Update() override;

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using SpriteMap = std::unordered_map<std::string, AtlasSprite, StringHash, std::equal_to<>>;
  enum class AtlasState { Loading, Loaded, Failed };
  struct Atlas {
    AtlasState state = AtlasState::Loading;
    std::int64_t asked_frame = 0;               // frame the load was asked on; it runs on a later one
    SpriteMap sprites;                          // by image name
    std::vector<std::string> reported_missing;  // images asked for and logged as missing
  };
  struct Request {
    Atlas* atlas = nullptr;  // node of atlases_, stable while the loader lives
    std::string atlas_name;
    std::string image_name;
    std::int64_t asked_frame = 0;
    LoadFinishEvent finish;
  };
  using AtlasMap = std::unordered_map<std::string, Atlas, StringHash, std::equal_to<>>;

  void Load(const std::string& name, Atlas& atlas);
  const AtlasSprite* Find(const Request& r);

  AtlasMap atlases_;
  std::vector<Request> pending_;
  std::vector<Request> serving_;  // the requests answered in one Update, reused
  int loads_started_ = 0;
};

}  // namespace game
