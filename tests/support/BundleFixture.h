#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/net/ApiResponse.h"

namespace tools {
class GameServer;
}
namespace game {
class AssetBundleLoader;
class Scene_Battle;
}  // namespace game

namespace testing_support {

// The built bundles for a test World: the server tree that the content
// builder writes beside the resource tree (TEST_SERVER_TREE_DIR: the bundles
// under "AssetBundleResources/android/", "android", asset_list.json), given
// to the World in one of two ways:
//   Seed  - every listed bundle is written into the World's bundle cache under
//           its listed version, as the download leaves it on a device, so
//           loads come from the cache without a transfer or a server;
//   Serve - the loopback server runs on port 0 on the tree (and answers
//           "asset/info" with its list); the asset base points at it, with
//           loopback HTTP allowed and short download time-outs.
// Either way the bundle loader gets the tree's list: SetLoaderList after the
// initial scene has started (Begin and StartAreaBattle do it in order).
class BundleFixture {
 public:
  using AssetData = game::Api::Response::Asset::Info::AssetData;
  enum class Mode { Seed, Serve };

  explicit BundleFixture(engine::World& world, Mode mode = Mode::Seed);
  ~BundleFixture();
  BundleFixture(const BundleFixture&) = delete;
  BundleFixture& operator=(const BundleFixture&) = delete;

  static std::filesystem::path Tree();
  // The template the display-object factory finds for a kind's directory
  // ("BattleEnemy/") and a name: its built-in place, its offline copy, else
  // the entry of its bundle in the built tree; null when none holds it.
  static engine::TemplateRef FindTemplate(engine::World& world, std::string_view dir, std::string_view name);
  // The tree's asset list; empty (a test failure) when it does not read.
  static std::vector<AssetData> AssetList();

  // Gives the list to the World's bundle loader, which it adds (persistent,
  // as the initial scene's) when none is awake; the loader.
  game::AssetBundleLoader* SetLoaderList();
  // The initial scene, the list, then the area's battle requested (as the
  // game's --battle flag does); false when a step failed.
  bool Begin(int area_id);
  // Begin, then runs until the battle takes input: the battle, or null (a
  // test failure).
  game::Scene_Battle* StartAreaBattle(int area_id);

  // The loopback server (Serve), else null.
  tools::GameServer* Server() { return server_.get(); }
  // Short connect and stall limits (1 s), for a test of those limits themselves.
  void UseShortTimeouts();
  const std::vector<AssetData>& List() const { return list_; }

 private:
  engine::World& world_;
  std::vector<AssetData> list_;
  std::unique_ptr<tools::GameServer> server_;
};

}  // namespace testing_support
