// The server's listener: its start on a port of 127.0.0.1, its thread and
// its stop.
#include <httplib.h>

#include <atomic>
#include <chrono>

#include "tools/game_server/lib/GameServer.h"

namespace tools {

void GameServer::HttpServerDeleter::operator()(httplib::Server* server) const { delete server; }

GameServer::~GameServer() { Stop(); }

bool GameServer::Start(int port) {
  {
    // The state lives in its file from the start on, changed or not.
    std::lock_guard lock(mutex_);
    if (!config_.state_file.empty() && !std::filesystem::exists(config_.state_file)) SaveState();
  }
  http_.reset(new httplib::Server());
  // One request per connection, and a short read wait: a stop never waits
  // for an idle connection of a client.
  http_->set_keep_alive_max_count(1);
  http_->set_read_timeout(1, 0);
  auto serve = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
  http_->Get(R"(/.*)", serve);
  http_->Post(R"(/.*)", serve);
  if (port == 0) {
    port_ = http_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = http_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) {
    http_.reset();
    port_ = 0;
    return false;
  }
  auto listen_ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, listen_ended] {
    http_->listen_after_bind();
    *listen_ended = true;
  });
  // A stop before the accept loop runs would be lost: wait for it to run.
  while (!http_->is_running() && !*listen_ended) std::this_thread::yield();
  if (!http_->is_running()) {
    thread_.join();
    http_.reset();
    port_ = 0;
    return false;
  }
  return true;
}

void GameServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_cv_.notify_all();
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
  http_.reset();
  std::lock_guard lock(mutex_);
  stopping_ = false;
}

}  // namespace tools
