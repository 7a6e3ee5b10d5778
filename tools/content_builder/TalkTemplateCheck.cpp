#include "tools/content_builder/TalkTemplateCheck.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/resource/ResourcePath.h"

namespace content_builder {

namespace fs = std::filesystem;

namespace {

constexpr int kRecordChara = 1;
constexpr int kSetBG = 2;
constexpr int kDispPrefab = 11;
constexpr int kTutorialPlace = 1;

nlohmann::json ReadTable(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nlohmann::json::array();
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json rows = nlohmann::json::parse(text.str(), nullptr, false);
  return rows.is_array() ? rows : nlohmann::json::array();
}

int IntOf(const nlohmann::json& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_number_integer() ? it->get<int>() : 0;
}

void CheckTable(const fs::path& content, const std::string& table, const std::string& directory,
                bool has_background, const std::set<int>& tutorial_groups,
                std::vector<std::string>& problems) {
  const nlohmann::json rows = ReadTable(content / "master" / (table + ".json"));
  for (const nlohmann::json& row : rows) {
    if (!row.is_object()) continue;
    const int command = IntOf(row, "command");
    int load = 0;
    if (command == kRecordChara || command == kDispPrefab)
      load = IntOf(row, "param2");
    else if (command == kSetBG && has_background)
      load = IntOf(row, "param1");
    else
      continue;
    const std::string where = table + " row " + std::to_string(IntOf(row, "id")) + " (group " +
                              std::to_string(IntOf(row, "group_id")) + ", command " +
                              std::to_string(command) + ")";
    const auto text = row.find("text");
    const std::string name = text != row.end() && text->is_string() ? text->get<std::string>() : "";
    if (!engine::IsSafeName(name)) {
      problems.push_back(where + ": template name '" + name + "' is not a safe name");
      continue;
    }
    const bool built_in = fs::is_regular_file(content / "Prefabs" / directory / (name + ".json"));
    const bool offline =
        fs::is_regular_file(content / "AssetBundleResources" / "Prefabs" / directory / (name + ".json"));
    if (load != 0 && !built_in)
      problems.push_back(where + ": no built-in template Prefabs/" + directory + "/" + name);
    else if (load == 0 && !built_in && !offline)
      problems.push_back(where + ": no template " + directory + "/" + name + " for its bundle load");
    if (load == 0 && tutorial_groups.count(IntOf(row, "group_id")) != 0)
      problems.push_back(where + ": a tutorial row loads '" + name +
                         "' from the bundles, which are not there during the tutorial");
  }
}

}  // namespace

std::vector<std::string> CheckTalkTemplates(const fs::path& content) {
  std::set<int> tutorial_groups;
  for (const nlohmann::json& group : ReadTable(content / "master" / "MstEventTalkGroup.json"))
    if (group.is_object() && IntOf(group, "playTiming") == kTutorialPlace)
      tutorial_groups.insert(IntOf(group, "mst_id"));
  std::vector<std::string> problems;
  CheckTable(content, "MstEventTalk", "EventTalk", true, tutorial_groups, problems);
  CheckTable(content, "MstBattleTalk", "BattleTalk", false, {}, problems);
  return problems;
}

}  // namespace content_builder
