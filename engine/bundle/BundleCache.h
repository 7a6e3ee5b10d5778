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
// A download GET has 5 s to connect (setting "bundle.connect_timeout") and no
// total limit, but aborts once it has moved fewer than
// "bundle.low_speed_bytes" (default 1024) bytes per second for
// "bundle.low_speed_seconds" (default 10), so a stalled peer fails.
class BundleCache {
 public:
  explicit BundleCache(World& world);

  static BundleCache& Of(World& world);

  // The file name a bundle address is cached under: its last path segment.
  static std::string NameOf(std::string_view url);

  bool IsCached(std::string_view name, std::uint32_t version) const;
  // Removes every cached version of the name; true when nothing is left.
  bool Clear(std::string_view name);
  // Removes every cached bundle.
  bool ClearAll();

  // A cached bundle of that version is opened from the file at once (the
  // request is done when this returns); otherwise the address is fetched with
  // the headers, checked to open as an archive, stored and opened. A damaged
  // cached file is removed and fetched anew. Failures: the reason in Error().
  std::shared_ptr<BundleRequest> LoadOrDownload(const std::string& url, std::uint32_t version,
                                                const HttpFields& headers = {});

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
