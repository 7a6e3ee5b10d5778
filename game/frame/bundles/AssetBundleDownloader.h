#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/net/ApiRequests.h"
#include "game/net/ApiResponse.h"

namespace game {

// Takes the asset list (from "asset/info", or the built-in enciphered copy
// "AssetBundleData/asset_android"), hands it to the AssetBundleLoader, tells
// what is missing from the bundle cache and how large it is, and downloads
// and verifies the missing bundles one after the other.
//
// A list entry whose path has a segment failing the safe-name rule (a
// "..", a leading dot, a backslash...) is skipped and logged: its file name
// would choose what the cache writes and clears. A bundle that fails is
// asked again a second of game time later, three attempts in all; then the
// run ends with IsDownloadFailed (and IsDownloadComplete) set, the bundles
// already stored staying in the cache. A bundle must have its listed size.
// The older versions of a bundle are removed only once its new version is
// stored and opens from the cache, so a failed update keeps the old one.
//
// Each run reports on itself alone: DLList clears IsDownloadList (and ends a
// list fetch still under way); DLAssetBundle clears IsDownloadComplete,
// IsDownloadFailed, CompleteList and the completed size (and ends a run
// still under way), so a second start of a flow waits for its list again and
// its progress counts only what this run stores.
class AssetBundleDownloader : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AssetBundleDownloader>& t);
  using AssetData = Api::Response::Asset::Info::AssetData;
  static constexpr std::string_view kDataDir = "AssetBundleData/";
  static constexpr std::string_view kDefaultListName = "asset_android";
  static constexpr int kAttempts = 3;
  static constexpr double kRetrySeconds = 1.0;

  void Awake() override;

  // Fetches the list from "asset/info" (three retries). A failure shows the
  // notice 100091-100093, a maintenance or version-up answer that code's own
  // notice; errorCallback runs when either closes, except that a version-up
  // notice runs versionUpCallback instead when one is given (a caller that
  // cannot go on without the new version).
  void DLList(DialogRoot::DialogCallBack errorCallback, DialogRoot::DialogCallBack versionUpCallback = {});
  void ForceDownloadOK();
  std::vector<AssetData> GetDefaultAssetBundleList(std::string_view dataName);
  bool IsNeedDownload() const;
  std::int64_t GetTotalSize() const;
  void DLAssetBundle();
  std::int64_t GetDLCompSize() const;

  const std::vector<AssetData>& AssetBundleList() const { return _AssetBundleList; }
  bool IsDownloadList() const { return _IsDownloadList; }
  bool IsDownloadComplete() const { return _IsDownloadComplete; }
  bool IsDownloadFailed() const { return download_failed_; }
  const std::vector<std::string>& CompleteList() const { return _CompleteList; }

  // Takes a list (the server's or the built-in one): unsafe entries are
  // dropped (logged), the rest handed to the loader; IsDownloadList is set.
  void TakeList(std::vector<AssetData> list, std::string_view source);
  // True when every segment of a list path passes the safe-name rule.
  static bool IsSafeListPath(std::string_view path);

 private:
  engine::Routine ListRoutine(DialogRoot::DialogCallBack errorCallback,
                              DialogRoot::DialogCallBack versionUpCallback);
  engine::Routine DownloadRoutine();
  bool IsCached(const AssetData& e) const;

  std::vector<AssetData> _AssetBundleList;
  bool _IsDownloadList = false;
  bool _IsDownloadComplete = false;
  bool download_failed_ = false;
  std::vector<std::string> _CompleteList;
  // The listed bytes of _CompleteList, kept as each bundle is stored: the
  // title reads it every fixed step of the download.
  std::int64_t complete_size_ = 0;
  std::unique_ptr<Api::Request::Asset::Info> api_;
  engine::RoutineId list_routine_ = 0;
  engine::RoutineId download_routine_ = 0;
};

}  // namespace game
