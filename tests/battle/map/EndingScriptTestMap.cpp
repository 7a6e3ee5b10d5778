/*
 * Builds the object tree on which the ending script's tests run. Make fills in the script's
 * fields, puts the characters under a scrolling node and instantiates everything in the test
 * world. The script's fields name other nodes by path, such as "Roll/A0", so a node renamed in the
 * tree must be renamed in the script as well.
 */
#include <string>

#include "tests/battle/map/MapScriptsTestSupport.h"

// The ending script's small map (EndingScriptTest::Make), apart from the
// fixture's other members for its large literal tree.
namespace map_scripts_test {

using game::BattleMapCustomController00002001;
using nlohmann::json;

namespace {

// The file name goes into both the sprite path and the credit component. Characters that share a
// file are told apart by index: A0 is "a" with 0, A1 is "a" with 1.
json Character(const std::string& name, const std::string& file, int index) {
  return {{"name", name},
          {"components",
           {{{"type", "SpriteRenderer"}, {"sprite", "enemy/" + file}},
            {{"type", "CreditCharacterObj"}, {"chara_file_name", file}, {"same_chara_index", index}}}}};
}

}  // namespace

BattleMapCustomController00002001* EndingScriptTest::Make(json monster_ids) {
  // The caller's monster_ids go in unchanged. X is listed in strings2 though its file, "nobody",
  // is none of the judge_strings. The empty list is spelled json::array() because bare braces
  // would make a null.
  json script = {{"type", "BattleMapCustomController00002001"},
                 {"monster_ids", monster_ids},
                 {"judge_strings", {"a", "b", "c"}},
                 {"table_bg", "Table"},
                 {"scroll", "Roll"},
                 {"strings1", {"Roll/A0", "Roll/A1"}},
                 {"strings2", {"Roll/B0", "Roll/X"}},
                 {"strings3", json::array()},
                 {"strings5", {"Roll/C0", "Roll/C1"}},
                 {"complete_judge_timings", {300, 350, 5, 0, 400}},
                 {"disactive_color", {0.5, 0.5, 0.5, 1}},
                 {"scroll_y_start", -600},
                 {"scroll_y_end", 600},
                 {"scroll_duration", 600},
                 {"before_wait", 10},
                 {"bg_scroll_y", -1000},
                 {"thankyou_for_playing_duration", 5},
                 {"success_effect_l", {"L"}},
                 {"success_effect_c", {"C"}},
                 {"success_effect_r", {"R"}},
                 {"effect_roots", {"RootL", "RootC", "RootR"}},
                 {"anime_root_apple", "Apple"},
                 {"anime_root_no_apple", "NoApple"}};
  // The effects do not play on waking, so one that plays was started later.
  json particle = {{"type", "ParticleSystem"}, {"lifetime", 100.0}, {"play_on_awake", false}};
  json roll = {{"name", "Roll"},
               {"children",
                {Character("A0", "a", 0), Character("A1", "a", 1), Character("B0", "b", 0),
                 Character("X", "nobody", 0), Character("C0", "c", 0), Character("C1", "c", 1)}}};
  // Apple and NoApple start inactive, so a test can see which one gets switched on.
  json tree = {{"name", "BattleMap00002001"},
               {"components", {script}},
               {"children",
                {{{"name", "Table"}},
                 roll,
                 {{"name", "L"}, {"components", {particle}}},
                 {{"name", "C"}, {"components", {particle}}},
                 {{"name", "R"}, {"components", {particle}}},
                 {{"name", "RootL"}, {"transform", {{"position", {-200, 0, 0}}}}},
                 {{"name", "RootC"}},
                 {{"name", "RootR"}},
                 {{"name", "Apple"}, {"active", false}},
                 {{"name", "NoApple"}, {"active", false}}}}};
  engine::SceneObject* map = w->Instantiate(tree, "test/ending");
  return map->GetComponent<BattleMapCustomController00002001>();
}

}  // namespace map_scripts_test
