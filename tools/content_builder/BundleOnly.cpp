#include "tools/content_builder/BundleOnly.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"

namespace fs = std::filesystem;

namespace content_builder {

namespace {

using Json = nlohmann::json;

// The talk commands whose first parameter is a sound id: music (14) and a
// sound (15).
constexpr int kTalkSoundCommands[] = {14, 15};

Json ReadJson(const fs::path& p) {
  auto text = engine::ReadTextFile(p, nullptr);
  return text ? Json::parse(*text, nullptr, false) : Json();
}

Json Table(const fs::path& content, const char* name, std::ostream& err) {
  Json j = ReadJson(content / "master" / (std::string(name) + ".json"));
  if (!j.is_array()) {
    err << "content_builder: master/" << name << ".json is missing or no array; its uses are not derived\n";
    return Json::array();
  }
  return j;
}

int IntOf(const Json& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string Padded(const char* prefix, int id, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", digits, id);
  return std::string(prefix) + buf;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Calls f(key, value) for every member of every object in the tree.
template <class F>
void Walk(const Json& j, const F& f) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      f(it.key(), *it);
      Walk(*it, f);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) Walk(v, f);
  }
}

// The content file of a name in a folder ("Sounds", "bgm_10") whatever its
// extension; empty when there is none.
std::string FileNamed(const fs::path& content, const std::string& folder, const std::string& stem) {
  const fs::path dir = content / folder;
  if (fs::exists(dir / (stem + ".json"))) return folder + "/" + stem + ".json";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {};
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().stem() == stem) return folder + "/" + e.path().filename().string();
  return {};
}

struct Uses {
  std::set<int> enemies, bullets, sounds;
  std::set<std::string> files;
};

Uses UsesOfAreas(const fs::path& content, const std::set<int>& areas, std::ostream& err) {
  Uses u;
  const Json area_rows = Table(content, "MstArea", err);
  const Json waves = Table(content, "MstBattleEnemyTable", err);
  const Json children = Table(content, "MstEnemyChild", err);
  const Json specials = Table(content, "MstSpEnemyLot", err);
  const Json sounds = Table(content, "MstSound", err);
  const Json attacks = Table(content, "MstAttack", err);
  auto add = [&](const std::string& file) {
    if (!file.empty()) u.files.insert(file);
  };
  for (const auto& a : area_rows) {
    const int id = IntOf(a, "mst_id");
    if (!areas.count(id)) continue;
    add(FileNamed(content, "Prefabs/BattleMap", Padded("BattleMap", id, 8)));
    add(FileNamed(content, "Prefabs/WorldBG", Padded("WorldBG", IntOf(a, "worldId"), 6)));
    if (IntOf(a, "bgm") > 0) u.sounds.insert(IntOf(a, "bgm"));
    for (const auto& w : waves) {
      if (IntOf(w, "area_id") != id) continue;
      u.enemies.insert(IntOf(w, "enemy_id"));
      if (IntOf(w, "bgm") > 0) u.sounds.insert(IntOf(w, "bgm"));
    }
    if (a.value("spEnemy", false))
      for (const auto& s : specials) u.enemies.insert(IntOf(s, "enemyId"));
  }
  // Summoned children, to any depth.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& c : children)
      if (u.enemies.count(IntOf(c, "parent_id")) && u.enemies.insert(IntOf(c, "child_id")).second)
        grew = true;
  }
  std::vector<int> todo;
  // A battle out of the tutorial pools a bullet per attack row.
  for (const auto& a : area_rows)
    if (areas.count(IntOf(a, "mst_id")) && IntOf(a, "tutorial") == 0) {
      for (const auto& row : attacks) todo.push_back(IntOf(row, "mst_id"));
      break;
    }
  for (int e : u.enemies) {
    const std::string file = FileNamed(content, "Prefabs/BattleEnemy", Padded("BattleEnemy", e, 6));
    if (file.empty()) continue;
    add(file);
    Walk(ReadJson(content / file), [&](const std::string& key, const Json& v) {
      if (key == "bullets" && v.is_array()) {
        for (const auto& b : v)
          if (b.is_number_integer()) todo.push_back(b.get<int>());
      } else if (key == "atlas_name" && v.is_string()) {
        add(FileNamed(content, "SpriteAtlas", v.get<std::string>()));
      }
    });
  }
  while (!todo.empty()) {
    const int b = todo.back();
    todo.pop_back();
    if (b <= 0 || !u.bullets.insert(b).second) continue;
    const std::string file = FileNamed(content, "Prefabs/Bullet", Padded("Bullet", b, 6));
    if (file.empty()) continue;
    add(file);
    Walk(ReadJson(content / file), [&](const std::string& key, const Json& v) {
      if ((EndsWith(key, "bullet_id") || EndsWith(key, "bullet_mst_id")) && v.is_number_integer())
        todo.push_back(v.get<int>());
    });
  }
  for (const auto& s : sounds)
    if (u.sounds.count(IntOf(s, "mst_id")) && s.contains("filename") && s["filename"].is_string())
      add(FileNamed(content, "Sounds", s["filename"].get<std::string>()));
  return u;
}

std::string StemOf(const std::string& file) { return fs::path(file).stem().string(); }

}  // namespace

std::set<std::string> FilesUsedByAreas(const fs::path& content, const std::set<int>& areas,
                                       std::ostream& err) {
  return UsesOfAreas(content, areas, err).files;
}

std::set<std::string> BundleOnlyFiles(const fs::path& content, const std::set<int>& worlds,
                                      std::ostream& err) {
  std::set<int> mine, others;
  for (const auto& a : Table(content, "MstArea", err))
    (worlds.count(IntOf(a, "worldId")) ? mine : others).insert(IntOf(a, "mst_id"));
  const Uses used = UsesOfAreas(content, mine, err);
  const Uses shared = UsesOfAreas(content, others, err);
  std::set<std::string> only;
  for (const std::string& f : used.files)
    if (!shared.files.count(f)) only.insert(f);
  if (only.empty()) return only;

  // Sound ids the rest of the content plays: every integer under a key
  // naming a sound or music, and the first parameter of the talk scripts'
  // music and sound commands. The two tables read per area above are left
  // out, since their uses were counted there.
  const Json sounds = Table(content, "MstSound", err);
  std::map<std::string, int> id_of_file;
  for (const auto& s : sounds)
    if (s.contains("filename") && s["filename"].is_string())
      id_of_file[s["filename"].get<std::string>()] = IntOf(s, "mst_id");
  std::set<int> played;
  std::vector<std::pair<std::string, std::string>> texts;  // other files: relative path, text
  for (const auto& e : fs::recursive_directory_iterator(content)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), content).generic_string();
    if (only.count(rel) || e.path().extension() != ".json") continue;
    auto text = engine::ReadTextFile(e.path(), nullptr);
    if (!text) continue;
    const std::string table = StemOf(rel);
    if (rel == "master/MstArea.json" || rel == "master/MstBattleEnemyTable.json") continue;
    const Json j = Json::parse(*text, nullptr, false);
    if (rel.rfind("master/", 0) == 0 && table.find("Talk") != std::string::npos && j.is_array())
      for (const auto& row : j)
        if (row.is_object() && std::count(std::begin(kTalkSoundCommands), std::end(kTalkSoundCommands),
                                          IntOf(row, "command")) > 0)
          played.insert(IntOf(row, "param1"));
    Walk(j, [&](const std::string& key, const Json& v) {
      if (!v.is_number_integer()) return;
      const std::string k = Lower(key);
      if (k.find("sound") != std::string::npos || k.find("bgm") != std::string::npos)
        played.insert(v.get<int>());
    });
    if (rel != "master/MstSound.json") texts.emplace_back(rel, std::move(*text));
  }
  std::set<std::string> kept;
  for (const std::string& f : only) {
    const std::string stem = StemOf(f);
    if (f.rfind("Sounds/", 0) == 0) {
      const auto it = id_of_file.find(stem);
      if (it != id_of_file.end() && played.count(it->second)) kept.insert(f);
      continue;
    }
    for (const auto& [rel, text] : texts)
      if (text.find("\"" + stem + "\"") != std::string::npos ||
          text.find("/" + stem + "\"") != std::string::npos) {
        kept.insert(f);
        break;
      }
  }
  for (const std::string& f : kept) only.erase(f);
  return only;
}

}  // namespace content_builder
