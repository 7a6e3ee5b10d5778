#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class Bundle;
class Log;
class Resources;

// One sprite of an atlas: the name a sprite renderer shows ("atlas/image"),
// its size and pivot (pixels; pivot 0..1 of the size) and its tint (white
// when the atlas gives none).
struct AtlasSprite {
  std::string name;
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  Color color;
};

// A sprite atlas: the sprites of one picture sheet by image name, read from
// the atlas JSON {"sprites": [{"name": "orb_01", "size": [32, 32], "pivot":
// [0.5, 0.5], "color": {"r": 1, "g": 1, "b": 1, "a": 1}}]} of a built-in
// resource or of a bundle entry. An entry without a name is skipped; the
// first entry of a name wins; a bad size, pivot or colour keeps its default.
class SpriteAtlas {
 public:
  // The atlas named name from text; nullopt when the text is not an object
  // with a "sprites" list (logged as an error naming source).
  static std::optional<SpriteAtlas> Parse(std::string_view text, std::string_view name,
                                          std::string_view source, Log& log);
  // The built-in resource at path; nullopt (logged) when missing or bad.
  static std::optional<SpriteAtlas> FromResource(const Resources& resources, std::string_view path,
                                                 std::string_view name, Log& log);
  // The atlas entry of a bundle (name + ".json", or name exactly); nullopt
  // (logged, as "<bundle>:<entry>") when the bundle has none or it is bad.
  static std::optional<SpriteAtlas> FromBundle(const Bundle& bundle, std::string_view name, Log& log);

  const std::string& Name() const { return name_; }
  // The sprite of that image, null when the atlas has none. Allocation-free.
  const AtlasSprite* Find(std::string_view image) const;
  std::size_t Size() const { return sprites_.size(); }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string name_;
  std::unordered_map<std::string, AtlasSprite, NameHash, std::equal_to<>> sprites_;
};

// The atlases the game holds loaded, by name, for the parts that only draw
// and need a sprite's size and pivot (the view): the owner of an atlas puts
// it here while it holds it and takes it out before letting it go. World
// state; it owns nothing.
class SpriteAtlasShelf {
 public:
  void Put(const SpriteAtlas& atlas) { atlases_[atlas.Name()] = &atlas; }
  void Remove(std::string_view name) {
    if (const auto it = atlases_.find(name); it != atlases_.end()) atlases_.erase(it);
  }
  // The atlas of that name, null when none is held.
  const SpriteAtlas* Find(std::string_view name) const {
    const auto it = atlases_.find(name);
    return it != atlases_.end() ? it->second : nullptr;
  }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, const SpriteAtlas*, NameHash, std::equal_to<>> atlases_;
};

}  // namespace engine
