#include "engine/platform/DeviceInfo.h"

#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace engine {

namespace {
#if defined(_WIN32)
constexpr const char* kBuildOs = "Windows";
#elif defined(__APPLE__)
constexpr const char* kBuildOs = "macOS";
#else
constexpr const char* kBuildOs = "Linux";
#endif

std::string Read(World& world, const char* key, const char* fallback) {
  std::string value = world.settings().GetString(key);
  return value.empty() ? std::string(fallback) : value;
}
}  // namespace

DeviceInfo DeviceInfo::Of(World& world) {
  DeviceInfo info;
  info.model = Read(world, kModelSetting, "Desktop");
  info.operating_system = Read(world, kOsSetting, kBuildOs);
  info.app_version = world.settings().GetString("app_version");
  info.language = Read(world, kLanguageSetting, "Japanese");
  return info;
}

}  // namespace engine
