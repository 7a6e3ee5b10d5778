/*
 * Serves zipped bundles to a World over real HTTP on the loopback interface and builds partial
 * resource trees. WorldBundles::Add zips the entries, puts them on its BundleServer under the path
 * the loader's URL leads to, and hands the loader the grown list. Requests are answered on server
 * threads while the test thread sets bodies, failures and holds, so both sides meet in one State
 * under its mutex. TreeWithout works on its own, with the file system alone.
 */
#include "tests/support/game/BundleServer.h"

#include <httplib.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/net/URLAccess.h"

namespace bundle_test {

std::string MakeZip(const std::map<std::string, std::string>& entries) {
  // Process id and argument address together keep test programs running at the same time from
  // writing the same file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("bundle_test_" + std::to_string(::getpid()) + "_" +
                                      std::to_string(reinterpret_cast<std::uintptr_t>(&entries)) + ".zip");
  int err = 0;
  zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (za == nullptr) return {};
  for (const auto& [name, body] : entries) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // the bodies in `entries` must stay in place until then.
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

// Shared by the test thread and the handlers; `mutex` guards everything below it except
// `released`, which is waited on with it.
struct BundleServer::State {
  struct FailRule {
    // Negative fails without end, 0 means the rule is used up.
    int remaining = 0;
    int status = 404;
  };
  httplib::Server server;
  int port = 0;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable released;
  bool held = false;
  std::map<std::string, std::string> files;
  std::map<std::string, FailRule> fails;
  std::map<std::string, int> hits;
  std::map<std::string, std::string> header;
  std::vector<std::string> log;
};

BundleServer::BundleServer() : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.server.Get(R"(/(.*))", [&s](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(s.mutex);
    // Counted before the wait, so a test can see through Hits that a held request has arrived.
    ++s.hits[req.path];
    s.log.push_back(req.path);
    s.header[req.path] = req.get_header_value("X-Rorazidev");
    // Waiting gives up the mutex, so Put and Fail still work during a hold, and the lookups below
    // see what they set.
    s.released.wait(lock, [&s] { return !s.held; });
    auto f = s.fails.find(req.path);
    if (f != s.fails.end() && f->second.remaining != 0) {
      // With 2 remaining, two requests fail and the third is served; -1 is not counted down.
      if (f->second.remaining > 0) --f->second.remaining;
      res.status = f->second.status;
      return;
    }
    auto it = s.files.find(req.path);
    if (it == s.files.end()) {
      res.status = 404;
      return;
    }
    res.set_content(it->second, "application/octet-stream");
  });
  // One request per connection, so that stopping never waits for an idle keep-alive.
  s.server.set_keep_alive_max_count(1);
  // Binding here, before the thread starts, makes the port known to BaseUrl as soon as the
  // constructor returns.
  s.port = s.server.bind_to_any_port("127.0.0.1");
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  // A stop before the listener runs would be lost and the join would hang.
  while (!s.server.is_running()) std::this_thread::yield();
}

BundleServer::~BundleServer() {
  // A handler still waiting in a hold would keep the server from finishing, and the join would
  // hang.
  Release();
  state_->server.stop();
  state_->thread.join();
}

std::string BundleServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(state_->port) + "/"; }

void BundleServer::Put(const std::string& path, std::string body) {
  std::lock_guard lock(state_->mutex);
  state_->files[path] = std::move(body);
}

void BundleServer::Fail(const std::string& path, int times, int status) {
  std::lock_guard lock(state_->mutex);
  state_->fails[path] = {times, status};
}

void BundleServer::Hold() {
  std::lock_guard lock(state_->mutex);
  state_->held = true;
}

void BundleServer::Release() {
  {
    std::lock_guard lock(state_->mutex);
    state_->held = false;
  }
  state_->released.notify_all();
}

int BundleServer::Hits(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  return state_->hits[path];
}

int BundleServer::Total() {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(state_->log.size());
}

// The X-Rorazidev value of the latest request for the path, empty when there was none.
std::string BundleServer::Header(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  return state_->header[path];
}

TreeWithout::TreeWithout(const std::filesystem::path& root, std::vector<std::string> left_out)
    : left_out_(std::move(left_out)) {
  dir_ = std::filesystem::temp_directory_path() / ("tree_without_" + std::to_string(::getpid()) + "_" +
                                                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  // A leftover tree of the same name would make creating the links fail.
  std::filesystem::remove_all(dir_);
  Mirror(root, dir_, "");
}

TreeWithout::~TreeWithout() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// With "A/B" left out, "A" becomes a real directory, "A/B" is skipped and "A/C" is one link, so
// directories are opened only on the way to something left out.
void TreeWithout::Mirror(const std::filesystem::path& from, const std::filesystem::path& to,
                         const std::string& rel) {
  std::filesystem::create_directories(to);
  for (const auto& e : std::filesystem::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    const std::string sub = rel.empty() ? name : rel + "/" + name;
    if (std::find(left_out_.begin(), left_out_.end(), sub) != left_out_.end()) continue;
    const bool above_left_out = std::any_of(left_out_.begin(), left_out_.end(), [&](const std::string& l) {
      // The added "/" stops "A/B" from counting as a parent of "A/Bc".
      return l.compare(0, sub.size() + 1, sub + "/") == 0;
    });
    if (above_left_out)
      Mirror(e.path(), to / name, sub);
    else
      std::filesystem::create_symlink(std::filesystem::absolute(e.path()), to / name);
  }
}

std::string BundleFileName(std::string_view file_path, std::string_view file_name) {
  std::string out(file_path);
  out.append(file_name);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Added after the lowering, so the suffix keeps its own case.
  out += game::AssetBundleLoader::kDefaultSuffix;
  return out;
}

// A file that cannot be opened gives an empty string.
std::string ContentText(const std::string& rel) {
  std::ifstream in(std::filesystem::path(TEST_CONTENT_DIR) / rel, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

WorldBundles::WorldBundles(engine::World& world) : world_(world) {
  world.settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true);
  world.settings().Set("url.resource", server.BaseUrl());
  loader = game::AssetBundleLoader::Instance(world);
  if (loader == nullptr)
    loader = world.CreateObject("AssetBundleLoader")->AddComponent<game::AssetBundleLoader>();
}

void WorldBundles::Add(std::string_view file_path, std::string_view file_name,
                       const std::map<std::string, std::string>& entries) {
  const std::string list_path = "/" + BundleFileName(file_path, file_name);
  const std::string zip = MakeZip(entries);
  std::string base = server.BaseUrl();
  base.pop_back();  // the trailing "/"
  const std::string address =
      game::AssetBundleLoader::JoinUrl(game::URLAccess::AssetBundleURL(world_), list_path);
  server.Put(address.substr(base.size()), zip);
  list_.push_back({list_path, 1, static_cast<int>(zip.size())});
  // The loader gets the whole list each time, so bundles added earlier stay listed.
  loader->SetList(list_);
}

void WorldBundles::AddContent(std::string_view file_path, std::string_view file_name,
                              const std::string& content_rel) {
  const std::string entry = std::filesystem::path(content_rel).filename().string();
  Add(file_path, file_name, {{entry, ContentText(content_rel)}});
}

}  // namespace bundle_test
