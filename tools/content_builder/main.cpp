// Builds the runtime resource tree from the plain sources under content/:
// master tables (content/master/<name>.json) are checked, enciphered with the
// master cipher and written as "MasterData/<name>", with the version list
// "MasterData/list" made from them; every other file is copied as it is.
// The pass phrases come from content/settings.json and never reach the output log.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "CreditEnemyCheck.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Settings.h"
#include "engine/resource/ResourcePath.h"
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

}  // namespace

int main(int argc, char** argv) {
  fs::path content, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--content")
      content = argv[i + 1];
    else if (a == "--out")
      out = argv[i + 1];
  }
  if (content.empty() || out.empty()) {
    std::cerr << "usage: content_builder --content DIR --out DIR\n";
    return 2;
  }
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

  // Everything else is copied as it is.
  for (const auto& e : fs::recursive_directory_iterator(content)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), content);
    if (*rel.begin() == "master") continue;
    auto bytes = ReadFile(e.path());
    if (!bytes || !WriteIfChanged(out / rel, *bytes)) {
      std::cerr << "content_builder: could not copy " << rel << "\n";
      ++failures;
    }
  }
  std::cout << "content_builder: " << tables.size() << " master tables, resource tree at " << out.string()
            << "\n";
  return failures == 0 ? 0 : 1;
}
