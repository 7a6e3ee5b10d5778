#include "tools/content_builder/MasterTables.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <vector>

#include "engine/core/Json.h"
#include "engine/resource/ResourcePath.h"

namespace fs = std::filesystem;

namespace content_builder {

std::size_t WriteMasterTables(const fs::path& content, const fs::path& out, const MasterCipher& cipher,
                              std::string* list_plain, int& failures) {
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
  *list_plain = list.dump();
  return tables.size();
}

}  // namespace content_builder
