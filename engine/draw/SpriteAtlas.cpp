#include "engine/draw/SpriteAtlas.h"

#include "engine/bundle/BundleAsset.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/resource/Resources.h"

namespace engine {

namespace {

Vec2 ReadPair(const nlohmann::json& entry, const char* key, const std::string& where, Vec2 fallback,
              Log& log) {
  const nlohmann::json* p = FindJson(entry, key, JsonKind::List, log, where);
  if (p == nullptr) return fallback;
  if (p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
    log.Error(where + ": '" + key + "' is not a pair of numbers");
    return fallback;
  }
  return Vec2{(*p)[0].get<float>(), (*p)[1].get<float>()};
}

}  // namespace

std::optional<SpriteAtlas> SpriteAtlas::Parse(std::string_view text, std::string_view name,
                                              std::string_view source, Log& log) {
  const std::string src(source);
  const auto tree = ParseOutsideJson(text, src, log);
  if (!tree) return std::nullopt;
  if (!tree->is_object()) {
    log.Error("sprite atlas '" + src + "' is not an object");
    return std::nullopt;
  }
  const nlohmann::json* sprites = FindJson(*tree, "sprites", JsonKind::List, log, src);
  if (sprites == nullptr) {
    log.Error("sprite atlas '" + src + "' has no 'sprites' list");
    return std::nullopt;
  }
  SpriteAtlas atlas;
  atlas.name_.assign(name);
  atlas.sprites_.reserve(sprites->size());
  for (std::size_t i = 0; i < sprites->size(); ++i) {
    const nlohmann::json& entry = (*sprites)[i];
    const std::string index = "sprites[" + std::to_string(i) + "]";
    const std::string where = src + ": " + index;
    if (!CheckJsonKind(entry, JsonKind::Object, log, src, index)) continue;
    const std::string image = ReadJson<std::string>(entry, "name", std::string(), log, where);
    if (image.empty()) {
      log.Error(where + ": no 'name'; the entry is skipped");
      continue;
    }
    AtlasSprite sprite;
    sprite.name = atlas.name_ + "/" + image;
    sprite.size = ReadPair(entry, "size", where, sprite.size, log);
    sprite.pivot = ReadPair(entry, "pivot", where, sprite.pivot, log);
    if (const nlohmann::json* c = FindJson(entry, "color", JsonKind::Object, log, where)) {
      sprite.color.r = ReadJson<float>(*c, "r", 1.0f, log, where, "color.r");
      sprite.color.g = ReadJson<float>(*c, "g", 1.0f, log, where, "color.g");
      sprite.color.b = ReadJson<float>(*c, "b", 1.0f, log, where, "color.b");
      sprite.color.a = ReadJson<float>(*c, "a", 1.0f, log, where, "color.a");
    }
    // The first entry of a name wins, as a sprite is fetched by name.
    atlas.sprites_.emplace(image, std::move(sprite));
  }
  return atlas;
}

std::optional<SpriteAtlas> SpriteAtlas::FromResource(const Resources& resources, std::string_view path,
                                                     std::string_view name, Log& log) {
  std::string reason;
  const auto text = resources.LoadText(path, &reason);
  if (!text) {
    log.Error("sprite atlas '" + std::string(path) + "' " + reason);
    return std::nullopt;
  }
  return Parse(*text, name, path, log);
}

std::optional<SpriteAtlas> SpriteAtlas::FromBundle(const Bundle& bundle, std::string_view name, Log& log) {
  std::string source;
  const auto text = ReadBundleAsset(bundle, name, log, &source);
  if (!text) return std::nullopt;
  return Parse(*text, name, source, log);
}

const AtlasSprite* SpriteAtlas::Find(std::string_view image) const {
  const auto it = sprites_.find(image);
  return it != sprites_.end() ? &it->second : nullptr;
}

}  // namespace engine
