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
#include "engine/codec/Crypto.h"
#include "engine/core/Settings.h"
#include "tools/content_builder/ArtPainter.h"
#include "tools/content_builder/BundleOnly.h"
#include "tools/content_builder/BundlePacker.h"
#include "tools/content_builder/BundleSettings.h"
#include "tools/content_builder/MasterTables.h"
#include "tools/content_builder/TalkTemplateCheck.h"

namespace fs = std::filesystem;

namespace {

using content_builder::MasterCipher;
using content_builder::ReadFile;
using content_builder::WriteIfChanged;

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
  std::string list_plain;
  const std::size_t table_count =
      content_builder::WriteMasterTables(content, out, cipher, &list_plain, failures);
  // The talk scripts' templates, checked before anything is copied.
  for (const std::string& problem : content_builder::CheckTalkTemplates(content)) {
    std::cerr << "content_builder: " << problem << "\n";
    ++failures;
  }
  auto list_enc = cipher.Encrypt(list_plain);
  if (!list_enc || !WriteIfChanged(out / "MasterData" / "list", *list_enc)) ++failures;

  failures += CheckCreditEnemies(content, std::cerr);

  // Templates, clips and atlases are placed; everything else is copied as it is.
  const content_builder::BundleSettings bundles = content_builder::ReadBundleSettings(content, failures);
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
    if (rel.generic_string() == "Sprites/art.json") continue;  // the painter's input, not a resource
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
  // The sprites' pictures, painted from their description.
  const content_builder::ArtReport art = content_builder::PaintSprites(content, out, failures, std::cerr);
  std::cout << "content_builder: " << art.painted << " sprites painted in "
            << static_cast<long>(art.milliseconds) << " ms, " << art.unpainted.size() << " without a picture";
  for (const std::string& name : art.unpainted) std::cout << " " << name;
  std::cout << "\n";
  std::cout << "content_builder: " << table_count << " master tables, " << packed.size()
            << " bundles, resource tree at " << out.string() << ", server tree at " << server_out.string()
            << "\n";
  return failures == 0 ? 0 : 1;
}
