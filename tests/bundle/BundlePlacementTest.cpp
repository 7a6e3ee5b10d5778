#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/bundle/Bundle.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/resource/Resources.h"
#include "game/data/MasterAccess.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing_support::BundleFixture;

const fs::path kContent = TEST_CONTENT_DIR;
const fs::path kRes = TEST_RESOURCE_DIR;
const fs::path kBundles = BundleFixture::Tree() / "AssetBundleResources/android";

Json ReadJson(const fs::path& p) {
  auto text = engine::ReadTextFile(p, nullptr);
  return text ? Json::parse(*text, nullptr, false) : Json();
}

std::string Padded(const char* prefix, int id, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", digits, id);
  return prefix + std::string(buf);
}

template <class F>
void Walk(const Json& j, const F& f) {
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) {
      f(it.key(), *it);
      Walk(*it, f);
    }
  else if (j.is_array())
    for (const auto& v : j) Walk(v, f);
}

// One thing an area's battle loads: a template ("Prefabs/" + kind + "/"), a
// clip ("sound/") or an atlas ("spriteatlas/"), by name.
struct Need {
  std::string kind;  // "BattleMap", ..., or "sound", "spriteatlas"
  std::string name;
  bool operator<(const Need& o) const { return std::tie(kind, name) < std::tie(o.kind, o.name); }
};

// Opens a placed template, clip or atlas where the game's loaders look: the
// built-in place, the offline copy of a template, else its bundle in the
// built server tree as the loader's list names it. Empty when nowhere.
struct Places {
  testing_support::GameWorld w;
  game::AssetBundleLoader* loader = w->CreateObject("Loader")->AddComponent<game::AssetBundleLoader>();
  Places() { loader->SetList(BundleFixture::AssetList()); }

  static std::string BuiltIn(const Need& n) {
    if (n.kind == "sound") return "Sounds/" + n.name;
    if (n.kind == "spriteatlas") return "SpriteAtlas/" + n.name;
    return "Prefabs/" + n.kind + "/" + n.name;
  }
  // The file of the resource tree for a place without extension, if any.
  static std::optional<fs::path> InTree(const std::string& place) {
    const fs::path p = kRes / place;
    std::error_code ec;
    if (fs::exists(p.string() + ".json", ec)) return fs::path(p.string() + ".json");
    if (!fs::is_directory(p.parent_path(), ec)) return std::nullopt;
    for (const auto& e : fs::directory_iterator(p.parent_path(), ec))
      if (e.path().stem() == p.filename()) return e.path();
    return std::nullopt;
  }
  std::optional<std::string> FromBundle(const Need& n) {
    const std::string path =
        n.kind == "sound" || n.kind == "spriteatlas" ? n.kind + "/" : "Prefabs/" + n.kind + "/";
    const auto* entry = loader->FindEntry(path, n.name);
    if (entry == nullptr) return std::nullopt;
    auto bytes = engine::ReadTextFile(kBundles / entry->path.substr(1), nullptr);
    auto bundle = bytes ? engine::Bundle::Open(std::move(*bytes), entry->path) : nullptr;
    if (!bundle) return std::nullopt;
    for (const std::string& e : bundle->EntryNames())
      if (fs::path(e).stem() == n.name) return bundle->Read(e);
    return std::nullopt;
  }
  std::optional<std::string> Find(const Need& n) {
    if (auto f = InTree(BuiltIn(n))) return engine::ReadTextFile(*f, nullptr);
    if (n.kind != "sound" && n.kind != "spriteatlas")
      if (auto f = InTree("AssetBundleResources/" + BuiltIn(n))) return engine::ReadTextFile(*f, nullptr);
    return FromBundle(n);
  }
};

// What each area's battle loads, following the master rows and the
// templates as found through places: the map, the world background, the
// wave and special enemies with their summons, the bullet pool (a bullet
// per attack row out of the tutorial) and the enemies' bullets (and what
// those create), the enemies' atlases and the music.
std::map<int, std::set<Need>> NeedsByArea(Places& places) {
  const Json areas = ReadJson(kContent / "master/MstArea.json");
  const Json waves = ReadJson(kContent / "master/MstBattleEnemyTable.json");
  const Json children = ReadJson(kContent / "master/MstEnemyChild.json");
  const Json specials = ReadJson(kContent / "master/MstSpEnemyLot.json");
  const Json attacks = ReadJson(kContent / "master/MstAttack.json");
  std::map<int, std::string> sound_files;
  for (const auto& s : ReadJson(kContent / "master/MstSound.json"))
    sound_files[s["mst_id"].get<int>()] = s["filename"].get<std::string>();
  std::map<int, std::set<Need>> out;
  for (const auto& a : areas) {
    const int id = a["mst_id"].get<int>();
    std::set<Need>& needs = out[id];
    needs.insert({"BattleMap", Padded("BattleMap", id, 8)});
    needs.insert({"WorldBG", Padded("WorldBG", a["worldId"].get<int>(), 6)});
    std::set<int> enemies, sounds{a["bgm"].get<int>()};
    for (const auto& r : waves)
      if (r["area_id"].get<int>() == id) {
        enemies.insert(r["enemy_id"].get<int>());
        sounds.insert(r["bgm"].get<int>());
      }
    if (a["spEnemy"].get<bool>())
      for (const auto& s : specials) enemies.insert(s["enemyId"].get<int>());
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& c : children)
        if (enemies.count(c["parent_id"].get<int>()) && enemies.insert(c["child_id"].get<int>()).second)
          grew = true;
    }
    std::vector<int> bullets;
    if (a["tutorial"].get<int>() == 0)  // the bullet pool: one per attack row
      for (const auto& row : attacks) bullets.push_back(row["mst_id"].get<int>());
    for (int e : enemies) {
      const Need n{"BattleEnemy", Padded("BattleEnemy", e, 6)};
      needs.insert(n);
      Walk(Json::parse(places.Find(n).value_or("null"), nullptr, false),
           [&](const std::string& k, const Json& v) {
             if (k == "bullets")
               for (const auto& b : v) bullets.push_back(b.get<int>());
             if (k == "atlas_name") needs.insert({"spriteatlas", v.get<std::string>()});
           });
    }
    std::set<int> seen;
    while (!bullets.empty()) {
      const int b = bullets.back();
      bullets.pop_back();
      if (b <= 0 || !seen.insert(b).second) continue;
      const Need n{"Bullet", Padded("Bullet", b, 6)};
      needs.insert(n);
      Walk(Json::parse(places.Find(n).value_or("null"), nullptr, false),
           [&](const std::string& k, const Json& v) {
             if (v.is_number_integer() && (k.ends_with("bullet_id") || k.ends_with("bullet_mst_id")))
               bullets.push_back(v.get<int>());
           });
    }
    for (int s : sounds)
      if (s > 0) needs.insert({"sound", sound_files.at(s)});
  }
  return out;
}

std::set<int> BundleOnlyWorlds() {
  std::set<int> worlds;
  const Json settings = ReadJson(kContent / "bundles/settings.json");
  for (const auto& w : settings["bundle_only_worlds"]) worlds.insert(w.get<int>());
  return worlds;
}

TEST(BundlePlacement, EveryAreaFindsWhatItsBattleLoadsWhereTheLoadersLook) {
  Places places;
  const auto needs = NeedsByArea(places);
  ASSERT_EQ(needs.size(), ReadJson(kContent / "master/MstArea.json").size());
  for (const auto& [area, set] : needs)
    for (const Need& n : set)
      EXPECT_TRUE(places.Find(n).has_value()) << "area " << area << ": " << n.kind << " " << n.name;
}

TEST(BundlePlacement, WhatOnlyTheBundleOnlyWorldsLoadIsInNoPlaceOfTheResourceTree) {
  const Json settings = ReadJson(kContent / "bundles/settings.json");
  if (!settings.value("placement", false)) GTEST_SKIP() << "placement is off";
  Places places;
  const auto needs = NeedsByArea(places);
  const std::set<int> worlds = BundleOnlyWorlds();
  std::set<Need> mine, others;
  for (const auto& a : ReadJson(kContent / "master/MstArea.json"))
    for (const Need& n : needs.at(a["mst_id"].get<int>()))
      (worlds.count(a["worldId"].get<int>()) ? mine : others).insert(n);
  int bundle_only = 0;
  for (const Need& n : mine) {
    if (others.count(n)) continue;
    // Music and atlases that something else names may stay; templates of
    // these kinds are the battles' own.
    if (n.kind == "sound" || n.kind == "spriteatlas") continue;
    ++bundle_only;
    EXPECT_FALSE(Places::InTree(Places::BuiltIn(n))) << n.name << " is built in";
    EXPECT_FALSE(Places::InTree("AssetBundleResources/" + Places::BuiltIn(n)))
        << n.name << " has an offline copy";
    EXPECT_TRUE(places.FromBundle(n)) << n.name << " has no bundle";
  }
  EXPECT_GT(bundle_only, 0);
  // What the other areas load keeps its place in the resource tree.
  for (const Need& n : others) {
    const bool placed =
        Places::InTree(Places::BuiltIn(n)) || (n.kind != "sound" && n.kind != "spriteatlas" &&
                                               Places::InTree("AssetBundleResources/" + Places::BuiltIn(n)));
    EXPECT_TRUE(placed) << n.kind << " " << n.name << " of another world is not in the resource tree";
  }
}

TEST(BundlePlacement, ListNamesEveryBundleOnceWithItsRealSizeAndTheBuiltInListMatches) {
  const auto list = BundleFixture::AssetList();
  ASSERT_FALSE(list.empty());
  std::set<std::string> listed;
  for (const auto& e : list) {
    EXPECT_TRUE(listed.insert(e.path).second) << e.path << " listed twice";
    EXPECT_GE(e.version, 1) << e.path;
    std::error_code ec;
    EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(kBundles / e.path.substr(1), ec)), e.size) << e.path;
  }
  std::set<std::string> files;
  for (const auto& f : fs::recursive_directory_iterator(kBundles))
    if (f.is_regular_file()) files.insert("/" + fs::relative(f.path(), kBundles).generic_string());
  files.erase("/android");
  EXPECT_EQ(files, listed);

  // The manifest bundle names them all.
  auto manifest =
      engine::Bundle::Open(engine::ReadTextFile(kBundles / "android", nullptr).value_or(""), "android");
  ASSERT_NE(manifest, nullptr);
  const Json names = Json::parse(manifest->Read("AssetBundleManifest").value_or("null"), nullptr, false);
  ASSERT_TRUE(names.is_array());
  std::set<std::string> in_manifest;
  for (const auto& n : names) in_manifest.insert("/" + n.get<std::string>());
  EXPECT_EQ(in_manifest, listed);

  // The built-in list, as the downloader reads it, is the same list.
  testing_support::GameWorld w;
  auto* dl = w->CreateObject("Downloader")->AddComponent<game::AssetBundleDownloader>();
  const auto built_in = dl->GetDefaultAssetBundleList(game::AssetBundleDownloader::kDefaultListName);
  ASSERT_EQ(built_in.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(built_in[i].path, list[i].path);
    EXPECT_EQ(built_in[i].size, list[i].size);
    EXPECT_EQ(built_in[i].version, list[i].version);
  }
}

TEST(BundlePlacement, BundlesAreNamedByLowerCasePathAndHoldTheSourceUnderItsOwnName) {
  Places places;
  struct Case {
    Need need;
    std::string file;    // the bundle, below the asset base
    std::string source;  // the content file it holds
  };
  const Case cases[] = {
      {{"BattleMap", "BattleMap00010501"},
       "prefabs/battlemap/battlemap00010501.unity3d",
       "Prefabs/BattleMap/BattleMap00010501.json"},
      {{"sound", "bgm_05_meadow"}, "sound/bgm_05_meadow.unity3d", "Sounds/bgm_05_meadow.json"},
      {{"spriteatlas", "bullet"}, "spriteatlas/bullet.unity3d", "SpriteAtlas/bullet.json"},
      {{"sound", "se_1006_enemy_death"},
       "sound/se_1006_enemy_death.unity3d",
       "Sounds/se_1006_enemy_death.wav"},
  };
  for (const Case& c : cases) {
    const auto* entry = places.loader->FindEntry(
        c.need.kind == "BattleMap" ? "Prefabs/BattleMap/" : c.need.kind + "/", c.need.name);
    ASSERT_NE(entry, nullptr) << c.file;
    EXPECT_EQ(entry->path, "/" + c.file);
    auto bundle = engine::Bundle::Open(engine::ReadTextFile(kBundles / c.file, nullptr).value_or(""), c.file);
    ASSERT_NE(bundle, nullptr) << c.file;
    EXPECT_EQ(bundle->EntryNames(), std::vector<std::string>{fs::path(c.source).filename().string()});
    EXPECT_EQ(bundle->Read(fs::path(c.source).filename().string()),
              engine::ReadTextFile(kContent / c.source, nullptr));
  }
}

}  // namespace
