#include "engine/bundle/BundleCache.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/resource/ResourcePath.h"

namespace engine {

BundleCache::BundleCache(World& world) : world_(world) {}

BundleCache& BundleCache::Of(World& world) { return world.State<BundleCache>(); }

std::string BundleCache::NameOf(std::string_view url) {
  const std::size_t q = url.find_first_of("?#");
  if (q != std::string_view::npos) url = url.substr(0, q);
  const std::size_t slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::filesystem::path BundleCache::DirOf(std::string_view name) const {
  return world_.files().CacheDir() / "bundles" / std::string(name);
}

std::filesystem::path BundleCache::FileOf(std::string_view name, std::uint32_t version) const {
  return DirOf(name) / (std::to_string(version) + ".zip");
}

bool BundleCache::IsCached(std::string_view name, std::uint32_t version) const {
  if (!IsSafeName(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(FileOf(name, version), ec);
}

bool BundleCache::Clear(std::string_view name) {
  if (!IsSafeName(name)) {
    world_.log().Error("BundleCache: refused to clear '" + std::string(name) + "': not a safe name");
    return false;
  }
  std::error_code ec;
  std::filesystem::remove_all(DirOf(name), ec);
  if (ec) {
    world_.log().Error("BundleCache: cannot clear '" + std::string(name) + "': " + ec.message());
    return false;
  }
  return true;
}

bool BundleCache::ClearAll() {
  std::error_code ec;
  std::filesystem::remove_all(world_.files().CacheDir() / "bundles", ec);
  if (ec) {
    world_.log().Error("BundleCache: cannot clear the cache: " + ec.message());
    return false;
  }
  return true;
}

bool BundleCache::OpenCached(BundleRequest& r, const std::string& name, std::uint32_t version) {
  const std::filesystem::path file = FileOf(name, version);
  auto bytes = world_.files().ReadAll(file);
  std::string why = "cannot be read";
  if (bytes) {
    r.bundle_ = Bundle::Open(std::move(*bytes), name, &why);
    if (r.bundle_) return true;
  }
  // A damaged file must not read as cached for ever.
  world_.log().Error("BundleCache: cached '" + file.string() + "' " + why + "; removed, fetched anew");
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return false;
}

std::shared_ptr<BundleRequest> BundleCache::LoadOrDownload(const std::string& url, std::uint32_t version,
                                                           const HttpFields& headers) {
  auto r = std::make_shared<BundleRequest>();
  r->url_ = url;
  const std::string name = NameOf(url);
  if (!IsSafeName(name)) {
    r->error_ = "bundle address '" + url + "': '" + name + "' is not a safe name";
    world_.log().Error("BundleCache: " + r->error_);
    r->done_ = true;
    return r;
  }
  if (IsCached(name, version) && OpenCached(*r, name, version)) {
    r->from_cache_ = true;
    r->done_ = true;
    return r;
  }
  HttpRequest req;
  req.url = url;
  req.headers = headers;
  const Settings& s = world_.settings();
  req.connect_timeout = s.GetDouble("bundle.connect_timeout", 5);
  req.total_timeout = 0;
  req.low_speed_bytes = s.GetInt("bundle.low_speed_bytes", 1024);
  req.low_speed_seconds = s.GetInt("bundle.low_speed_seconds", 10);
  ++downloads_started_;
  std::weak_ptr<BundleRequest> weak = r;
  r->transfer_ = HttpClient::Of(world_).Send(req, [this, weak, name, version](const HttpResponse& resp) {
    auto r = weak.lock();
    if (!r) return;
    r->done_ = true;
    if (resp.outcome != HttpOutcome::Answered) {
      r->error_ = "bundle '" + r->url_ + "': " + (resp.error.empty() ? "no answer" : resp.error);
      return;
    }
    if (resp.status < 200 || resp.status >= 300) {
      r->error_ = "bundle '" + r->url_ + "': HTTP " + std::to_string(resp.status);
      return;
    }
    std::string why;
    r->bundle_ = Bundle::Open(resp.body, name, &why);
    if (!r->bundle_) {
      // Nothing damaged is stored.
      r->error_ = why;
      return;
    }
    const auto written = world_.files().WriteAtomic(FileOf(name, version), resp.body);
    if (!written.ok)
      world_.log().Error("BundleCache: '" + name + "' version " + std::to_string(version) +
                         " not stored: " + written.error);
  });
  return r;
}

}  // namespace engine
