#include "game/frame/bundles/AssetBundleDownloader.h"

#include <algorithm>

#include "engine/bundle/BundleCache.h"
#include "engine/codec/JsonRecordList.h"
#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/ResourcePath.h"
#include "engine/resource/Resources.h"
#include "game/data/MasterAccess.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/net/URLAccess.h"

namespace game {

void AssetBundleDownloader::Describe(engine::TypeBuilder<AssetBundleDownloader>&) {}

void AssetBundleDownloader::Awake() {
  _CompleteList.clear();
  complete_size_ = 0;
  _IsDownloadComplete = false;
  download_failed_ = false;
}

bool AssetBundleDownloader::IsSafeListPath(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return false;
  while (true) {
    const std::size_t slash = path.find('/');
    if (!engine::IsSafeName(path.substr(0, slash))) return false;
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

void AssetBundleDownloader::TakeList(std::vector<AssetData> list, std::string_view source) {
  _AssetBundleList.clear();
  _AssetBundleList.reserve(list.size());
  for (AssetData& e : list) {
    if (!IsSafeListPath(e.path)) {
      world().log().Error("AssetBundleDownloader: " + std::string(source) + ": path '" +
                          engine::LogOutside(e.path) + "' has an unsafe segment; the entry is skipped");
      continue;
    }
    if (e.version < 0 || e.size < 0) {
      world().log().Error("AssetBundleDownloader: " + std::string(source) + ": path '" +
                          engine::LogOutside(e.path) +
                          "' has a negative version or size; the entry is skipped");
      continue;
    }
    _AssetBundleList.push_back(std::move(e));
  }
  if (AssetBundleLoader* loader = AssetBundleLoader::Instance(world())) loader->SetList(_AssetBundleList);
  _IsDownloadList = true;
}

std::vector<AssetBundleDownloader::AssetData> AssetBundleDownloader::GetDefaultAssetBundleList(
    std::string_view dataName) {
  engine::Log& log = world().log();
  const std::string path = std::string(kDataDir) + std::string(dataName);
  const auto text = world().resources().LoadText(path);
  if (!text) return {};
  const auto plain = MasterAccess(world()).DecryptMaster(*text);
  if (!plain) {
    log.Error("AssetBundleDownloader: built-in list '" + path + "' does not decipher; taken as empty");
    return {};
  }
  std::string error;
  auto rows =
      engine::json::ReadRecordList<AssetData>(*plain, error, [&](std::size_t i, const std::string& why) {
        log.Error("AssetBundleDownloader: built-in list '" + path + "' row " + std::to_string(i) + ": " +
                  why);
      });
  if (!rows) {
    log.Error("AssetBundleDownloader: built-in list '" + path + "' " + error + "; taken as empty");
    return {};
  }
  return std::move(*rows);
}

void AssetBundleDownloader::ForceDownloadOK() {
  TakeList(GetDefaultAssetBundleList(kDefaultListName), "built-in list");
}

void AssetBundleDownloader::DLList(DialogRoot::DialogCallBack errorCallback,
                                   DialogRoot::DialogCallBack versionUpCallback) {
  if (list_routine_ != 0) StopRoutine(list_routine_);
  _IsDownloadList = false;
  list_routine_ = StartRoutine(ListRoutine(std::move(errorCallback), std::move(versionUpCallback)));
}

engine::Routine AssetBundleDownloader::ListRoutine(DialogRoot::DialogCallBack errorCallback,
                                                   DialogRoot::DialogCallBack versionUpCallback) {
  api_ = std::make_unique<Api::Request::Asset::Info>(world());
  Api::Request::Asset::Info* api = api_.get();
  while (true) {
    api->Request();
    auto waiting = [api] { return api->IsApiWait(); };
    co_await engine::While(waiting);
    if (!api->IsApiError()) {
      TakeList(api->result.response.manifest, "asset/info");
      co_return;
    }
    if (!api->IsRetry()) break;
  }
  engine::World& w = world();
  const Api::Response::Base& answer = api->Answer();
  if (answer.code == Api::Response::Base::CODE_MAINTENANCE ||
      answer.code == Api::Response::Base::CODE_VERSION_UP) {
    // The code's own notice closes into the title scene; at the title that
    // request changes nothing, so the caller's error step (or its version-up
    // step) follows it or the caller would wait for the list for ever.
    std::function<void()> to_title = Api::CommunicationBase::ApiErrorCallBackTitle(w);
    const DialogRoot::DialogCallBack then =
        answer.code == Api::Response::Base::CODE_VERSION_UP && versionUpCallback ? versionUpCallback
                                                                                 : errorCallback;
    DialogRoot::OpenDialog_OK(w, answer.GetErrorTitle(), answer.GetErrorBody(), answer.GetErrorButton1(),
                              [to_title, then] {
                                to_title();
                                if (then) then();
                              });
    co_return;
  }
  DialogRoot::OpenDialog_OK(w, 100091, 100092, 100093, errorCallback);
}

bool AssetBundleDownloader::IsCached(const AssetData& e) const {
  const auto& cache = const_cast<AssetBundleDownloader*>(this)->world().State<engine::BundleCache>();
  return cache.IsCached(engine::BundleCache::NameOf(e.path), static_cast<std::uint32_t>(e.version));
}

bool AssetBundleDownloader::IsNeedDownload() const {
  return std::any_of(_AssetBundleList.begin(), _AssetBundleList.end(),
                     [this](const AssetData& e) { return !IsCached(e); });
}

std::int64_t AssetBundleDownloader::GetTotalSize() const {
  std::int64_t total = 0;
  for (const AssetData& e : _AssetBundleList)
    if (!IsCached(e)) total += e.size;
  return total;
}

std::int64_t AssetBundleDownloader::GetDLCompSize() const { return complete_size_; }

void AssetBundleDownloader::DLAssetBundle() {
  // A new run reports on itself alone.
  if (download_routine_ != 0) StopRoutine(download_routine_);
  _IsDownloadComplete = false;
  download_failed_ = false;
  _CompleteList.clear();
  complete_size_ = 0;
  download_routine_ = StartRoutine(DownloadRoutine());
}

engine::Routine AssetBundleDownloader::DownloadRoutine() {
  engine::World& w = world();
  engine::BundleCache& cache = engine::BundleCache::Of(w);
  engine::Log& log = w.log();
  const std::vector<AssetData> list = _AssetBundleList;  // a SetList during the run changes nothing here
  for (const AssetData& e : list) {
    const std::string name = engine::BundleCache::NameOf(e.path);
    const auto version = static_cast<std::uint32_t>(e.version);
    if (cache.IsCached(name, version)) continue;
    // The versions cached before stay until the new one is stored and
    // verified: a failed update leaves the old one usable.
    const std::string address = AssetBundleLoader::JoinUrl(URLAccess::AssetBundleURL(w), e.path);
    bool stored = false;
    for (int attempt = 1; attempt <= kAttempts && !stored; ++attempt) {
      if (attempt > 1) co_await engine::Seconds(kRetrySeconds);
      std::shared_ptr<engine::BundleRequest> request = cache.LoadOrDownload(
          address, version, {{"X-Rorazidev", w.settings().GetString("app_version")}}, e.size);
      engine::BundleRequest* req = request.get();
      auto done = [req] { return req->IsDone(); };
      if (!req->IsDone()) co_await engine::Until(done);
      if (!req->Error().empty() || req->Get() == nullptr) {
        log.Warning("AssetBundleDownloader: attempt " + std::to_string(attempt) + " of '" +
                    engine::LogOutside(address) + "' failed: " + req->Error());
        cache.Remove(name, version);
        continue;
      }
      log.Debug("Complete : " + engine::LogOutside(address));
      request.reset();
      // Verification: the stored file must open again from the cache alone.
      auto check = cache.IsCached(name, version) ? cache.LoadOrDownload(address, version) : nullptr;
      if (!check || !check->IsDone() || check->Get() == nullptr) {
        log.Warning("AssetBundleDownloader: '" + engine::LogOutside(address) +
                    "' failed verification; removed");
        cache.Remove(name, version);
        continue;
      }
      stored = true;
      cache.RemoveOtherVersions(name, version);
    }
    if (!stored) {
      log.Error("AssetBundleDownloader: '" + engine::LogOutside(address) + "' failed " +
                std::to_string(kAttempts) + " times; the download ends unfinished");
      download_failed_ = true;
      _IsDownloadComplete = true;
      co_return;
    }
    _CompleteList.push_back(e.path);
    complete_size_ += e.size;
  }
  _IsDownloadComplete = true;
}

}  // namespace game
