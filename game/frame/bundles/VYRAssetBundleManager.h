#pragma once
#include <optional>
#include <string>

#include "engine/core/WorldService.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// Fetches the platform's bundle manifest once at start: the bundle
// AssetBundleURL + "android" (no cache, no header), whose entry
// "AssetBundleManifest" becomes Manifest(). Persistent; a failed download
// leaves the manifest unset. Nothing else in the game reads it.
class VYRAssetBundleManager : public engine::WorldService<VYRAssetBundleManager> {
 public:
  static void Describe(engine::TypeBuilder<VYRAssetBundleManager>& t);
  static constexpr const char* kManifestBundle = "android";
  static constexpr const char* kManifestEntry = "AssetBundleManifest";

  void Awake() override;
  const std::optional<std::string>& Manifest() const { return manifest_; }
  bool IsFetching() const { return transfer_.Pending(); }

 private:
  std::optional<std::string> manifest_;
  engine::HttpHandle transfer_;
};

}  // namespace game
