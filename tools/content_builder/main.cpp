// Builds the runtime resource tree from the plain sources under content/:
// master tables (content/master/<name>.json) are checked, enciphered with the
// master cipher and written as "MasterData/<name>", with the version list
// "MasterData/list" made from them. Templates, clips and atlases are placed
// (BundlePacker.h): their built-in place, an offline copy, and a bundle in
// the server tree (--server-out, by default beside the resource tree), with
// its asset list also written enciphered as "AssetBundleData/asset_android".
// What only the worlds of content/bundles/settings.json use is derived from
// the master tables and templates. With "placement" off every file keeps
// its built-in place alone besides its bundle (no offline copies, nothing
// bundle-only); on, the offline copies are written and the bundle-only files
// go to the server tree alone. Every other file is copied as it is.
// The pass phrases come from content/settings.json and never reach the output log.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "CreditEnemyCheck.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Settings.h"
#include "engine/resource/ResourcePath.h"
#include "tools/content_builder/BundleOnly.h"
#include "tools/content_builder/BundlePacker.h"
#include "tools/content_builder/TalkTemplateCheck.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadFile(const fs::path& p) { return engine::ReadTextFile(p, nullptr); }

bool WriteIfChanged(const fs::path& p, const std::string& bytes) {
  if (auto old = ReadFile(p); old && *old == bytes) return true;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

struct MasterCipher {
  std::string key, iv;
  std::optional<std::string> Encrypt(const std::string& plain) const {
    auto c = engine::codec::AesCbcEncrypt(key, iv, plain);
    if (!c) return std::nullopt;
    return engine::codec::Base64Encode(*c);
  }
};

// The bundle settings and versions of content/bundles/.
struct BundleSettings {
  std::set<int> worlds;
  bool placement = false;
  std::map<std::string, int> versions;  // bundle name -> version; others are 1
};

BundleSettings ReadBundleSettings(const fs::path& content, int& failures) {
  BundleSettings b;
  const fs::path dir = content / "bundles";
  if (auto text = ReadFile(dir / "settings.json")) {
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
  if (auto text = ReadFile(dir / "versions.json")) {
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

}  // namespace

int main(int argc, char** argv) {
  // Zip entry times are stored as local time: the builder's is UTC, so a
  // bundle's bytes do not depend on the machine's time zone.
  setenv("TZ", "UTC", 1);
  tzset();
  fs::path content, out, server_out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--content")
      content = argv[i + 1];
    else if (a == "--out")
      out = argv[i + 1];
    else if (a == "--server-out")
      server_out = argv[i + 1];
  }
  if (content.empty() || out.empty()) {
    std::cerr << "usage: content_builder --content DIR --out DIR [--server-out DIR]\n";
    return 2;
  }
  if (server_out.empty()) server_out = out.parent_path() / (out.filename().string() + "-server");
  engine::Settings settings;
  std::string error;
  if (!settings.LoadFile(content / "settings.json", &error)) {
    std::cerr << "content_builder: settings: " << error << "\n";
    return 1;
  }
  MasterCipher cipher;
  {
    const auto k = engine::codec::Sha256(settings.GetString("master.key_phrase"));
    const auto v = engine::codec::Sha256(settings.GetString("master.iv_phrase"));
    cipher.key.assign(reinterpret_cast<const char*>(k.data()), 32);
    cipher.iv.assign(reinterpret_cast<const char*>(v.data()), 16);
  }

  int failures = 0;
  // Master tables, in name order; versions from content/master/versions.json when given.
  std::map<std::string, int> versions;
  if (auto vtext = ReadFile(content / "master" / "versions.json")) {
    auto vj = nlohmann::json::parse(*vtext, nullptr, false);
    if (vj.is_object())
      for (auto it = vj.begin(); it != vj.end(); ++it)
        if (it->is_number_integer()) versions[it.key()] = it->get<int>();
  }
  nlohmann::json list = nlohmann::json::array();
  std::vector<fs::path> tables;
  if (fs::is_directory(content / "master"))
    for (const auto& e : fs::directory_iterator(content / "master"))
      if (e.is_regular_file() && e.path().extension() == ".json" && e.path().stem() != "versions")
        tables.push_back(e.path());
  std::sort(tables.begin(), tables.end());
  for (const auto& p : tables) {
    const std::string name = p.stem().string();
    if (!engine::IsSafeName(name)) {
      std::cerr << "content_builder: refused table name " << name << "\n";
      ++failures;
      continue;
    }
    auto text = ReadFile(p);
    auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || j.is_discarded() || !j.is_array()) {
      std::cerr << "content_builder: " << p << " is not a JSON array\n";
      ++failures;
      continue;
    }
    auto enc = cipher.Encrypt(j.dump());
    if (!enc || !WriteIfChanged(out / "MasterData" / name, *enc)) {
      std::cerr << "content_builder: could not write table " << name << "\n";
      ++failures;
      continue;
    }
    list.push_back({{"mstName", name}, {"version", versions.count(name) ? versions[name] : 1}});
  }
  // The talk scripts' templates, checked before anything is copied.
  for (const std::string& problem : content_builder::CheckTalkTemplates(content)) {
    std::cerr << "content_builder: " << problem << "\n";
    ++failures;
  }
  auto list_enc = cipher.Encrypt(list.dump());
  if (!list_enc || !WriteIfChanged(out / "MasterData" / "list", *list_enc)) ++failures;

  failures += CheckCreditEnemies(content, std::cerr);

  // Templates, clips and atlases are placed; everything else is copied as it is.
  const BundleSettings bundles = ReadBundleSettings(content, failures);
  const std::set<std::string> bundle_only =
      bundles.worlds.empty() ? std::set<std::string>()
                             : content_builder::BundleOnlyFiles(content, bundles.worlds, std::cerr);
  {
    std::string names;
    for (const std::string& f : bundle_only) names += " " + fs::path(f).stem().string();
    std::cout << "content_builder: bundle-only (" << (bundles.placement ? "placed" : "placement off") << ", "
              << bundle_only.size() << "):" << names << "\n";
  }
  const std::string suffix = settings.GetString("bundle.suffix", ".unity3d");
  std::vector<content_builder::Placement> placements;
  for (const auto& e : fs::recursive_directory_iterator(content)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), content);
    if (*rel.begin() == "master" || *rel.begin() == "bundles") continue;
    const std::string source = rel.generic_string();
    const auto place = content_builder::PlaceFile(
        source, suffix, bundles.placement && bundle_only.count(source), bundles.placement);
    auto bytes = ReadFile(e.path());
    bool ok = bytes.has_value();
    const fs::path offline = fs::path("AssetBundleResources") / rel;
    std::error_code ec;
    if (ok && (!place || place->built_in))
      ok = WriteIfChanged(out / rel, *bytes);
    else
      fs::remove(out / rel, ec);  // a bundle-only file left by an earlier build
    if (ok && place && place->offline_copy)
      ok = WriteIfChanged(out / offline, *bytes);
    else
      fs::remove(out / offline, ec);
    if (!ok) {
      std::cerr << "content_builder: could not copy " << rel << "\n";
      ++failures;
    }
    if (place) placements.push_back(*place);
  }
  const auto packed = content_builder::PackServerTree(content, placements, bundles.versions, server_out,
                                                      &failures, std::cerr);
  // The asset list built into the game, in the master cipher.
  auto asset_list_enc = cipher.Encrypt(content_builder::AssetListJson(packed));
  if (!asset_list_enc || !WriteIfChanged(out / "AssetBundleData" / "asset_android", *asset_list_enc)) {
    std::cerr << "content_builder: could not write the built-in asset list\n";
    ++failures;
  }
  std::cout << "content_builder: " << tables.size() << " master tables, " << packed.size()
            << " bundles, resource tree at " << out.string() << ", server tree at " << server_out.string()
            << "\n";
  return failures == 0 ? 0 : 1;
}
