// What a test scripts on the server (faults, replaced tables and files) and
// what it reads back: the request log.
#include "tools/game_server/lib/GameServer.h"

namespace tools {

// Faults of one path add up in the order they were scripted; a new one goes behind those still
// waiting.
void GameServer::ScriptFault(const std::string& path, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[path].push_back(std::move(fault));
}

void GameServer::ClearFaults(const std::string& path) {
  std::lock_guard lock(mutex_);
  faults_.erase(path);
}

// HandleTable looks here before the resource tree, so the replacement hides a built table of the
// same name.
void GameServer::ReplaceTable(const std::string& name, const std::string& plain_json) {
  std::lock_guard lock(mutex_);
  replaced_tables_[name] = plain_json;
}

// FileAt tries these first, so an entry also hides a server tree file at the same path.
void GameServer::PutFile(const std::string& path, std::string body) {
  std::lock_guard lock(mutex_);
  files_[path] = std::move(body);
}

std::vector<GameServer::LoggedRequest> GameServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int GameServer::Arrived() const {
  std::lock_guard lock(mutex_);
  return arrived_;
}

void GameServer::SetLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

// Takes mutex_ itself, so no caller may hold it. The form is written out as it stands, so r must
// arrive masked.
void GameServer::Log(const LoggedRequest& r) {
  std::lock_guard lock(mutex_);
  requests_.push_back(r);
  if (!sink_) return;
  std::string line = r.method + " /" + r.path + " -> " + std::to_string(r.status);
  for (const auto& [name, value] : r.form) line += " " + name + "=" + value;
  if (!r.header.empty()) line += " [" + r.header + "]";
  // The sink runs under mutex_: one that calls back into Requests() or another locking method
  // would deadlock.
  sink_(line);
}

}  // namespace tools
