#include "tests/support/BundleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/codec/JsonRecordList.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/resource/Template.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "tools/game_server/lib/GameServer.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBundleDir = "AssetBundleResources/android";
// Time-outs of a served fixture (seconds): long enough that a loaded machine
// never meets them by chance. A test of the stall limit itself sets shorter
// ones (UseShortTimeouts).
constexpr double kConnectTimeout = 5.0;
constexpr int kLowSpeedSeconds = 5;
constexpr double kShortConnectTimeout = 1.0;
constexpr int kShortLowSpeedSeconds = 1;

}  // namespace

fs::path BundleFixture::Tree() { return TEST_SERVER_TREE_DIR; }

std::vector<BundleFixture::AssetData> BundleFixture::AssetList() {
  const fs::path file = Tree() / tools::GameServer::kAssetListFile;
  std::string error;
  const auto text = engine::ReadTextFile(file, &error);
  if (!text) {
    ADD_FAILURE() << "the built asset list " << file << " does not read: " << error;
    return {};
  }
  auto rows = engine::json::ReadRecordList<AssetData>(
      *text, error,
      [&](std::size_t i, const std::string& why) { ADD_FAILURE() << file << " row " << i << ": " << why; });
  if (!rows) {
    ADD_FAILURE() << file << ": " << error;
    return {};
  }
  return std::move(*rows);
}

engine::TemplateRef BundleFixture::FindTemplate(engine::World& world, std::string_view dir,
                                                std::string_view name) {
  const std::string rel = std::string(dir) + std::string(name);
  for (const std::string& place : {"Prefabs/" + rel, "AssetBundleResources/Prefabs/" + rel})
    if (world.resources().Exists(place)) return world.resources().LoadTemplate(place);
  std::string file = "prefabs/" + rel;
  std::transform(file.begin(), file.end(), file.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  file += world.settings().GetString("bundle.suffix", ".unity3d");
  auto bytes = engine::ReadTextFile(Tree() / kBundleDir / file, nullptr);
  auto bundle = bytes ? engine::Bundle::Open(std::move(*bytes), file) : nullptr;
  const std::string entry = std::string(name) + ".json";
  auto text = bundle ? bundle->Read(entry) : std::nullopt;
  if (!text) return nullptr;
  auto tree = nlohmann::json::parse(*text, nullptr, false);
  if (tree.is_discarded()) return nullptr;
  return std::make_shared<engine::Template>(engine::Template{file + "/" + entry, std::move(tree)});
}

BundleFixture::BundleFixture(engine::World& world, Mode mode) : world_(world), list_(AssetList()) {
  if (mode == Mode::Seed) {
    // The cache's own layout: "bundles/<file name>/<version>.zip".
    for (const AssetData& e : list_) {
      const fs::path dir = world_.files().CacheDir() / "bundles" / engine::BundleCache::NameOf(e.path);
      std::error_code ec;
      fs::create_directories(dir, ec);
      fs::copy_file(Tree() / kBundleDir / e.path.substr(1), dir / (std::to_string(e.version) + ".zip"),
                    fs::copy_options::overwrite_existing, ec);
      if (ec) ADD_FAILURE() << "bundle " << e.path << " not seeded: " << ec.message();
    }
    return;
  }
  tools::GameServer::Config config;
  config.resource_dir = TEST_RESOURCE_DIR;
  config.server_tree = Tree();
  config.key_phrase = world_.settings().GetString("master.key_phrase");
  config.iv_phrase = world_.settings().GetString("master.iv_phrase");
  server_ = std::make_unique<tools::GameServer>(config);
  if (!server_->Start(0)) {
    ADD_FAILURE() << "the loopback server did not start";
    server_.reset();
    return;
  }
  world_.settings().Set("url.api", server_->BaseUrl());
  world_.settings().Set("url.resource", server_->BaseUrl());
  world_.settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true);
  world_.settings().Set("net.api_timeout", kConnectTimeout);
  world_.settings().Set("bundle.connect_timeout", kConnectTimeout);
  world_.settings().Set("bundle.low_speed_seconds", kLowSpeedSeconds);
}

void BundleFixture::UseShortTimeouts() {
  world_.settings().Set("net.api_timeout", kShortConnectTimeout);
  world_.settings().Set("bundle.connect_timeout", kShortConnectTimeout);
  world_.settings().Set("bundle.low_speed_seconds", kShortLowSpeedSeconds);
}

BundleFixture::~BundleFixture() {
  if (server_) server_->Stop();
}

game::AssetBundleLoader* BundleFixture::SetLoaderList() {
  game::AssetBundleLoader* loader = game::AssetBundleLoader::Instance(world_);
  if (loader == nullptr)
    loader = world_.CreateObject("AssetBundleLoader")->AddComponent<game::AssetBundleLoader>();
  loader->SetList(list_);
  return loader;
}

bool BundleFixture::Begin(int area_id) {
  return game::Scene_BattleDirectStart::StartUp(world_) && SetLoaderList() != nullptr &&
         game::Scene_BattleDirectStart::RequestBattle(world_, area_id);
}

game::Scene_Battle* BundleFixture::StartAreaBattle(int area_id) {
  EXPECT_TRUE(Begin(area_id)) << "the battle of area " << area_id << " did not begin";
  const bool running = world_.RunUntil(
      [&] {
        const auto* s = game::Scene_Battle::Instance(world_);
        return s != nullptr && s->State() == game::Scene_Battle::STATE::CONTROLABLE;
      },
      600);
  EXPECT_TRUE(running) << "the battle of area " << area_id << " does not take input";
  return running ? game::Scene_Battle::Instance(world_) : nullptr;
}

}  // namespace testing_support
