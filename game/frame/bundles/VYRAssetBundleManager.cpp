#include "game/frame/bundles/VYRAssetBundleManager.h"

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/SettingLimits.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/net/URLAccess.h"

namespace game {

void VYRAssetBundleManager::Describe(engine::TypeBuilder<VYRAssetBundleManager>&) {}

void VYRAssetBundleManager::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
  if (manifest_) return;
  engine::HttpRequest req;
  req.url = AssetBundleLoader::JoinUrl(URLAccess::AssetBundleURL(world()), kManifestBundle);
  req.total_timeout = engine::TimeoutSetting(world(), "bundle.total_timeout", 600);
  req.low_speed_bytes = 1024;
  req.low_speed_seconds = 10;
  const std::uint64_t max_bytes = engine::BundleCache::Of(world()).MaxBytes();
  req.max_body_bytes = static_cast<std::int64_t>(max_bytes);
  transfer_ = engine::HttpClient::Of(world()).Send(req, [this, max_bytes](const engine::HttpResponse& resp) {
    if (resp.outcome != engine::HttpOutcome::Answered || resp.status != 200) {
      world().log().Info(
          "VYRAssetBundleManager: no bundle manifest (" +
          (resp.error.empty() ? "HTTP " + std::to_string(resp.status) : engine::LogOutside(resp.error)) +
          ")");
      return;
    }
    std::string why;
    auto bundle = engine::Bundle::Open(resp.body, kManifestBundle, &why, max_bytes);
    if (bundle) {
      if (auto text = bundle->Read(kManifestEntry, &why)) {
        manifest_ = std::move(*text);
        return;
      }
    }
    world().log().Error("VYRAssetBundleManager: " + why);
  });
}

}  // namespace game
