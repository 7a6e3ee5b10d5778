#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace content_builder {

// Where the builder puts the templates, clips and atlases of content/ and
// the bundles it packs of them. One source file, up to three places:
//   the built-in place (the same relative path in the resource tree);
//   an offline copy under "AssetBundleResources/" for the templates of a
//     bundle kind (the kinds the display-object factory loads with bundles);
//   a bundle in the server tree under "AssetBundleResources/android/", named
//     by the lower-case folder + file name + the bundle suffix, holding the
//     file as its one entry under its own name.
// A bundle-only file goes to the server tree alone; without offline copies
// (placement off) a template keeps its built-in place and its bundle.
struct Placement {
  std::string source;         // relative to content/: "Prefabs/Bullet/Bullet000123.json"
  bool built_in = false;      // "Prefabs/Bullet/Bullet000123.json" in the resource tree
  bool offline_copy = false;  // "AssetBundleResources/Prefabs/Bullet/Bullet000123.json"
  std::string bundle;         // "prefabs/bullet/bullet000123.unity3d"; empty: no bundle
};

// The placement of one content file (relative path, "/" separators), or
// nullopt for a file that is neither a template, a clip nor an atlas.
std::optional<Placement> PlaceFile(const std::string& source, const std::string& suffix, bool bundle_only,
                                   bool offline_copies);

// The bundle file name of a folder and a file name: lower-case of
// (folder + "/" + stem) + suffix.
std::string BundleName(const std::string& folder, const std::string& stem, const std::string& suffix);

// A zip archive with these entries (name -> bytes), deterministic: entries in
// name order, one fixed time, deflated. Empty on failure (reason in *error).
std::string PackZip(const std::map<std::string, std::string>& entries, std::string* error);

// One packed bundle as the asset list names it.
struct PackedBundle {
  std::string name;  // "prefabs/bullet/bullet000123.unity3d"
  int version = 1;
  long long size = 0;
};

// Packs every placed file's bundle into server_dir/AssetBundleResources/android/
// (a zip whose bytes are unchanged is not rewritten; stale bundles are
// removed), the manifest bundle "android", and the asset list JSON
// server_dir/asset_list.json (path "/" + name, version, size, in name order).
// Returns the packed bundles; faults counted in *failures.
std::vector<PackedBundle> PackServerTree(const std::filesystem::path& content,
                                         const std::vector<Placement>& placements,
                                         const std::map<std::string, int>& versions,
                                         const std::filesystem::path& server_dir, int* failures,
                                         std::ostream& err);

// The asset list's JSON text of the packed bundles.
std::string AssetListJson(const std::vector<PackedBundle>& bundles);

constexpr const char* kServerBundleDir = "AssetBundleResources/android";
constexpr const char* kManifestBundle = "android";
constexpr const char* kManifestEntry = "AssetBundleManifest";
constexpr const char* kAssetListFile = "asset_list.json";

}  // namespace content_builder
