#include "game/frame/bundles/AssetBundleLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Log.h"
#include "engine/core/LogText.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/net/URLAccess.h"

namespace game {

void AssetBundleLoader::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
}

void AssetBundleLoader::SetList(const std::vector<AssetData>& list) {
  info_list_.clear();
  info_list_.reserve(list.size());
  // A path occurs once in the list; a repeat would never be found, so it is dropped.
  for (const AssetData& e : list) {
    const bool seen = std::any_of(info_list_.begin(), info_list_.end(),
                                  [&](const AssetData& d) { return d.path == e.path; });
    if (seen) {
      world().log().Warning("AssetBundleLoader: asset list path '" + engine::LogOutside(e.path) +
                            "' listed twice; first kept");
      continue;
    }
    info_list_.push_back(e);
  }
}

const AssetBundleLoader::AssetData* AssetBundleLoader::FindEntry(std::string_view filepath,
                                                                 std::string_view filename) const {
  std::string key;
  key.reserve(filepath.size() + filename.size() + 16);
  key.append(filepath).append(filename);
  key += world().settings().GetString(kSuffixSetting, kDefaultSuffix);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const AssetData& e : info_list_)
    if (e.path.find(key) != std::string::npos) return &e;
  return nullptr;
}

std::string AssetBundleLoader::JoinUrl(std::string_view base, std::string_view path) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string out(base);
  out += '/';
  out.append(path);
  return out;
}

bool AssetBundleLoader::IsMarked(const std::string& address) const {
  return std::find(pre_loading_.begin(), pre_loading_.end(), address) != pre_loading_.end();
}

void AssetBundleLoader::Load(std::string_view filepath, std::string_view filename, LoadFinish on_finish) {
  std::string key(filepath);
  key.append(filename);
  StartRoutine(LoadRoutine(std::move(key), std::move(on_finish)));
}

engine::Routine AssetBundleLoader::LoadRoutine(std::string key, LoadFinish on_finish) {
  engine::World& w = world();
  // Callbacks always run on a later frame, as every load by name does.
  co_await engine::NextFrame();
  const AssetData* entry = FindEntry(key, "");
  if (entry == nullptr) {
    w.log().Info("AssetBundleLoader: no bundle holds '" + key + "'");
    if (on_finish) on_finish(nullptr);
    co_return;
  }
  const std::string address = JoinUrl(URLAccess::AssetBundleURL(w), entry->path);
  const std::uint32_t version = static_cast<std::uint32_t>(entry->version);
  if (IsMarked(address)) {
    // Shares the load under way: ends when it holds its bundle or has failed.
    auto settled = [this, &address] { return loading_.count(address) != 0 || !IsMarked(address); };
    co_await engine::Until(settled);
    const auto held = loading_.find(address);
    if (on_finish) on_finish(held != loading_.end() ? held->second : nullptr);
    co_return;
  }
  pre_loading_.push_back(address);
  ++cache_loads_;
  std::shared_ptr<engine::BundleRequest> request = engine::BundleCache::Of(w).LoadOrDownload(
      address, version, {{"X-Rorazidev", w.settings().GetString("app_version")}}, entry->size);
  engine::BundleRequest* req = request.get();
  auto done = [req] { return req->IsDone(); };
  if (!req->IsDone()) co_await engine::Until(done);
  auto unmark = [this, &address] {
    pre_loading_.erase(std::remove(pre_loading_.begin(), pre_loading_.end(), address), pre_loading_.end());
    loading_.erase(address);
  };
  if (!req->Error().empty()) {
    w.log().Info(req->Error());
    unmark();
    if (on_finish) on_finish(nullptr);
    co_return;
  }
  w.log().Debug("Download Done : " + engine::LogOutside(address));
  std::unique_ptr<engine::Bundle> bundle = req->Take();
  request.reset();
  if (!bundle) {
    w.log().Error("AssetBundle Error 1 : " + engine::LogOutside(address));
    unmark();
    if (on_finish) on_finish(nullptr);
    co_return;
  }
  loading_[address] = bundle.get();
  if (on_finish) on_finish(bundle.get());
  co_await engine::Seconds(kHoldSeconds);
  // Closing the bundle keeps what was read from it: reads are copies.
  unmark();
}

}  // namespace game
