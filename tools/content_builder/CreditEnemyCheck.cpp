#include "CreditEnemyCheck.h"

#include <map>
#include <ostream>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kScript = "BattleMapCustomController00002001";
constexpr const char* kMapPrefix = "BattleMap";

nlohmann::json ReadJson(const fs::path& p) {
  auto text = engine::ReadTextFile(p, nullptr);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// Every component of that type in the tree, depth first.
void Collect(const nlohmann::json& node, std::vector<const nlohmann::json*>& out) {
  if (!node.is_object()) return;
  if (auto it = node.find("components"); it != node.end() && it->is_array())
    for (const auto& c : *it)
      if (c.is_object() && c.value("type", "") == kScript) out.push_back(&c);
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const auto& child : *it) Collect(child, out);
}

}  // namespace

int CheckCreditEnemies(const fs::path& content, std::ostream& err) {
  const fs::path maps = content / "Prefabs" / "BattleMap";
  if (!fs::is_directory(maps)) return 0;
  const nlohmann::json table = ReadJson(content / "master" / "MstBattleEnemyTable.json");
  int faults = 0;
  for (const auto& e : fs::directory_iterator(maps)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    const std::string stem = e.path().stem().string();
    if (stem.rfind(kMapPrefix, 0) != 0) continue;
    const nlohmann::json map = ReadJson(e.path());
    std::vector<const nlohmann::json*> scripts;
    Collect(map, scripts);
    if (scripts.empty()) continue;
    int area = 0;
    try {
      area = std::stoi(stem.substr(std::string(kMapPrefix).size()));
    } catch (...) {
      err << "content_builder: " << e.path().filename().string() << ": no area id in the map's name\n";
      ++faults;
      continue;
    }
    std::map<int, int> rows;  // enemy id -> wave rows of the area
    if (table.is_array())
      for (const auto& r : table)
        if (r.is_object() && r.value("area_id", 0) == area) ++rows[r.value("enemy_id", 0)];
    for (const nlohmann::json* s : scripts) {
      const auto ids = s->find("monster_ids");
      if (ids == s->end() || !ids->is_array()) continue;
      for (const auto& id : *ids) {
        const int enemy = id.is_number_integer() ? id.get<int>() : 0;
        const int n = rows.count(enemy) != 0 ? rows[enemy] : 0;
        if (n != 1) {
          err << "content_builder: " << e.path().filename().string() << ": credit enemy " << enemy << " has "
              << n << " wave rows in area " << area << "; it needs exactly one\n";
          ++faults;
        }
      }
    }
  }
  return faults;
}
