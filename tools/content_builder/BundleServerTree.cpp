// The server tree's packing: the bundles, the manifest bundle and the asset
// list, rewritten only where their bytes change.
#include <algorithm>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "tools/content_builder/BundlePacker.h"

namespace fs = std::filesystem;

namespace content_builder {

namespace {

bool WriteIfChanged(const fs::path& p, const std::string& bytes) {
  if (auto old = engine::ReadTextFile(p, nullptr); old && *old == bytes) return true;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  const fs::path tmp = p.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return false;
  }
  fs::rename(tmp, p, ec);
  return !ec;
}

}  // namespace

std::vector<PackedBundle> PackServerTree(const fs::path& content, const std::vector<Placement>& placements,
                                         const std::map<std::string, int>& versions,
                                         const fs::path& server_dir, int* failures, std::ostream& err) {
  const fs::path dir = server_dir / kServerBundleDir;
  std::vector<PackedBundle> packed;
  std::map<std::string, std::string> cache_names;  // the cache's key (last segment) -> bundle
  std::set<std::string> written;
  for (const Placement& p : placements) {
    if (p.bundle.empty()) continue;
    // The bundle cache keys a bundle by its last path segment: two bundles
    // sharing one would overwrite each other on the device.
    const std::string last = fs::path(p.bundle).filename().string();
    if (auto [it, fresh] = cache_names.emplace(last, p.bundle); !fresh) {
      err << "content_builder: bundles " << it->second << " and " << p.bundle << " share the file name "
          << last << "; " << p.bundle << " left out\n";
      ++*failures;
      continue;
    }
    auto body = engine::ReadTextFile(content / p.source, nullptr);
    std::string why;
    const std::string zip =
        body ? PackZip({{fs::path(p.source).filename().string(), *body}}, &why) : std::string();
    if (zip.empty() || !WriteIfChanged(dir / p.bundle, zip)) {
      err << "content_builder: could not pack " << p.source << " into " << p.bundle
          << (why.empty() ? "" : ": ") << why << "\n";
      ++*failures;
      continue;
    }
    written.insert(p.bundle);
    const auto v = versions.find(p.bundle);
    packed.push_back({p.bundle, v != versions.end() ? v->second : 1, static_cast<long long>(zip.size())});
  }
  std::sort(packed.begin(), packed.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

  // Bundles of an earlier build that this one did not pack.
  std::error_code ec;
  if (fs::is_directory(dir, ec)) {
    std::vector<fs::path> stale;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
      if (!e.is_regular_file()) continue;
      const std::string rel = fs::relative(e.path(), dir).generic_string();
      if (rel != kManifestBundle && !written.count(rel)) stale.push_back(e.path());
    }
    for (const auto& s : stale) fs::remove(s, ec);
  }

  nlohmann::json names = nlohmann::json::array();
  for (const auto& b : packed) names.push_back(b.name);
  std::string why;
  const std::string manifest = PackZip({{kManifestEntry, names.dump(1)}}, &why);
  if (manifest.empty() || !WriteIfChanged(dir / kManifestBundle, manifest)) {
    err << "content_builder: could not write the manifest bundle " << kManifestBundle << ": " << why << "\n";
    ++*failures;
  }
  if (!WriteIfChanged(server_dir / kAssetListFile, AssetListJson(packed))) {
    err << "content_builder: could not write " << (server_dir / kAssetListFile).string() << "\n";
    ++*failures;
  }
  return packed;
}

}  // namespace content_builder
