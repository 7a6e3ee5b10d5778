#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/JsonRecord.h"
#include "engine/core/Json.h"
#include "game/net/ApiCommunication.h"

// The answer reading of Communication<T>, apart so that the users of the
// request kinds need no JSON library: the ApiRequests*.cpp sources include it and
// compile the request kinds of ApiRequests.h there.
namespace game::Api {

template <class T>
bool Communication<T>::setJsonData(std::string_view json_text) {
  T fresh;
  std::string why;
  std::optional<nlohmann::json> j = detail::ParseAnswer(json_text, fresh, why);
  if (!j) return LogBadAnswer(why), false;
  if (auto it = j->find("response"); it != j->end() && !it->is_null()) {
    if (!it->is_object()) return LogBadAnswer("\"response\" is not an object"), false;
    if (!engine::json::Read(*it, fresh.response, why)) return LogBadAnswer("response: " + why), false;
  }
  // A success whose record lacks what later requests are built from is no
  // success: it ends as an unexpected answer and nothing is taken from it.
  if constexpr (requires { T::Complete(fresh, why); }) {
    if (fresh.code == Response::Base::CODE_SUCCESS && !T::Complete(fresh, why))
      return LogBadAnswer(why), false;
  }
  result = std::move(fresh);
  return true;
}

}  // namespace game::Api
