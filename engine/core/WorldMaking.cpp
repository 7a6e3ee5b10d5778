// The World's making and unmaking, and the completion and release of its
// resource loads: the settings, resource and type registry code, apart from
// the JSON tree building of WorldBuild.cpp.
#include <memory>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"

namespace engine {

World::World(WorldConfig config)
    : settings_(std::make_unique<Settings>()),
      random_(config.seed),
      files_(config.persistent_dir, config.cache_dir),
      resources_(std::make_unique<Resources>(config.resource_dir, log_)),
      types_(std::make_unique<TypeRegistry>()) {
  log_.SetEcho(config.echo_log);
  handles_.SetLog(&log_);
  types_->SetLog(&log_);
  if (config.manual_wall_clock) {
    auto manual = std::make_unique<ManualWallClock>();
    manual_clock_ = manual.get();
    clock_ = std::move(manual);
  } else {
    clock_ = std::make_unique<SystemWallClock>();
  }
}

World::~World() { Close(); }

void World::Close() {
  asset_releasers_.clear();
  for (SceneObject* root : std::vector<SceneObject*>(roots_))
    if (!root->destroyed_) DestroyTree(root);
  routines_.clear();
  // World-held state goes in the reverse order of its making.
  for (auto it = state_order_.rbegin(); it != state_order_.rend(); ++it) state_[*it].reset();
  objects_.clear();
}

// Resource loads answer first, then a requested scene replaces the present one.
void World::CompletePendingLoads() {
  resources_->CompletePending(time_.frame_count);
  CompleteSceneLoad();
}

void World::ReleaseUnusedAssets() {
  resources_->ReleaseUnused();
  for (auto& release : asset_releasers_) release();
}

}  // namespace engine
