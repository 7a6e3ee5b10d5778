#include "game/frame/SpriteAtlasLoader.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/bundle/Bundle.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/data/MenuGameData.h"
#include "game/frame/bundles/AssetBundleLoader.h"

namespace game {

void SpriteAtlasLoader::Awake() {
  WorldService::Awake();
  key_.reserve(64);
}

void SpriteAtlasLoader::OnDestroy() {
  // The sprites handed out go with the loader, and so do its atlases.
  sprite_list_.clear();
  engine::SpriteAtlasShelf& shelf = world().State<engine::SpriteAtlasShelf>();
  for (const auto& [name, atlas] : atlas_list_) shelf.Remove(name);
  atlas_list_.clear();
  atlas_load_test_.clear();
}

bool SpriteAtlasLoader::IsLoading(std::string_view atlas_name) const {
  return std::find(atlas_load_test_.begin(), atlas_load_test_.end(), atlas_name) != atlas_load_test_.end();
}

const AtlasSprite* SpriteAtlasLoader::GetSprite(std::string_view atlas_name, std::string_view image_name) {
  const engine::SpriteAtlas* atlas = FindAtlas(atlas_name);
  return atlas != nullptr ? GetSprite(atlas_name, image_name, *atlas) : nullptr;
}

const AtlasSprite* SpriteAtlasLoader::GetSprite(std::string_view atlas_name, std::string_view image_name,
                                                const engine::SpriteAtlas& atlas) {
  key_.assign(atlas_name).append("/").append(image_name);
  if (const auto it = sprite_list_.find(key_); it != sprite_list_.end()) return &it->second;
  const AtlasSprite* sprite = atlas.Find(image_name);
  if (sprite == nullptr) return Missing(atlas_name, image_name);
  return &sprite_list_.emplace(key_, *sprite).first->second;
}

const AtlasSprite* SpriteAtlasLoader::Missing(std::string_view atlas_name, std::string_view image_name) {
  key_.assign(atlas_name).append("/").append(image_name);
  if (reported_missing_.count(key_) == 0) {
    world().log().Error("SpriteAtlasLoader: atlas '" + std::string(atlas_name) + "' has no sprite '" +
                        std::string(image_name) + "'");
    reported_missing_.insert(key_);
  }
  return nullptr;
}

engine::RoutineId SpriteAtlasLoader::Request(std::string_view atlas_name, std::string_view image_name,
                                             LoadFinishEvent finish) {
  std::string atlas(atlas_name);
  std::string image(image_name);
  ++pending_;
  if (IsLoading(atlas_name))
    return StartRoutine(AwaitAtlas(std::move(atlas), std::move(image), std::move(finish)));
  atlas_load_test_.push_back(atlas);
  ++loads_started_;
  return StartRoutine(LoadAtlas(std::move(atlas), std::move(image), std::move(finish)));
}

engine::Routine SpriteAtlasLoader::AwaitAtlas(std::string atlas_name, std::string image_name,
                                              LoadFinishEvent finish) {
  // Ends once the atlas is loaded or its load has failed (its mark gone).
  auto settled = [this, &atlas_name] { return IsLoaded(atlas_name) || !IsLoading(atlas_name); };
  co_await engine::Until(settled);
  const engine::SpriteAtlas* atlas = FindAtlas(atlas_name);
  const AtlasSprite* sprite = atlas != nullptr ? GetSprite(atlas_name, image_name, *atlas) : nullptr;
  --pending_;
  if (finish) finish(sprite);
}

engine::Routine SpriteAtlasLoader::LoadAtlas(std::string atlas_name, std::string image_name,
                                             LoadFinishEvent finish) {
  engine::World& w = world();
  engine::Log& log = w.log();
  const std::string built_in = std::string(kAtlasPath) + atlas_name;
  std::optional<engine::SpriteAtlas> loaded;
  AssetBundleLoader* bundles = AssetBundleLoader::Instance(w);
  if (!MenuGameData::Instance(w).IsTutorial && bundles != nullptr &&
      bundles->FindEntry(kBundlePath, atlas_name) != nullptr) {
    struct Arrival {
      bool done = false;
      std::optional<engine::SpriteAtlas> atlas;
    };
    auto arrival = std::make_shared<Arrival>();
    bundles->Load(kBundlePath, atlas_name, [arrival, &log, name = atlas_name](const engine::Bundle* b) {
      if (b != nullptr) arrival->atlas = engine::SpriteAtlas::FromBundle(*b, name, log);
      arrival->done = true;
    });
    Arrival& a = *arrival;
    // The loader always answers; a loader destroyed first (the run ending) ends the wait.
    auto done = [&a, &w] { return a.done || AssetBundleLoader::Instance(w) == nullptr; };
    co_await engine::Until(done);
    loaded = std::move(a.atlas);
  } else {
    // A resource load, answered on a later frame as every load by name is.
    co_await engine::NextFrame();
  }
  // The tutorial's atlases are built in; otherwise the built-in copy keeps
  // offline play (no bundle, or none that answered) in pictures.
  if (!loaded && w.resources().Exists(built_in))
    loaded = engine::SpriteAtlas::FromResource(w.resources(), built_in, atlas_name, log);
  std::erase(atlas_load_test_, atlas_name);
  if (!loaded) {
    log.Error("SpriteAtlasLoader: atlas '" + atlas_name + "' came from no bundle and " + built_in +
              " is not usable; its requests get no sprite");
    --pending_;
    if (finish) finish(nullptr);
    co_return;
  }
  const engine::SpriteAtlas& atlas = atlas_list_.emplace(atlas_name, std::move(*loaded)).first->second;
  w.State<engine::SpriteAtlasShelf>().Put(atlas);
  // The first sprite comes straight from the atlas, not through the cache.
  const AtlasSprite* sprite = atlas.Find(image_name);
  if (sprite == nullptr) sprite = Missing(atlas_name, image_name);
  --pending_;
  if (finish) finish(sprite);
}

}  // namespace game
