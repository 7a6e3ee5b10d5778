#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

// The base addresses of the game server, the master data and the asset
// bundles, and the web pages other screens open: all settings. An empty base
// address (the default) makes every request fail at once: the game plays
// offline until a server is configured.
struct URLAccess {
  static constexpr std::string_view kApiHostSetting = "url.api";             // CGI_SERVER_HOST, ends in "/"
  static constexpr std::string_view kResHostSetting = "url.resource";        // RES_SERVER_HOST, ends in "/"
  static constexpr std::string_view kApiTimeoutSetting = "net.api_timeout";  // seconds, default 5
  // The most bytes of a game-server answer or a master download (16 MiB unless set).
  static constexpr std::string_view kMaxAnswerBytesSetting = "net.max_answer_bytes";
  static constexpr std::string_view MASTER_URL = "resource/master/";
  static constexpr std::string_view ASSETBUNDLE_URL = "AssetBundleResources/android/";
  static constexpr std::string_view PLATFORM = "android";
  static constexpr std::string_view API_URL = "";

  static std::string ApiURL(engine::World& world);
  // Empty while the content base is empty, so that nothing is fetched.
  static std::string MasterURL(engine::World& world);
  static std::string AssetBundleURL(engine::World& world);
  // The request time-out of game-server requests in seconds (5 unless set).
  static double ApiTimeout(engine::World& world);
  static std::int64_t MaxAnswerBytes(engine::World& world);

  static std::string TERMS_URL(engine::World& world);
  static std::string PRIVACYPOLICY_URL(engine::World& world);
  static std::string ONLINEMANUAL_URL(engine::World& world);
  static std::string TWITTER_URL(engine::World& world);
  static std::string TOKUTEI_URL(engine::World& world);
  static std::string STORE_URL(engine::World& world);
};

}  // namespace game
