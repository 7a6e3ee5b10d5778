#include "tools/game_server/lib/GameServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/resource/ResourcePath.h"

namespace tools {

namespace {

using Json = nlohmann::json;

constexpr int kCodeSuccess = 100;
constexpr int kCodeMaintenance = 2200;
constexpr int kCodeVersionUp = 2201;
constexpr int kStoneItemId = 1002;
constexpr std::string_view kMasterPrefix = "resource/master/";

std::string Digest(const std::string& phrase, std::size_t size) {
  const auto d = engine::codec::Sha256(phrase);
  return std::string(reinterpret_cast<const char*>(d.data()), size);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string UrlDecode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out.push_back(' ');
    } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// The form fields of a form-encoded body, in their order.
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string_view part(body.data() + start, end - start);
    const auto eq = part.find('=');
    if (!part.empty())
      out.emplace_back(UrlDecode(part.substr(0, eq)),
                       eq == std::string_view::npos ? std::string() : UrlDecode(part.substr(eq + 1)));
    start = end + 1;
  }
  return out;
}

bool IsSecretField(const std::string& name) { return name == "pass" || name == "handover_pass"; }

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  parts.push_back(cur);
  return parts;
}

// The identity text with its pass (the fourth part) masked.
std::string MaskIdentity(const std::string& plain) {
  auto parts = Split(plain, ';');
  if (parts.size() >= 4 && !parts[3].empty()) parts[3] = "***";
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ";" : "") + parts[i];
  return out;
}

std::int64_t DayNumber() {
  using namespace std::chrono;
  return duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
}

// Minutes from now to the server's next day (UTC midnight), at least 1.
int MinutesToNextDay() {
  using namespace std::chrono;
  const auto now = duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
  const int left = static_cast<int>(24 * 60 - now % (24 * 60));
  return left < 1 ? 1 : left;
}

int ToInt(const std::string& s, int def) {
  try {
    std::size_t used = 0;
    const int v = std::stoi(s, &used);
    return used == s.size() ? v : def;
  } catch (...) {
    return def;
  }
}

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

GameServer::GameServer(Config config)
    : config_(std::move(config)), key_(Digest(config_.key_phrase, 32)), iv_(Digest(config_.iv_phrase, 16)) {
  state_ = config_.start_state.is_object() ? config_.start_state : Json::object();
  if (!config_.state_file.empty()) {
    std::ifstream in(config_.state_file);
    if (in) {
      Json loaded = Json::parse(in, nullptr, false);
      if (loaded.is_object()) state_ = std::move(loaded);
    }
  }
  if (!state_.contains("mode")) state_["mode"] = "normal";
  if (!state_.contains("app_ver")) state_["app_ver"] = "1.0.5";
  if (!state_.contains("next_user_id")) state_["next_user_id"] = 100001;
  if (!state_.contains("accounts") || !state_["accounts"].is_object()) state_["accounts"] = Json::object();
  tree_asset_list_ = TreeAssetList();
}

GameServer::~GameServer() { Stop(); }

std::string GameServer::Encrypt(const std::string& plain) const {
  auto c = engine::codec::AesCbcEncrypt(key_, iv_, plain);
  return c ? engine::codec::Base64Encode(*c) : std::string();
}

std::optional<std::string> GameServer::Decrypt(const std::string& cipher) const {
  auto bytes = engine::codec::Base64Decode(cipher);
  if (!bytes) return std::nullopt;
  return engine::codec::AesCbcDecrypt(key_, iv_, *bytes);
}

bool GameServer::Start(int port) {
  {
    // The state lives in its file from the start on, changed or not.
    std::lock_guard lock(mutex_);
    if (!config_.state_file.empty() && !std::filesystem::exists(config_.state_file)) SaveState();
  }
  http_ = std::make_unique<httplib::Server>();
  // One request per connection, and a short read wait: a stop never waits
  // for an idle connection of a client.
  http_->set_keep_alive_max_count(1);
  http_->set_read_timeout(1, 0);
  auto serve = [this](const httplib::Request& req, httplib::Response& res) {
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
  };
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

void GameServer::ScriptFault(const std::string& path, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[path].push_back(std::move(fault));
}

void GameServer::ClearFaults(const std::string& path) {
  std::lock_guard lock(mutex_);
  faults_.erase(path);
}

void GameServer::ReplaceTable(const std::string& name, const std::string& plain_json) {
  std::lock_guard lock(mutex_);
  replaced_tables_[name] = plain_json;
}

void GameServer::SetAssetList(Json list) {
  std::lock_guard lock(mutex_);
  asset_list_ = std::move(list);
}

void GameServer::PutFile(const std::string& path, std::string body) {
  std::lock_guard lock(mutex_);
  files_[path] = std::move(body);
}

std::optional<std::string> GameServer::FileAt(const std::string& path) const {
  {
    std::lock_guard lock(mutex_);
    const auto it = files_.find(path);
    if (it != files_.end()) return it->second;
  }
  // A file of the server tree: every segment a safe name, so no request
  // reaches outside the tree.
  if (config_.server_tree.empty() || path.empty()) return std::nullopt;
  for (const std::string& segment : Split(path, '/'))
    if (!engine::IsSafeName(segment)) return std::nullopt;
  const std::filesystem::path file = config_.server_tree / path;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<nlohmann::json> GameServer::TreeAssetList() const {
  if (config_.server_tree.empty()) return std::nullopt;
  std::ifstream in(config_.server_tree / kAssetListFile, std::ios::binary);
  if (!in) return std::nullopt;
  Json list = Json::parse(in, nullptr, false);
  if (!list.is_array()) return std::nullopt;
  return list;
}

void GameServer::SetMode(const std::string& mode) {
  std::lock_guard lock(mutex_);
  state_["mode"] = mode;
}

std::vector<GameServer::LoggedRequest> GameServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int GameServer::Arrived() const {
  std::lock_guard lock(mutex_);
  return arrived_;
}

Json GameServer::StateCopy() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void GameServer::SetLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void GameServer::Log(const LoggedRequest& r) {
  std::lock_guard lock(mutex_);
  requests_.push_back(r);
  if (!sink_) return;
  std::string line = r.method + " /" + r.path + " -> " + std::to_string(r.status);
  for (const auto& [name, value] : r.form) line += " " + name + "=" + value;
  if (!r.header.empty()) line += " [" + r.header + "]";
  sink_(line);
}

GameServer::Answer GameServer::HandleTable(const std::string& name) {
  if (!engine::IsSafeName(name)) return {404, ""};
  {
    std::lock_guard lock(mutex_);
    auto it = replaced_tables_.find(name);
    if (it != replaced_tables_.end()) return {200, Encrypt(it->second)};
  }
  std::ifstream in(config_.resource_dir / "MasterData" / name, std::ios::binary);
  if (!in) return {404, ""};
  std::stringstream ss;
  ss << in.rdbuf();
  return {200, ss.str()};
}

Json GameServer::Envelope(int code, Json response, const Json* account) const {
  int user_id = 0;
  if (account) user_id = ToInt((*account).value("user_id", std::string()), 0);
  return Json{{"code", code},
              {"app_ver", state_.value("app_ver", std::string("1.0.5"))},
              {"message", ""},
              {"user_id", user_id},
              {"response", response.is_null() ? Json::object() : std::move(response)}};
}

Json* GameServer::AccountFor(const std::string& header_plain) {
  const auto parts = Split(header_plain, ';');
  if (parts.size() != 4 || parts[2].empty()) return nullptr;
  auto& accounts = state_["accounts"];
  auto it = accounts.find(parts[2]);
  if (it == accounts.end() || it->value("pass", std::string()) != parts[3]) return nullptr;
  return &*it;
}

std::string GameServer::RandomPass() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device rd;
  std::string pass;
  for (int i = 0; i < 24; ++i) pass.push_back(kChars[rd() % (sizeof(kChars) - 1)]);
  return pass;
}

void GameServer::RefreshDay(Json& account) {
  const std::int64_t today = DayNumber();
  if (account.value("ads_day", std::int64_t{-1}) != today) {
    account["ads_day"] = today;
    account["ads_left"] = config_.ads_per_day;
  }
}

std::string GameServer::PresentListText(const Json& account) const {
  Json list = Json::array();
  for (const auto& p : account.value("presents", Json::array()))
    if (!p.value("received", false))
      list.push_back(Json{{"present_id", p.value("present_id", 0)},
                          {"present_type", p.value("present_type", 0)},
                          {"item_id", p.value("item_id", 0)},
                          {"amount", p.value("amount", 0)},
                          {"message", p.value("message", std::string())}});
  return Encrypt(list.dump());
}

void GameServer::MarkReceived(Json& account, const std::string& receive_id) {
  if (receive_id.empty()) return;
  auto plain = Decrypt(receive_id);
  if (!plain) return;
  Json rec = Json::parse(*plain, nullptr, false);
  if (!rec.is_object() || !rec["receiveList"].is_array()) return;
  for (const auto& entry : rec["receiveList"]) {
    if (!entry.is_string()) continue;
    const auto parts = Split(entry.get<std::string>(), '-');
    if (parts.size() != 2) continue;
    const int type = ToInt(parts[0], -1), id = ToInt(parts[1], -1);
    for (auto& p : account["presents"])
      if (p.value("present_type", 0) == type && p.value("present_id", 0) == id) p["received"] = true;
  }
}

GameServer::Answer GameServer::HandleApi(const std::string& endpoint,
                                         const std::map<std::string, std::string>& form,
                                         const std::string& header_text, LoggedRequest& logged) {
  std::lock_guard lock(mutex_);
  std::optional<std::string> header_plain;
  if (!header_text.empty()) header_plain = Decrypt(header_text);
  if (header_plain) logged.header = MaskIdentity(*header_plain);
  const std::string mode = state_.value("mode", std::string("normal"));
  if (mode == "maintenance") return {200, Envelope(kCodeMaintenance, {}, nullptr).dump()};
  if (mode == "version_up") return {200, Envelope(kCodeVersionUp, {}, nullptr).dump()};
  auto field = [&](const std::string& name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
  };

  if (endpoint == "standard/check") return {200, Envelope(kCodeSuccess, {}, nullptr).dump()};
  if (endpoint == "standard/myaccount") {
    const int id = state_.value("next_user_id", 100001);
    state_["next_user_id"] = id + 1;
    Json account{
        {"user_id", std::to_string(id)}, {"pass", RandomPass()},      {"stone_count", 0},
        {"free_stone_count", 0},         {"presents", Json::array()}, {"handover_pass", RandomPass()}};
    RefreshDay(account);
    state_["accounts"][std::to_string(id)] = account;
    SaveState();
    return {200,
            Envelope(kCodeSuccess, {{"user_id", account["user_id"]}, {"pass", account["pass"]}}, &account)
                .dump()};
  }
  if (endpoint == "standard/handover_account") {
    const std::string id = field("id");
    auto& accounts = state_["accounts"];
    auto it = accounts.find(id);
    if (it == accounts.end() || field("handover_pass").empty() ||
        it->value("handover_pass", std::string()) != field("handover_pass"))
      return {403, ""};
    (*it)["handover_pass"] = RandomPass();
    SaveState();
    return {200, Envelope(kCodeSuccess, {{"user_id", ToInt(id, 0)}, {"pass", (*it)["pass"]}}, &*it).dump()};
  }
  Json* account = header_plain ? AccountFor(*header_plain) : nullptr;
  if (!account) return {403, ""};
  Json& a = *account;
  if (endpoint == "user/info")
    return {200,
            Envelope(kCodeSuccess,
                     {{"stone_count", a["stone_count"]}, {"free_stone_count", a["free_stone_count"]}}, &a)
                .dump()};
  auto ads_numbers = [&] {
    RefreshDay(a);
    const int left = a.value("ads_left", 0);
    const int wait = left > 0 ? 0 : MinutesToNextDay();
    return Json{{"daily_count", left}, {"disactive_minute", wait % 60}, {"disactive_hour", wait / 60}};
  };
  if (endpoint == "user/watch_ads") {
    RefreshDay(a);
    if (a.value("ads_left", 0) <= 0) return {409, ""};
    a["ads_left"] = a.value("ads_left", 0) - 1;
    SaveState();
    return {200, Envelope(kCodeSuccess, ads_numbers(), &a).dump()};
  }
  if (endpoint == "present/list" || endpoint == "present/receive") {
    MarkReceived(a, field("receive_id"));
    SaveState();
    Json response = endpoint == "present/list" ? ads_numbers() : Json::object();
    response["present_list"] = PresentListText(a);
    return {200, Envelope(kCodeSuccess, std::move(response), &a).dump()};
  }
  if (endpoint == "shop/buy") {
    const int shop_id = ToInt(field("shop_item_id"), -1);
    const int count = ToInt(field("buy_count"), 0);
    if (count <= 0) return {400, ""};
    std::ifstream in(config_.resource_dir / "MasterData" / "MstShopLineup", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto plain = Decrypt(ss.str());
    const Json rows = plain ? Json::parse(*plain, nullptr, false) : Json();
    const Json* row = nullptr;
    if (rows.is_array())
      for (const auto& r : rows)
        if (r.is_object() && r.value("mst_id", -1) == shop_id &&
            r.value("payment_item_id", 0) == kStoneItemId)
          row = &r;
    if (!row) return {404, ""};
    const long long cost = static_cast<long long>(row->value("price", 0)) * count;
    const long long free_stones = a.value("free_stone_count", 0), paid = a.value("stone_count", 0);
    if (cost > free_stones + paid) return {409, ""};
    // Free stones are spent first.
    const long long from_free = std::min(cost, free_stones);
    a["free_stone_count"] = free_stones - from_free;
    a["stone_count"] = paid - (cost - from_free);
    const int present_id = state_.value("next_present_id", 1);
    state_["next_present_id"] = present_id + 1;
    a["presents"].push_back(Json{{"present_id", present_id},
                                 {"present_type", 1},
                                 {"item_id", row->value("item_id", 0)},
                                 {"amount", count},
                                 {"message", "shop"},
                                 {"received", false}});
    SaveState();
    return {200, Envelope(kCodeSuccess,
                          {{"stone_count", a["stone_count"]},
                           {"free_stone_count", a["free_stone_count"]},
                           {"present_list", PresentListText(a)}},
                          &a)
                     .dump()};
  }
  if (endpoint == "asset/info") {
    Json list = asset_list_        ? *asset_list_
                : tree_asset_list_ ? *tree_asset_list_
                                   : state_.value("assets", Json::array());
    return {200, Envelope(kCodeSuccess, {{"manifest", list}}, &a).dump()};
  }
  return {404, ""};
}

void GameServer::SaveState() {
  if (config_.state_file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(config_.state_file.parent_path(), ec);
  const auto tmp = config_.state_file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << state_.dump(1);
    if (!out) return;
  }
  std::filesystem::rename(tmp, config_.state_file, ec);
}

}  // namespace tools
