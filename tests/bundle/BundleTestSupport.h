#pragma once
#include <httplib.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/net/URLAccess.h"

namespace bundle_test {

// A zip archive holding these entries, as bytes.
inline std::string MakeZip(const std::map<std::string, std::string>& entries) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("bundle_test_" + std::to_string(::getpid()) + "_" +
                                      std::to_string(reinterpret_cast<std::uintptr_t>(&entries)) + ".zip");
  int err = 0;
  zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (za == nullptr) return {};
  for (const auto& [name, body] : entries) {
    zip_source_t* src = zip_source_buffer(za, body.data(), body.size(), 0);
    zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE);
  }
  zip_close(za);
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::filesystem::remove(file);
  return ss.str();
}

// A loopback content server for bundle files: serves set bodies by path,
// can fail a path N times (or for ever) with a status, and counts requests.
class BundleServer {
 public:
  BundleServer() {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++hits_[req.path];
      log_.push_back(req.path);
      header_[req.path] = req.get_header_value("X-Rorazidev");
      released_.wait(lock, [this] { return !held_; });
      auto f = fails_.find(req.path);
      if (f != fails_.end() && f->second.remaining != 0) {
        if (f->second.remaining > 0) --f->second.remaining;
        res.status = f->second.status;
        return;
      }
      auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    // One request per connection, so that stopping never waits for an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the listener runs would be lost and the join would hang.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~BundleServer() {
    Release();
    server_.stop();
    thread_.join();
  }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  void Put(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(body);
  }
  // The next `times` requests of path answer status; times -1: always.
  void Fail(const std::string& path, int times, int status = 404) {
    std::lock_guard lock(mutex_);
    fails_[path] = {times, status};
  }
  // Every answer waits from Hold until Release.
  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    released_.notify_all();
  }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  int Total() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(log_.size());
  }
  std::string Header(const std::string& path) {
    std::lock_guard lock(mutex_);
    return header_[path];
  }

 private:
  struct FailRule {
    int remaining = 0;
    int status = 404;
  };
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
  std::map<std::string, std::string> files_;
  std::map<std::string, FailRule> fails_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::string> header_;
  std::vector<std::string> log_;
};

// The bundle file of a file path and name as the asset build names it:
// lower-case path + name + the default suffix.
inline std::string BundleFileName(std::string_view file_path, std::string_view file_name) {
  std::string out(file_path);
  out.append(file_name);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  out += game::AssetBundleLoader::kDefaultSuffix;
  return out;
}

// The text of content/<rel>.
inline std::string ContentText(const std::string& rel) {
  std::ifstream in(std::filesystem::path(TEST_CONTENT_DIR) / rel, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Bundles served to a World's AssetBundleLoader (made when the World has
// none) from a loopback server, each listed in the loader's asset list.
class WorldBundles {
 public:
  explicit WorldBundles(engine::World& world) : world_(world) {
    world.settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true);
    world.settings().Set("url.resource", server.BaseUrl());
    loader = game::AssetBundleLoader::Instance(world);
    if (loader == nullptr)
      loader = world.CreateObject("AssetBundleLoader")->AddComponent<game::AssetBundleLoader>();
  }
  // Packs the entries into the bundle of (file_path, file_name), serves and lists it.
  void Add(std::string_view file_path, std::string_view file_name,
           const std::map<std::string, std::string>& entries) {
    const std::string list_path = "/" + BundleFileName(file_path, file_name);
    const std::string zip = MakeZip(entries);
    std::string base = server.BaseUrl();
    base.pop_back();  // the trailing "/"
    const std::string address =
        game::AssetBundleLoader::JoinUrl(game::URLAccess::AssetBundleURL(world_), list_path);
    server.Put(address.substr(base.size()), zip);
    list_.push_back({list_path, 1, static_cast<int>(zip.size())});
    loader->SetList(list_);
  }
  // The content file content/<content_rel> as the bundle's one entry, under its own file name.
  void AddContent(std::string_view file_path, std::string_view file_name, const std::string& content_rel) {
    const std::string entry = std::filesystem::path(content_rel).filename().string();
    Add(file_path, file_name, {{entry, ContentText(content_rel)}});
  }

  BundleServer server;
  game::AssetBundleLoader* loader = nullptr;

 private:
  engine::World& world_;
  std::vector<game::AssetBundleLoader::AssetData> list_;
};

// A view of a resource tree without some of its directories (paths relative
// to root, e.g. "AssetBundleResources/Prefabs/BattleShadow"): a temporary
// tree of symbolic links to everything else, removed with the object.
class TreeWithout {
 public:
  TreeWithout(const std::filesystem::path& root, std::vector<std::string> left_out)
      : left_out_(std::move(left_out)) {
    dir_ = std::filesystem::temp_directory_path() / ("tree_without_" + std::to_string(::getpid()) + "_" +
                                                     std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(dir_);
    Mirror(root, dir_, "");
  }
  ~TreeWithout() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TreeWithout(const TreeWithout&) = delete;
  TreeWithout& operator=(const TreeWithout&) = delete;
  const std::filesystem::path& Path() const { return dir_; }

 private:
  void Mirror(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& rel) {
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(from)) {
      const std::string name = e.path().filename().string();
      const std::string sub = rel.empty() ? name : rel + "/" + name;
      if (std::find(left_out_.begin(), left_out_.end(), sub) != left_out_.end()) continue;
      const bool above_left_out = std::any_of(left_out_.begin(), left_out_.end(), [&](const std::string& l) {
        return l.compare(0, sub.size() + 1, sub + "/") == 0;
      });
      if (above_left_out)
        Mirror(e.path(), to / name, sub);
      else
        std::filesystem::create_symlink(std::filesystem::absolute(e.path()), to / name);
    }
  }
  std::vector<std::string> left_out_;
  std::filesystem::path dir_;
};

}  // namespace bundle_test
