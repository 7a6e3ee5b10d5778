#include "engine/bundle/BundleCache.h"

#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/SettingLimits.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/resource/ResourcePath.h"

namespace engine {

BundleCache::BundleCache(World& world) : world_(world) {
  const std::filesystem::path root = world_.files().CacheDir() / "bundles";
  std::error_code ec;
  std::size_t removed = 0;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_directory(type_ec) || it->is_symlink(type_ec)) continue;
    const Files::CleanResult cleaned = world_.files().RemoveLeftoverTemporariesIn(it->path());
    removed += cleaned.removed;
    if (!cleaned.error.empty()) world_.log().Warning("BundleCache: " + cleaned.error);
  }
  if (removed > 0)
    world_.log().Info("BundleCache: removed " + std::to_string(removed) +
                      " temporary files of interrupted writes");
}

std::uint64_t BundleCache::MaxBytes() const {
  return static_cast<std::uint64_t>(
      ByteCountSetting(world_, kMaxBytesSetting, static_cast<std::int64_t>(Bundle::kDefaultMaxEntryBytes)));
}

bool BundleCache::Remove(std::string_view name, std::uint32_t version) {
  if (!IsSafeName(name)) return false;
  std::error_code ec;
  std::filesystem::remove(FileOf(name, version), ec);
  if (ec) {
    world_.log().Error("BundleCache: cannot remove '" + std::string(name) + "' version " +
                       std::to_string(version) + ": " + ec.message());
    return false;
  }
  return true;
}

bool BundleCache::RemoveOtherVersions(std::string_view name, std::uint32_t keep) {
  if (!IsSafeName(name)) return false;
  const std::string kept = std::to_string(keep) + ".zip";
  std::vector<std::filesystem::path> others;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(DirOf(name), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename() != kept) others.push_back(it->path());
  bool ok = true;
  for (const auto& p : others) {
    std::error_code remove_ec;
    std::filesystem::remove_all(p, remove_ec);
    if (remove_ec) {
      world_.log().Error("BundleCache: cannot remove " + p.string() + ": " + remove_ec.message());
      ok = false;
    }
  }
  return ok;
}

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
    world_.log().Error("BundleCache: refused to clear '" + LogOutside(name) + "': not a safe name");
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
    r.bundle_ = Bundle::Open(std::move(*bytes), name, &why, MaxBytes());
    if (r.bundle_) return true;
  }
  // A damaged file must not read as cached for ever.
  world_.log().Error("BundleCache: cached '" + file.string() + "' " + why + "; removed, fetched anew");
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return false;
}

std::shared_ptr<BundleRequest> BundleCache::LoadOrDownload(const std::string& url, std::uint32_t version,
                                                           const HttpFields& headers,
                                                           std::int64_t listed_size) {
  auto r = std::make_shared<BundleRequest>();
  r->url_ = url;
  const std::string name = NameOf(url);
  if (!IsSafeName(name)) {
    r->error_ = "bundle address '" + LogOutside(url) + "': '" + LogOutside(name) + "' is not a safe name";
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
  req.connect_timeout = TimeoutSetting(world_, "bundle.connect_timeout", 5);
  req.total_timeout = TimeoutSetting(world_, "bundle.total_timeout", 600);
  req.low_speed_bytes = s.GetInt("bundle.low_speed_bytes", 1024);
  req.low_speed_seconds = s.GetInt("bundle.low_speed_seconds", 10);
  const std::uint64_t max_bytes = MaxBytes();
  // A listed size bounds the body, but never past the limit: a list may lie too.
  req.max_body_bytes = static_cast<std::int64_t>(max_bytes);
  if (listed_size > 0 && listed_size < req.max_body_bytes) req.max_body_bytes = listed_size;
  ++downloads_started_;
  std::weak_ptr<BundleRequest> weak = r;
  r->transfer_ = HttpClient::Of(world_).Send(
      req, [this, weak, name, version, listed_size, max_bytes](const HttpResponse& resp) {
        auto r = weak.lock();
        if (!r) return;
        r->done_ = true;
        if (resp.outcome != HttpOutcome::Answered) {
          r->error_ = "bundle '" + LogOutside(r->url_) +
                      "': " + (resp.error.empty() ? "no answer" : LogOutside(resp.error));
          return;
        }
        if (resp.status < 200 || resp.status >= 300) {
          r->error_ = "bundle '" + LogOutside(r->url_) + "': HTTP " + std::to_string(resp.status);
          return;
        }
        if (listed_size > 0 && static_cast<std::int64_t>(resp.body.size()) != listed_size) {
          r->error_ = "bundle '" + LogOutside(r->url_) + "': damaged: " + std::to_string(resp.body.size()) +
                      " bytes where the list says " + std::to_string(listed_size);
          return;
        }
        std::string why;
        r->bundle_ = Bundle::Open(resp.body, name, &why, max_bytes);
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
