#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/bundles/AssetBundleLoader.h"

namespace engine {
class World;
}

// Bundles for tests: the loopback server, zips, trees without some
// directories and the bundle list of a World's loader. Compiled once in the
// game test support, so that the tests using them parse neither the HTTP nor
// the zip nor the JSON library.
namespace bundle_test {

// A zip archive holding these entries, as bytes.
std::string MakeZip(const std::map<std::string, std::string>& entries);

// A loopback content server for bundle files: serves set bodies by path,
// can fail a path N times (or for ever) with a status, and counts requests.
class BundleServer {
 public:
  BundleServer();
  ~BundleServer();
  BundleServer(const BundleServer&) = delete;
  BundleServer& operator=(const BundleServer&) = delete;

  std::string BaseUrl() const;
  void Put(const std::string& path, std::string body);
  // The next `times` requests of path answer status; times -1: always.
  void Fail(const std::string& path, int times, int status = 404);
  // Every answer waits from Hold until Release.
  void Hold();
  void Release();
  int Hits(const std::string& path);
  int Total();
  std::string Header(const std::string& path);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A view of a resource tree without some of its directories (paths relative
// to root, e.g. "AssetBundleResources/Prefabs/BattleShadow"): a temporary
// tree of symbolic links to everything else, removed with the object.
class TreeWithout {
 public:
  TreeWithout(const std::filesystem::path& root, std::vector<std::string> left_out);
  ~TreeWithout();
  TreeWithout(const TreeWithout&) = delete;
  TreeWithout& operator=(const TreeWithout&) = delete;
  const std::filesystem::path& Path() const { return dir_; }

 private:
  void Mirror(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& rel);
  std::vector<std::string> left_out_;
  std::filesystem::path dir_;
};

// The bundle file of a file path and name as the asset build names it:
// lower-case path + name + the default suffix.
std::string BundleFileName(std::string_view file_path, std::string_view file_name);

// The text of content/<rel>.
std::string ContentText(const std::string& rel);

// Bundles served to a World's AssetBundleLoader (made when the World has
// none) from a loopback server, each listed in the loader's asset list.
class WorldBundles {
 public:
  explicit WorldBundles(engine::World& world);
  // Packs the entries into the bundle of (file_path, file_name), serves and lists it.
  void Add(std::string_view file_path, std::string_view file_name,
           const std::map<std::string, std::string>& entries);
  // The content file content/<content_rel> as the bundle's one entry, under its own file name.
  void AddContent(std::string_view file_path, std::string_view file_name, const std::string& content_rel);

  BundleServer server;
  game::AssetBundleLoader* loader = nullptr;

 private:
  engine::World& world_;
  std::vector<game::AssetBundleLoader::AssetData> list_;
};

}  // namespace bundle_test
