#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/bundle/Bundle.h"
#include "engine/core/WorldService.h"
#include "engine/routine/Routine.h"
#include "game/net/ApiResponse.h"

namespace game {

// Opens bundles of the current asset list by a file path and a file name for
// the parts that load from bundles (templates under "Prefabs/" + the kind's
// directory, clips under "sound/", atlases under "spriteatlas/"). Lives on a
// persistent object of the initial scene, for the whole run.
//
// A request's key is the lower-case file path + file name + the bundle
// suffix (setting "bundle.suffix", ".unity3d" unless set); its entry is the
// first list entry whose path contains the key; its address is the
// asset-bundle base and the entry's path joined by exactly one "/". The open
// bundle is held for one second of game time after its load, so that the
// requests of a burst share it; the caller loads what it needs inside its
// callback and keeps nothing of the bundle itself. A failed load calls back
// with null, and so does every request that waited for it; the address is
// no longer marked, so a later request loads afresh.
class AssetBundleLoader : public engine::WorldService<AssetBundleLoader> {
 public:
  using AssetData = Api::Response::Asset::Info::AssetData;
  using LoadFinish = std::function<void(const engine::Bundle*)>;
  static constexpr std::string_view kSuffixSetting = "bundle.suffix";
  static constexpr std::string_view kDefaultSuffix = ".unity3d";
  static constexpr double kHoldSeconds = 1.0;

  void Awake() override;

  void SetList(const std::vector<AssetData>& list);
  const std::vector<AssetData>& List() const { return info_list_; }

  // Starts the load; on_finish gets the open bundle or null (never inside this call).
  void Load(std::string_view filepath, std::string_view filename, LoadFinish on_finish);

  // The entry a file path and name map to, null when the list has none.
  const AssetData* FindEntry(std::string_view filepath, std::string_view filename) const;
  // Base and path with exactly one "/" between them.
  static std::string JoinUrl(std::string_view base, std::string_view path);

  bool IsMarked(const std::string& address) const;
  // Loads that went to the bundle cache (shared loads count once).
  int CacheLoads() const { return cache_loads_; }

 private:
  engine::Routine LoadRoutine(std::string key, LoadFinish on_finish);

  std::vector<AssetData> info_list_;                                // list order; each path once
  std::vector<std::string> pre_loading_;                            // addresses loading or held
  std::unordered_map<std::string, const engine::Bundle*> loading_;  // held bundles
  int cache_loads_ = 0;
};

}  // namespace game
