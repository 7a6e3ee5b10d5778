#pragma once
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Json.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tools {

// A loopback stand-in for the game server and the content server, for tests
// (port 0) and local play. Every path is served under one base address:
//   POST <base><endpoint> for the nine game endpoints ("standard/check", ...),
//   GET  <base>resource/master/<name>.json for the version list and tables,
//   GET  <base><path> for the files of the content builder's server tree
//        (bundles and "android" under "AssetBundleResources/android/").
// With a server tree, "asset/info" answers its asset list (asset_list.json)
// unless a test set one.
//
// State (mode, accounts with stones, presents, advert viewings and handover
// pass) is a JSON object: the start state comes from a file or a value, and
// with a state file every change is written back atomically, so an account
// made in one run logs in the next. The state's "new_account" object names
// what a new account begins with: "stone_count", "free_stone_count" and
// "presents" (each with "present_type", "item_id", "amount", "message"; ids
// are given from "next_present_id"). A received present of stones (item
// 1002) adds its amount to the account's free stones. Secrets (account and handover passes,
// the identity header) never reach the request log: passes are masked.
class GameServer {
 public:
  struct Config {
    std::filesystem::path resource_dir;  // the built resource tree: MasterData/<name>
    std::filesystem::path server_tree;   // the built server tree; empty: none served
    std::string key_phrase;              // the master cipher's pass phrases
    std::string iv_phrase;
    std::filesystem::path state_file;                       // read at start when it exists, written on change
    nlohmann::json start_state = nlohmann::json::object();  // used when no state file exists
    int ads_per_day = 5;
  };

  // A scripted misbehaviour of one path for its next `count` requests
  // (kAlways: every request from then on).
  enum class FaultKind {
    Status,               // answers `status` with an empty body
    Delay,                // a stall: holds the answer `delay_seconds`, sending nothing, then answers normally
    DropBeforeAnswer,     // closes the connection without a byte of answer
    DropAfterStatusLine,  // sends status line and headers, then closes
    NotJson,              // 200 with a body that is no JSON
    Code,                 // 200 with {"code": code} (0, 2200, 2201, ...)
    Undecipherable,       // 200 with a body that is no cipher text
    Body,                 // 200 with `body` as it stands
    Damaged,              // 200 with the normal answer's first half only (a zip without its directory)
  };
  static constexpr int kAlways = -1;
  struct Fault {
    FaultKind kind = FaultKind::Status;
    int count = 1;
    int status = 500;
    double delay_seconds = 0;
    int code = 0;
    std::string body;

    static Fault Of(FaultKind kind, int count = 1) {
      Fault f;
      f.kind = kind;
      f.count = count;
      return f;
    }
    static Fault WithStatus(int status, int count = 1) {
      Fault f = Of(FaultKind::Status, count);
      f.status = status;
      return f;
    }
    static Fault Delayed(double seconds, int count = 1) {
      Fault f = Of(FaultKind::Delay, count);
      f.delay_seconds = seconds;
      return f;
    }
    static Fault WithCode(int code, int count = 1) {
      Fault f = Of(FaultKind::Code, count);
      f.code = code;
      return f;
    }
    static Fault WithBody(std::string body, int count = 1) {
      Fault f = Of(FaultKind::Body, count);
      f.body = std::move(body);
      return f;
    }
  };

  // One served request as logged: secrets masked.
  struct LoggedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> form;
    std::string header;  // the deciphered identity header, pass masked; empty when none
    // The download headers of a GET, as "Name: value", in the order of
    // kDownloadHeaders, for those that came.
    std::vector<std::string> download_headers;
    int status = 0;
  };

  static constexpr const char* kAssetListFile = "asset_list.json";  // in the server tree
  static constexpr const char* kDownloadHeaders[] = {"Content-Type", "Accepted", "Cache-Control",
                                                     "X-Rorazidev"};

  explicit GameServer(Config config);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free port) on a thread of its own.
  bool Start(int port = 0);
  void Stop();
  int Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // path: an endpoint ("user/info") or a table download ("resource/master/MstItem.json").
  void ScriptFault(const std::string& path, Fault fault);
  // Drops the faults still scripted for path (a kAlways one included).
  void ClearFaults(const std::string& path);
  // Serves this plain JSON text (enciphered on the way out) for a table or "list".
  void ReplaceTable(const std::string& name, const std::string& plain_json);
  void SetAssetList(nlohmann::json list);
  // Serves these bytes for a GET of path ("AssetBundleResources/android/a.zip"), as stored.
  void PutFile(const std::string& path, std::string body);
  void SetMode(const std::string& mode);  // "normal", "maintenance", "version_up"
  // An unreceived present for the account of user_id; false when there is
  // no such account.
  bool AddPresent(const std::string& user_id, int present_id, int present_type, int item_id, int amount,
                  const std::string& message);
  // The account's paid and free stones; false when there is no such account.
  bool SetStones(const std::string& user_id, int stone_count, int free_stone_count);

  std::vector<LoggedRequest> Requests() const;
  // Requests that have arrived, counted before any scripted delay.
  int Arrived() const;
  nlohmann::json StateCopy() const;
  // Called with each logged line (masked) as it happens; for the executable.
  void SetLogSink(std::function<void(const std::string&)> sink);

  // The master cipher of the server, for tests that read what it sends.
  std::string Encrypt(const std::string& plain) const;
  std::optional<std::string> Decrypt(const std::string& cipher) const;

 private:
  static constexpr int kCodeSuccess = 100;
  static constexpr int kCodeMaintenance = 2200;
  static constexpr int kCodeVersionUp = 2201;

  std::optional<std::string> FileAt(const std::string& path) const;
  std::optional<nlohmann::json> TreeAssetList() const;
  struct Answer {
    int status = 200;
    std::string body;
  };
  // Answers one request: a scripted fault, then the route.
  void Serve(const httplib::Request& req, httplib::Response& res);
  Answer HandleApi(const std::string& endpoint, const std::map<std::string, std::string>& form,
                   const std::string& header_text, LoggedRequest& logged);
  Answer HandleTable(const std::string& name);
  // The endpoints of a logged-in account's adverts, presents and shop,
  // under the lock; 404 for any other endpoint.
  Answer HandleAccountEndpoint(const std::string& endpoint, nlohmann::json& account,
                               const std::map<std::string, std::string>& form);
  // "shop/buy" with its two form fields, under the lock.
  Answer BuyFromShop(nlohmann::json& account, const std::string& shop_item_id, const std::string& buy_count);
  nlohmann::json* AccountFor(const std::string& header_plain);
  nlohmann::json Envelope(int code, nlohmann::json response, const nlohmann::json* account) const;
  std::string PresentListText(const nlohmann::json& account) const;
  void MarkReceived(nlohmann::json& account, const std::string& receive_id);
  // The stones and presents the start state's "new_account" gives.
  void GiveNewAccountGifts(nlohmann::json& account);
  void RefreshDay(nlohmann::json& account);
  void SaveState();
  std::string RandomPass();
  void Log(const LoggedRequest& r);

  Config config_;
  std::string key_;
  std::string iv_;
  // Deletes the listener where its type is complete (GameServerListener.cpp), so
  // that the rest of the server compiles without the HTTP library.
  struct HttpServerDeleter {
    void operator()(httplib::Server* server) const;
  };
  std::unique_ptr<httplib::Server, HttpServerDeleter> http_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable stop_cv_;
  bool stopping_ = false;
  nlohmann::json state_;
  std::map<std::string, std::vector<Fault>> faults_;
  std::map<std::string, std::string> replaced_tables_;
  std::map<std::string, std::string> files_;
  std::optional<nlohmann::json> asset_list_;
  std::optional<nlohmann::json> tree_asset_list_;  // the server tree's list, read at start
  std::vector<LoggedRequest> requests_;
  int arrived_ = 0;
  std::function<void(const std::string&)> sink_;
};

}  // namespace tools
