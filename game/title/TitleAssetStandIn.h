#pragma once
#include <cstdint>
#include <functional>

namespace engine {
class World;
}

namespace game {

// STAND-IN for the asset-list and bundle downloader, which is not part of
// this build yet. It offers the operations the title uses and reports
// "nothing to download": the list is taken at once (DLList and
// ForceDownloadOK both only set IsDownloadList), no bundle is missing, the
// sizes are 0, and DLAssetBundle completes at once without a failure. It
// never runs its error callback and fetches nothing.
class TitleAssetStandIn {
 public:
  using OnError = std::function<void()>;
  void DLList(engine::World& world, const OnError& errorCallback);
  void ForceDownloadOK() { is_download_list_ = true; }
  bool IsDownloadList() const { return is_download_list_; }
  bool IsNeedDownload() const { return false; }
  std::int64_t GetTotalSize() const { return 0; }
  std::int64_t GetDLCompSize() const { return 0; }
  void DLAssetBundle() { is_download_complete_ = true; }
  bool IsDownloadComplete() const { return is_download_complete_; }
  bool IsDownloadFailed() const { return false; }
  // Clearing the bundle cache: there is no bundle cache yet; logged.
  static void ClearAll(engine::World& world);

 private:
  bool is_download_list_ = false;
  bool is_download_complete_ = false;
};

}  // namespace game
