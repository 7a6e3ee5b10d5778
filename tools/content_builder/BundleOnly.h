#pragma once
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace content_builder {

// What the battles of a set of areas load, by content file (relative to
// content/, with "/" separators: "Prefabs/BattleMap/BattleMap00010501.json",
// "Sounds/bgm_10_moon_tower.json", "SpriteAtlas/enemy_001050.json"):
//   maps: "BattleMap" + the area id in eight digits;
//   enemies: the area's wave rows, the special enemies of an area that has
//     them, and every summoned child of those (MstEnemyChild), as
//     "BattleEnemy" + six digits;
//   bullets: one per attack row for a battle out of the tutorial (its bullet
//     pool), each enemy template's `bullets`, and what those bullets create
//     in turn (their integer fields named *bullet_id / *bullet_mst_id);
//   atlases: the enemy templates' `atlas_name`;
//   music: the area's and its wave rows' `bgm` through MstSound;
//   backgrounds: "WorldBG" + the area's world id in six digits.
// Names that no content file holds are left out.
std::set<std::string> FilesUsedByAreas(const std::filesystem::path& content, const std::set<int>& areas,
                                       std::ostream& err);

// The files that only the areas of these worlds use: what they load, less
// what any other area loads, less every file whose name (or, for music, its
// sound id under a sound key) another content file mentions, so that a scene,
// a talk or a shared template that names one keeps it in the resource tree.
std::set<std::string> BundleOnlyFiles(const std::filesystem::path& content, const std::set<int>& worlds,
                                      std::ostream& err);

}  // namespace content_builder
