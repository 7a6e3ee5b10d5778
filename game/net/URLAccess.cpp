#include "game/net/URLAccess.h"

#include "engine/core/SettingLimits.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"

namespace game {

namespace {

std::string Setting(engine::World& world, std::string_view key) { return world.settings().GetString(key); }

std::string UnderResourceHost(engine::World& world, std::string_view tail) {
  const std::string host = Setting(world, URLAccess::kResHostSetting);
  return host.empty() ? std::string() : host + std::string(tail);
}

}  // namespace

std::string URLAccess::ApiURL(engine::World& world) { return Setting(world, kApiHostSetting); }
std::string URLAccess::MasterURL(engine::World& world) { return UnderResourceHost(world, MASTER_URL); }
std::string URLAccess::AssetBundleURL(engine::World& world) {
  return UnderResourceHost(world, ASSETBUNDLE_URL);
}

double URLAccess::ApiTimeout(engine::World& world) {
  const double t = engine::TimeoutSetting(world, kApiTimeoutSetting, 5.0);
  return t > 0 ? t : 5.0;
}

std::int64_t URLAccess::MaxAnswerBytes(engine::World& world) {
  return engine::ByteCountSetting(world, kMaxAnswerBytesSetting, engine::HttpRequest::kDefaultMaxBodyBytes);
}

std::string URLAccess::TERMS_URL(engine::World& world) { return Setting(world, "url.terms"); }
std::string URLAccess::PRIVACYPOLICY_URL(engine::World& world) {
  return Setting(world, "url.privacy_policy");
}
std::string URLAccess::ONLINEMANUAL_URL(engine::World& world) { return Setting(world, "url.online_manual"); }
std::string URLAccess::TWITTER_URL(engine::World& world) { return Setting(world, "url.social"); }
std::string URLAccess::TOKUTEI_URL(engine::World& world) { return Setting(world, "url.legal_notice"); }
std::string URLAccess::STORE_URL(engine::World& world) { return Setting(world, "url.store"); }

}  // namespace game
