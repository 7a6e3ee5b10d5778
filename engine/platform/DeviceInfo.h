#pragma once
#include <string>

namespace engine {

class World;

// What the game may tell about the device it runs on. Each fact is read from
// a setting so that a run (or a test) can fix it; the defaults describe this
// desktop build.
struct DeviceInfo {
  static constexpr const char* kModelSetting = "device.model";        // default "Desktop"
  static constexpr const char* kOsSetting = "device.os";              // default: the build's OS name
  static constexpr const char* kLanguageSetting = "device.language";  // default "Japanese"
  std::string model;
  std::string operating_system;
  std::string app_version;  // the setting "app_version"
  std::string language;     // the system language's English name

  static DeviceInfo Of(World& world);
  // The platform number of this system: none of the named platforms (0).
  static constexpr int kPlatformId = 0;
};

}  // namespace engine
