#pragma once
#include <httplib.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
      std::lock_guard lock(mutex_);
      ++hits_[req.path];
      log_.push_back(req.path);
      header_[req.path] = req.get_header_value("X-Rorazidev");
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
  std::map<std::string, std::string> files_;
  std::map<std::string, FailRule> fails_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::string> header_;
  std::vector<std::string> log_;
};

}  // namespace bundle_test
