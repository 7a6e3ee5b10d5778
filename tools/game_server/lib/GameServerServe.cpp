// The server's one handler: a request's scripted fault, its route (a master
// table, a served file or a game endpoint) and its line in the request log.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>

#include "tools/game_server/lib/GameServer.h"
#include "tools/game_server/lib/GameServerText.h"

namespace tools {

namespace {

using Json = nlohmann::json;
using server_text::IsSecretField;
using server_text::ParseForm;

constexpr std::string_view kMasterPrefix = "resource/master/";

// The accepted socket of this process that links the server's port to the
// peer's port: httplib gives a handler no socket, and a drop before any
// answer must close it before a byte is written.
int ConnectionSocket(int local_port, int peer_port) {
  for (int fd = 3; fd < 4096; ++fd) {
    sockaddr_in local{}, peer{};
    socklen_t len = sizeof(local);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET)
      continue;
    len = sizeof(peer);
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
    if (ntohs(local.sin_port) == local_port && ntohs(peer.sin_port) == peer_port) return fd;
  }
  return -1;
}

}  // namespace

void GameServer::Serve(const httplib::Request& req, httplib::Response& res) {
  std::string path = req.path.empty() ? std::string() : req.path.substr(1);
  LoggedRequest logged;
  logged.method = req.method;
  logged.path = path;
  std::optional<Fault> fault;
  {
    std::lock_guard lock(mutex_);
    ++arrived_;
    auto it = faults_.find(path);
    if (it != faults_.end() && !it->second.empty()) {
      fault = it->second.front();
      if (it->second.front().count != kAlways && --it->second.front().count <= 0)
        it->second.erase(it->second.begin());
    }
  }
  if (fault && fault->kind == FaultKind::Delay) {
    std::unique_lock lock(mutex_);
    stop_cv_.wait_for(lock, std::chrono::duration<double>(fault->delay_seconds),
                      [this] { return stopping_; });
  }
  Answer answer;
  const std::string header = req.get_header_value("X-RIDURAD");
  if (req.method == "GET")
    for (const char* name : kDownloadHeaders)
      if (req.has_header(name))
        logged.download_headers.push_back(std::string(name) + ": " + req.get_header_value(name));
  if (req.method == "GET" && path.rfind(kMasterPrefix, 0) == 0 && path.size() > kMasterPrefix.size() + 5 &&
      path.compare(path.size() - 5, 5, ".json") == 0) {
    answer = HandleTable(path.substr(kMasterPrefix.size(), path.size() - kMasterPrefix.size() - 5));
  } else if (std::optional<std::string> file = req.method == "GET" ? FileAt(path) : std::nullopt) {
    answer = {200, std::move(*file)};
  } else if (req.method == "POST") {
    const auto fields = ParseForm(req.body);
    std::map<std::string, std::string> form(fields.begin(), fields.end());
    for (const auto& [name, value] : fields)
      logged.form.emplace_back(name, IsSecretField(name) ? "***" : value);
    answer = HandleApi(path, form, header, logged);
  } else {
    answer = {404, ""};
  }
  if (fault) {
    switch (fault->kind) {
      case FaultKind::Status:
        answer = {fault->status, ""};
        break;
      case FaultKind::Delay:
        break;
      case FaultKind::NotJson:
        answer = {200, "<html>not json</html>"};
        break;
      case FaultKind::Code:
        answer = {200, Json{{"code", fault->code}, {"app_ver", "1.0.5"}}.dump()};
        break;
      case FaultKind::Undecipherable:
        answer = {200, "this is no cipher text"};
        break;
      case FaultKind::Body:
        answer = {200, fault->body};
        break;
      case FaultKind::Damaged:
        answer.body.resize(answer.body.size() / 2);
        break;
      case FaultKind::DropBeforeAnswer: {
        if (const int sock = ConnectionSocket(port_, req.remote_port); sock >= 0) shutdown(sock, SHUT_RDWR);
        answer = {500, ""};
        break;
      }
      case FaultKind::DropAfterStatusLine:
        logged.status = 200;
        Log(logged);
        res.status = 200;
        res.set_content_provider(64, "application/json",
                                 [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
  }
  logged.status = answer.status;
  Log(logged);
  res.status = answer.status;
  res.set_content(answer.body, "application/json");
}

}  // namespace tools
