#include "game/frame/SpriteAtlasLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"

namespace game {

void SpriteAtlasLoader::Awake() {
  WorldService::Awake();
  pending_.reserve(16);
  serving_.reserve(16);
}

void SpriteAtlasLoader::CreateSprite(std::string_view atlas_name, std::string_view image_name,
                                     LoadFinishEvent finish) {
  const std::int64_t frame = world().time().frame_count;
  auto it = atlases_.find(atlas_name);
  if (it == atlases_.end()) {
    it = atlases_.emplace(std::string(atlas_name), Atlas{}).first;
    it->second.asked_frame = frame;
    ++loads_started_;
  }
  Request r;
  r.atlas = &it->second;
  r.atlas_name.assign(atlas_name);
  r.image_name.assign(image_name);
  r.asked_frame = frame;
  r.finish = std::move(finish);
  pending_.push_back(std::move(r));
}

bool SpriteAtlasLoader::IsLoaded(std::string_view atlas_name) const {
  const auto it = atlases_.find(atlas_name);
  return it != atlases_.end() && it->second.state == AtlasState::Loaded;
}

const AtlasSprite* SpriteAtlasLoader::GetSprite(std::string_view atlas_name,
                                                std::string_view image_name) const {
  const auto it = atlases_.find(atlas_name);
  if (it == atlases_.end() || it->second.state != AtlasState::Loaded) return nullptr;
  const auto s = it->second.sprites.find(image_name);
  return s != it->second.sprites.end() ? &s->second : nullptr;
}

void SpriteAtlasLoader::Load(const std::string& name, Atlas& atlas) {
  engine::Log& log = world().log();
  const std::string path = std::string(kAtlasPath) + name;
  atlas.state = AtlasState::Failed;
  std::string reason;
  const auto text = world().resources().LoadText(path, &reason);
  if (!text) {
    log.Error("SpriteAtlasLoader: atlas '" + path + "' " + reason + "; its sprites are answered with none");
    return;
  }
  const auto tree = engine::ParseOutsideJson(*text, path, log);
  if (!tree || !tree->is_object()) {
    if (tree)
      log.Error("SpriteAtlasLoader: atlas '" + path +
                "' is not an object; its sprites are answered with none");
    return;
  }
  const nlohmann::json* sprites = engine::FindJson(*tree, "sprites", engine::JsonKind::List, log, path);
  if (sprites == nullptr) {
    log.Error("SpriteAtlasLoader: atlas '" + path +
              "' has no 'sprites' list; its sprites are answered with none");
    return;
  }
  auto read_pair = [&](const nlohmann::json& entry, const char* key, const std::string& where,
                       engine::Vec2 v) {
    const nlohmann::json* p = engine::FindJson(entry, key, engine::JsonKind::List, log, where);
    if (p == nullptr) return v;
    if (p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
      log.Error(where + ": '" + key + "' is not a pair of numbers");
      return v;
    }
    return engine::Vec2{(*p)[0].get<float>(), (*p)[1].get<float>()};
  };
  for (std::size_t i = 0; i < sprites->size(); ++i) {
    const nlohmann::json& entry = (*sprites)[i];
    const std::string where = path + ": sprites[" + std::to_string(i) + "]";
    if (!engine::CheckJsonKind(entry, engine::JsonKind::Object, log, path,
                               "sprites[" + std::to_string(i) + "]"))
      continue;
    const std::string image = engine::ReadJson<std::string>(entry, "name", std::string(), log, where);
    if (image.empty()) {
      log.Error(where + ": no 'name'; the entry is skipped");
      continue;
    }
    AtlasSprite sprite;
    sprite.name = name + "/" + image;
    sprite.size = read_pair(entry, "size", where, sprite.size);
    sprite.pivot = read_pair(entry, "pivot", where, sprite.pivot);
    if (const nlohmann::json* c = engine::FindJson(entry, "color", engine::JsonKind::Object, log, where)) {
      sprite.color.r = engine::ReadJson<float>(*c, "r", 1.0f, log, where, "color.r");
      sprite.color.g = engine::ReadJson<float>(*c, "g", 1.0f, log, where, "color.g");
      sprite.color.b = engine::ReadJson<float>(*c, "b", 1.0f, log, where, "color.b");
      sprite.color.a = engine::ReadJson<float>(*c, "a", 1.0f, log, where, "color.a");
    }
    // The first entry of a name wins, as a sprite is fetched by name.
    atlas.sprites.emplace(image, std::move(sprite));
  }
  atlas.state = AtlasState::Loaded;
}

const AtlasSprite* SpriteAtlasLoader::Find(const Request& r) {
  const auto s = r.atlas->sprites.find(r.image_name);
  if (s != r.atlas->sprites.end()) return &s->second;
  // Logged once per missing image.
  std::vector<std::string>& reported = r.atlas->reported_missing;
  if (std::find(reported.begin(), reported.end(), r.image_name) == reported.end()) {
    world().log().Error("SpriteAtlasLoader: atlas '" + r.atlas_name + "' has no sprite '" + r.image_name +
                        "'");
    reported.push_back(r.image_name);
  }
  return nullptr;
}

void SpriteAtlasLoader::Update() {
  if (pending_.empty()) return;
  const std::int64_t frame = world().time().frame_count;
  for (auto& [name, atlas] : atlases_)
    if (atlas.state == AtlasState::Loading && atlas.asked_frame < frame) Load(name, atlas);
  // Due requests move out first: an answer may ask for another sprite,
  // which then waits for a later frame.
  serving_.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    Request& r = pending_[i];
    if (r.asked_frame < frame && r.atlas->state != AtlasState::Loading)
      serving_.push_back(std::move(r));
    else if (kept != i)
      pending_[kept++] = std::move(r);
    else
      ++kept;
  }
  pending_.resize(kept);
  for (Request& r : serving_) {
    const AtlasSprite* sprite = r.atlas->state == AtlasState::Loaded ? Find(r) : nullptr;
    if (r.finish) r.finish(sprite);
  }
  serving_.clear();
}

}  // namespace game
