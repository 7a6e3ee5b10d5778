#include "tools/content_builder/BundlePacker.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"

namespace fs = std::filesystem;

namespace content_builder {

namespace {

// The kinds the display-object factory loads through bundles (its other
// kinds are built-in only); BattleTalk's controller is built-in, the
// objects its talk shows are not.
constexpr const char* kBundleKinds[] = {
    "AreaIcon",
    "BattleMap",
    "TsukaimaBattleChara",
    "TsukaimaChara",
    "BattleEnemy",
    "BattleShadow",
    "Bullet",
    "BattleParticle",
    "SkillTimeline",
    "SkillBG",
    "SkillCutin",
    "BattleCard",
    "ItemIcon",
    "TsukaimaBattleThumbnail",
    "TsukaimaIcon",
    "TsukaimaBanner",
    "WorldBG",
    "QuestBanner",
    "WorldBanner",
    "MonsterIcon",
    "EventTalk",
    "BattleTalk",
};
constexpr const char* kBuiltInOnly[] = {"Prefabs/BattleTalk/BattleTalkController.json"};

// Every entry carries this time (2020-01-01 00:00 UTC), so a zip's bytes
// depend on its contents alone.
constexpr time_t kEntryTime = 1577836800;

bool IsBundleKind(const std::string& kind) {
  return std::find(std::begin(kBundleKinds), std::end(kBundleKinds), kind) != std::end(kBundleKinds);
}

std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  out.push_back(cur);
  return out;
}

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

std::string BundleName(const std::string& folder, const std::string& stem, const std::string& suffix) {
  std::string name = folder + "/" + stem;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + suffix;
}

std::optional<Placement> PlaceFile(const std::string& source, const std::string& suffix, bool bundle_only,
                                   bool offline_copies) {
  const std::vector<std::string> seg = Segments(source);
  Placement p;
  p.source = source;
  if (seg.size() == 3 && seg[0] == "Prefabs") {
    const std::string stem = fs::path(seg[2]).stem().string();
    const bool bundled = IsBundleKind(seg[1]) && std::find(std::begin(kBuiltInOnly), std::end(kBuiltInOnly),
                                                           source) == std::end(kBuiltInOnly);
    p.built_in = !bundle_only;
    p.offline_copy = bundled && !bundle_only && offline_copies;
    if (bundled) p.bundle = BundleName("Prefabs/" + seg[1], stem, suffix);
    return p;
  }
  if (seg.size() == 2 && (seg[0] == "Sounds" || seg[0] == "SpriteAtlas")) {
    p.built_in = !bundle_only;
    p.bundle =
        BundleName(seg[0] == "Sounds" ? "sound" : "spriteatlas", fs::path(seg[1]).stem().string(), suffix);
    return p;
  }
  return std::nullopt;
}

std::string PackZip(const std::map<std::string, std::string>& entries, std::string* error) {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
  zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &ze) : nullptr;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    zip_error_fini(&ze);
    return std::string();
  };
  if (za == nullptr) {
    const std::string why = zip_error_strerror(&ze);
    if (src) zip_source_free(src);
    return fail(why);
  }
  zip_source_keep(src);
  for (const auto& [name, body] : entries) {  // std::map: name order
    zip_source_t* s = zip_source_buffer(za, body.data(), body.size(), 0);
    const zip_int64_t idx = s ? zip_file_add(za, name.c_str(), s, 0) : -1;
    if (idx < 0) {
      if (s) zip_source_free(s);
      const std::string why = std::string("entry ") + name + ": " + zip_strerror(za);
      zip_discard(za);
      zip_source_free(src);
      return fail(why);
    }
    zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), kEntryTime, 0);
  }
  if (zip_close(za) != 0) {
    const std::string why = zip_strerror(za);
    zip_discard(za);
    zip_source_free(src);
    return fail(why);
  }
  std::string bytes;
  if (zip_source_open(src) == 0) {
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      if (zip_source_read(src, bytes.data(), static_cast<zip_uint64_t>(size)) != size) bytes.clear();
    }
    zip_source_close(src);
  }
  zip_source_free(src);
  if (bytes.empty()) return fail("the packed archive could not be read back");
  zip_error_fini(&ze);
  return bytes;
}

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

std::string AssetListJson(const std::vector<PackedBundle>& bundles) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& b : bundles)
    list.push_back({{"path", "/" + b.name}, {"version", b.version}, {"size", b.size}});
  return list.dump(1);
}

}  // namespace content_builder
