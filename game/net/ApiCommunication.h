#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"
#include "game/net/ApiResponse.h"

namespace engine {
class World;
}

namespace game::Api {

// What every game-server request shares, whatever its answer kind: the
// address, the identity header, the time-out, the status codes of every
// outcome, the retry budget and the reaction to the two fatal server states.
// A request kind supplies its path (API_URL) and its form (addField).
//
// Callers poll once per frame: IsApiWait, then IsApiError, then IsRetry (at
// most RETRY_LIMIT more attempts, sending the same object again), then
// ErrorAction. Every attempt gets a fresh answer, and sending again drops the
// earlier transfer, so an attempt never reads another one's late answer.
// The object is bound to its World and to its own address while a transfer
// runs: it is neither copied nor moved.
class CommunicationBase {
 public:
  static constexpr int TIMEOUT_SECOUND = 5;  // default; the setting net.api_timeout overrides it
  static constexpr int RETRY_LIMIT = 3;
  static constexpr std::string_view kHeaderName = "X-RIDURAD";
  // The message of every answer the client makes itself.
  static constexpr std::string_view kClientErrorMessage = "通信に失敗しました";

  explicit CommunicationBase(engine::World& world) : world_(world) {}
  virtual ~CommunicationBase() = default;
  CommunicationBase(const CommunicationBase&) = delete;
  CommunicationBase& operator=(const CommunicationBase&) = delete;

  void Request();
  bool IsApiWait() const { return Answer().code == Response::Base::CODE_INCOMPLETE; }
  bool IsApiError();
  bool IsRetry();
  // On 2201, and on 2200 unless noMainte, opens the OK notice of the code
  // whose close returns to the title; otherwise runs action at once.
  void ErrorAction(const std::function<void()>& action, bool noMainte);
  void Reset();
  void Lock() { isExec_ = true; }
  void Unlock() { isExec_ = false; }
  bool IsExec() const { return isExec_; }
  int RetryCount() const { return retryCount_; }

  // The notice callback of the fatal states: stops all sound, ends the
  // connection strip and requests the title scene.
  static std::function<void()> ApiErrorCallBackTitle(engine::World& world);

  // The identity text "version;platform;id;pass" before enciphering; id and
  // pass are empty while the saved pass is absent. A secret: never logged.
  static std::string IdentityText(engine::World& world);

  virtual const Response::Base& Answer() const = 0;

 protected:
  virtual std::string_view API_URL() const = 0;
  virtual void addField(engine::HttpFields& form) = 0;
  // A fresh answer of the kind.
  virtual void ClearAnswer() = 0;
  virtual Response::Base& MutableAnswer() = 0;
  // Reads a 200 body into the answer; false (logged, answer untouched) for a
  // body that is not a JSON object of the answer's shape.
  virtual bool setJsonData(std::string_view json_text) = 0;

  engine::World& world() { return world_; }
  // Logs why an answer did not read, naming the path, never the body.
  void LogBadAnswer(const std::string& why);

 private:
  void OnComplete(const engine::HttpResponse& response);
  void SetClientError(int code);

  engine::World& world_;
  int retryCount_ = 0;
  bool isExec_ = false;
  engine::HttpHandle transfer_;
};

namespace detail {
// Parses an answer and reads its common members into common; nullopt with
// the fault in why for a body of the wrong shape (not a JSON object, no
// "code", code 0, a common member of the wrong type).
std::optional<nlohmann::json> ParseAnswer(std::string_view text, Response::Base& common, std::string& why);
}  // namespace detail

// The generic request over its answer kind T (derived from Response::Base,
// with a described `response` record).
template <class T>
class Communication : public CommunicationBase {
 public:
  using CommunicationBase::CommunicationBase;
  T result;
  const Response::Base& Answer() const override { return result; }

 protected:
  void ClearAnswer() override { result = T(); }
  Response::Base& MutableAnswer() override { return result; }
  // Defined in game/net/ApiCommunicationRead.h; the request kinds are
  // compiled once, in the ApiRequests*.cpp sources.
  bool setJsonData(std::string_view json_text) override;
};

}  // namespace game::Api
