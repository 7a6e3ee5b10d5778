#include "game/net/ApiCommunication.h"

#include "engine/codec/JsonRecord.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/LogText.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/frame/SceneControl.h"
#include "game/frame/Utility.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/sound/Snd.h"
#include "game/net/ConnectionView.h"
#include "game/net/URLAccess.h"
#include "game/net/VYRWebRequest.h"

namespace game::Api {

namespace detail {

std::optional<nlohmann::json> ParseAnswer(std::string_view text, Response::Base& common, std::string& why) {
  // The outside-text parse: a nesting no answer has is refused before it is built.
  std::string fault;
  std::optional<nlohmann::json> parsed = engine::ParseOutsideJson(text, &fault);
  if (!parsed) return why = "the answer is not JSON: " + fault, std::nullopt;
  nlohmann::json j = std::move(*parsed);
  if (!j.is_object()) return why = "the answer is not a JSON object", std::nullopt;
  const auto code = j.find("code");
  if (code == j.end() || code->is_null()) return why = "the answer has no \"code\"", std::nullopt;
  if (!code->is_number_integer()) return why = "\"code\" is not an integer", std::nullopt;
  if (!engine::FitsInteger<int>(*code) || code->get<int>() == 0)
    return why = "\"code\" " + code->dump() + " is no status", std::nullopt;
  common.code = code->get<int>();
  auto text_member = [&](const char* name, std::string& out) {
    const auto it = j.find(name);
    if (it == j.end() || it->is_null()) return out = std::string(), true;
    if (!it->is_string()) return why = std::string("\"") + name + "\" is not a text", false;
    return out = it->get<std::string>(), true;
  };
  if (!text_member("app_ver", common.app_ver) || !text_member("message", common.message)) return std::nullopt;
  const auto user = j.find("user_id");
  if (user != j.end() && !user->is_null()) {
    if (!user->is_number_integer() || !engine::FitsInteger<int>(*user))
      return why = "\"user_id\" is not an integer", std::nullopt;
    common.user_id = user->get<int>();
  } else {
    common.user_id = 0;
  }
  return j;
}

}  // namespace detail

std::string CommunicationBase::IdentityText(engine::World& world) {
  const UserData& user = world.State<GlobalData>().SaveData.userData;
  std::string text = world.settings().GetString("app_version");
  text += ";" + std::to_string(static_cast<int>(Utility::GetPlatformID())) + ";";
  if (user.uuid)
    text += user.userID.value_or(std::string()) + ";" + *user.uuid;
  else
    text += ";";
  return text;
}

void CommunicationBase::Request() {
  isExec_ = true;
  // A fresh answer for this attempt; the retry count stays.
  ClearAnswer();
  engine::HttpRequest request;
  request.method = engine::HttpRequest::Method::Post;
  addField(request.form);
  request.url = URLAccess::ApiURL(world_) + std::string(URLAccess::API_URL) + std::string(API_URL());
  world_.log().Info("API Request: " + request.url);
  request.headers.emplace_back(std::string(kHeaderName),
                               MasterAccess(world_).EncryptMaster(IdentityText(world_)));
  request.connect_timeout = URLAccess::ApiTimeout(world_);
  request.total_timeout = URLAccess::ApiTimeout(world_);
  request.max_body_bytes = URLAccess::MaxAnswerBytes(world_);
  // Replacing the handle cancels an attempt still under way.
  transfer_ =
      VYRWebRequest::Request(world_, request, [this](const engine::HttpResponse& r) { OnComplete(r); });
}

void CommunicationBase::SetClientError(int code) {
  Response::Base& a = MutableAnswer();
  a.code = code;
  a.app_ver = "1.0.0";
  a.user_id = 0;
  a.message = std::string(kClientErrorMessage);
}

void CommunicationBase::LogBadAnswer(const std::string& why) {
  world_.log().Error("API Error. " + std::string(API_URL()) + ": " + why);
}

void CommunicationBase::OnComplete(const engine::HttpResponse& r) {
  if (r.outcome == engine::HttpOutcome::Answered && r.status >= 400) {
    world_.log().Error("API " + std::string(API_URL()) + ": HTTP status " + std::to_string(r.status));
    SetClientError(Response::Base::CODE_HTTP_ERROR);
    world_.log().Error("API Error. RequestError");
    return;
  }
  if (r.outcome != engine::HttpOutcome::Answered) {
    world_.log().Error("API " + std::string(API_URL()) + ": " + engine::LogOutside(r.error));
    SetClientError(Response::Base::CODE_NETWORK_ERROR);
    // No answer at all (the time-out among them): no further attempt.
    if (r.status == 0) retryCount_ = RETRY_LIMIT;
    world_.log().Error("API Error. NetworkError");
    return;
  }
  if (r.status == 200) {
    // A body of the wrong shape would leave the caller waiting: it ends as
    // an unexpected answer.
    if (!setJsonData(r.body)) SetClientError(Response::Base::CODE_UNEXPECTED);
    return;
  }
  world_.log().Error("API Error. ResponseCode Error(" + std::to_string(r.status) + ")");
  SetClientError(Response::Base::CODE_UNEXPECTED);
}

bool CommunicationBase::IsApiError() {
  const int code = Answer().code;
  if (code == Response::Base::CODE_MAINTENANCE || code == Response::Base::CODE_VERSION_UP)
    retryCount_ = RETRY_LIMIT + 1;
  if (code == Response::Base::CODE_INCOMPLETE) return false;
  return code != Response::Base::CODE_SUCCESS;
}

bool CommunicationBase::IsRetry() {
  ++retryCount_;
  if (retryCount_ > RETRY_LIMIT) return false;
  ClearAnswer();
  return true;
}

void CommunicationBase::Reset() {
  retryCount_ = 0;
  ClearAnswer();
  isExec_ = false;
  transfer_.Cancel();
}

void CommunicationBase::ErrorAction(const std::function<void()>& action, bool noMainte) {
  const Response::Base& a = Answer();
  if (a.code == Response::Base::CODE_VERSION_UP ||
      (a.code == Response::Base::CODE_MAINTENANCE && !noMainte)) {
    DialogRoot::OpenDialog_OK(world_, a.GetErrorTitle(), a.GetErrorBody(), a.GetErrorButton1(),
                              ApiErrorCallBackTitle(world_));
    return;
  }
  if (action) action();
}

std::function<void()> CommunicationBase::ApiErrorCallBackTitle(engine::World& world) {
  return [&world] {
    Snd::Stop(world);
    ConnectionView::End(world);
    SceneControl::SetNowScene(world, SceneControl::SCENE::TITLE);
  };
}

}  // namespace game::Api
