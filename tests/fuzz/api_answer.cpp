// fuzz_api_answer: the game server's answers (game/net/) through the reader
// of their kind. The first byte picks the kind (standard/check,
// standard/myaccount, standard/handover_account, user/info, user/watch_ads,
// present/list, present/receive, shop/buy, asset/info); the rest is the body
// of a status-200 answer. Each answer is read over an earlier one. For a body
// that is refused: the answer read before is unchanged, field by field. For
// one that is taken: its code is a status (not 0); an account answer that
// succeeds carries an id and a pass; reading it again gives the same; an
// asset list handed to the downloader keeps only entries with safe paths and
// versions and sizes of 0 or more.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/codec/JsonRecord.h"
#include "engine/core/SceneObject.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/net/ApiRequests.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace Api = game::Api;

engine::World& QuietWorld() {
  static const std::unique_ptr<engine::World> world = [] {
    auto w = fuzz_support::MakeWorld(fuzz_support::Dir().Fresh("world"));
    fuzz_support::Quiet(w->log());
    return w;
  }();
  return *world;
}

// A request kind whose reader the target calls as a 200 answer would.
template <class R>
struct Probe : R {
  using R::R;
  bool Feed(std::string_view body) { return this->setJsonData(body); }
};

// Everything an answer holds, to compare.
template <class T>
std::string Dump(const T& a) {
  nlohmann::json j = nlohmann::json::object();
  j["code"] = a.code;
  j["app_ver"] = a.app_ver;
  j["message"] = a.message;
  j["user_id"] = a.user_id;
  j["response"] = engine::json::Write(a.response);
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An earlier answer of every kind: no record, a code the reader takes.
constexpr std::string_view kEarlier = R"({"code":2200,"app_ver":"9.9.9","message":"earlier","user_id":5})";

template <class R>
void FuzzKind(std::string_view body) {
  engine::World& world = QuietWorld();
  Probe<R> probe(world);
  FUZZ_CHECK(probe.Feed(kEarlier));
  const std::string before = Dump(probe.result);
  if (!probe.Feed(body)) {
    FUZZ_CHECK_MSG(Dump(probe.result) == before, "a refused answer changed the answer read before");
    return;
  }
  const auto& a = probe.result;
  FUZZ_CHECK_MSG(a.code != Api::Response::Base::CODE_INCOMPLETE, "a taken answer has a status");
  using T = std::decay_t<decltype(a)>;
  if constexpr (requires(std::string & why) { T::Complete(a, why); }) {
    std::string why;
    if (a.code == Api::Response::Base::CODE_SUCCESS) FUZZ_CHECK_MSG(T::Complete(a, why), why);
  }
  const std::string taken = Dump(a);
  Probe<R> again(world);
  FUZZ_CHECK(again.Feed(body));
  FUZZ_CHECK_MSG(Dump(again.result) == taken, "the same answer reads the same");
  if constexpr (std::is_same_v<R, Api::Request::Asset::Info>) {
    engine::SceneObject* holder = world.CreateObject("Downloader");
    auto* downloader = holder->AddComponent<game::AssetBundleDownloader>();
    downloader->TakeList(a.response.manifest, "fuzz");
    for (const auto& e : downloader->AssetBundleList()) {
      FUZZ_CHECK_MSG(game::AssetBundleDownloader::IsSafeListPath(e.path), e.path);
      FUZZ_CHECK(e.version >= 0 && e.size >= 0);
    }
    world.DestroyNow(holder);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view body = fuzz_support::AsText(data + 1, size - 1);
  switch (data[0] % 9) {
    case 0:
      FuzzKind<Api::Request::Standard::Check>(body);
      break;
    case 1:
      FuzzKind<Api::Request::Standard::Myaccount>(body);
      break;
    case 2:
      FuzzKind<Api::Request::Standard::HandoverAccount>(body);
      break;
    case 3:
      FuzzKind<Api::Request::User::Info>(body);
      break;
    case 4:
      FuzzKind<Api::Request::User::Ads>(body);
      break;
    case 5:
      FuzzKind<Api::Request::Present::PresentList>(body);
      break;
    case 6:
      FuzzKind<Api::Request::Present::PresentReceive>(body);
      break;
    case 7:
      FuzzKind<Api::Request::Payment::ShopPurchase>(body);
      break;
    default:
      FuzzKind<Api::Request::Asset::Info>(body);
      break;
  }
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
