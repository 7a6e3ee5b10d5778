#include "tools/content_builder/BundleSettings.h"

#include <iostream>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"

namespace fs = std::filesystem;

namespace content_builder {

BundleSettings ReadBundleSettings(const fs::path& content, int& failures) {
  BundleSettings b;
  const fs::path dir = content / "bundles";
  if (auto text = engine::ReadTextFile(dir / "settings.json", nullptr)) {
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
      std::cerr << "content_builder: bundles/settings.json is no JSON object\n";
      ++failures;
    } else {
      for (const auto& w : j.value("bundle_only_worlds", nlohmann::json::array()))
        if (w.is_number_integer()) b.worlds.insert(w.get<int>());
      b.placement = j.value("placement", false);
    }
  }
  if (auto text = engine::ReadTextFile(dir / "versions.json", nullptr)) {
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
      std::cerr << "content_builder: bundles/versions.json is no JSON object\n";
      ++failures;
    } else {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_number_integer() && it->get<int>() >= 1) {
          b.versions[it.key()] = it->get<int>();
        } else {
          std::cerr << "content_builder: bundles/versions.json: version of " << it.key()
                    << " is no integer of at least 1; 1 taken\n";
          ++failures;
        }
      }
    }
  }
  return b;
}

}  // namespace content_builder
