#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/bundle/Bundle.h"
#include "engine/net/HttpClient.h"

namespace engine {

class World;

// One load-or-download under way. Done once the bundle is open or the load
// failed; dropping it cancels a download still running.
class BundleRequest {
 public:
  bool IsDone() const { return done_; }
  // Empty when the load worked.
  const std::string& Error() const { return error_; }
  const std::string& Url() const { return url_; }
  // The open bundle (null on failure); the request keeps it until taken.
  Bundle* Get() const { return bundle_.get(); }
  std::unique_ptr<Bundle> Take() { return std::move(bundle_); }
  // True when the bundle came from the cache without a transfer.
  bool FromCache() const { return from_cache_; }

 private:
  friend class BundleCache;
  bool done_ = false;
  bool from_cache_ = false;
  std::string url_;
  std::string error_;
  std::unique_ptr<Bundle> bundle_;
  HttpHandle transfer_;
};

// The World's bundle cache (world.State<BundleCache>()): downloaded bundles
// kept by file name and version under the cache directory, in
// "bundles/<name>/<version>.zip", each written atomically, so an interrupted
// download never leaves a half file that reads as cached. Names must pass the
// safe-name rule before they touch a path; an unsafe name is never cached.
//
// A download GET has 5 s to connect (setting "bundle.connect_timeout") and
// "bundle.total_timeout" (600 s) in all, and aborts once it has moved fewer
// than "bundle.low_speed_bytes" (default 1024) bytes per second for
// "bundle.low_speed_seconds" (default 10), so a stalled peer fails.
//
// Nothing a peer sends is trusted: a bundle whose size is listed takes at
// most that many bytes and is damaged at any other size; no bundle takes more
// than "bundle.max_bytes" (64 MiB), which also bounds every entry (Bundle).
// A bundle that does not open within those limits is never stored.
//
// A new version is stored beside the old ones; only the caller that has
// verified it removes the others (RemoveOtherVersions), so a failed update
// leaves the old version cached and usable.
class BundleCache {
 public:
  static constexpr std::string_view kMaxBytesSetting = "bundle.max_bytes";

  // Removes what interrupted writes left in the cache (a process killed
  // between a temporary file and its rename).
  explicit BundleCache(World& world);

  static BundleCache& Of(World& world);

  // The file name a bundle address is cached under: its last path segment.
  static std::string NameOf(std::string_view url);

  bool IsCached(std::string_view name, std::uint32_t version) const;
  // Removes every cached version of the name; true when nothing is left.
  bool Clear(std::string_view name);
  // Removes every cached bundle.
  bool ClearAll();
  // Removes one cached version; true when it is not cached afterwards.
  bool Remove(std::string_view name, std::uint32_t version);
  // Removes every cached version of the name but keep; true when only keep
  // (if cached) is left.
  bool RemoveOtherVersions(std::string_view name, std::uint32_t keep);
  // The entry limit of every bundle opened here (setting "bundle.max_bytes").
  std::uint64_t MaxBytes() const;

  // A cached bundle of that version is opened from the file at once (the
  // request is done when this returns); otherwise the address is fetched with
  // the headers, checked to open as an archive, stored and opened. A damaged
  // cached file is removed and fetched anew. listed_size above 0 is the
  // bundle's size in the asset list: the download must have exactly that
  // many bytes. Failures: the reason in Error().
  std::shared_ptr<BundleRequest> LoadOrDownload(const std::string& url, std::uint32_t version,
                                                const HttpFields& headers = {}, std::int64_t listed_size = 0);

  // Downloads started so far (for tests and the log).
  int DownloadsStarted() const { return downloads_started_; }

 private:
  std::filesystem::path DirOf(std::string_view name) const;
  std::filesystem::path FileOf(std::string_view name, std::uint32_t version) const;
  bool OpenCached(BundleRequest& r, const std::string& name, std::uint32_t version);

  World& world_;
  int downloads_started_ = 0;
};

}  // namespace engine
