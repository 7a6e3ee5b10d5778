#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Analytics.h"

namespace engine {

class World;

// Opens a web page or a mail draft in the device's own application.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void OpenURL(std::string_view url) = 0;

  // The World's opener: a LocalUrlOpener until Replace installs another.
  static UrlOpener& Of(World& world);
  // Installs another implementation; null goes back to a new LocalUrlOpener.
  static void Replace(World& world, std::unique_ptr<UrlOpener> opener);
};

// The opener of this system: nothing is launched. Each address is kept in
// opened(), written as the JSON line {"time": ms, "url": ...} to "urls.jsonl"
// under the persistent data directory and logged as "open url: <address>".
// An empty address is refused with a logged error.
class LocalUrlOpener : public UrlOpener {
 public:
  static constexpr std::string_view kFileName = "urls.jsonl";
  explicit LocalUrlOpener(World& world);
  void OpenURL(std::string_view url) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  World& world_;
  EventFile file_;
  std::vector<std::string> opened_;
};

}  // namespace engine
