#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace content_builder {

// The bundle settings and versions of content/bundles/.
struct BundleSettings {
  std::set<int> worlds;
  bool placement = false;
  std::map<std::string, int> versions;  // bundle name -> version; others are 1
};

// Reads content/bundles/settings.json ("bundle_only_worlds", "placement")
// and versions.json (bundle name -> version of at least 1); a missing file
// gives the defaults, each fault is written to stderr and counted in failures.
BundleSettings ReadBundleSettings(const std::filesystem::path& content, int& failures);

}  // namespace content_builder
