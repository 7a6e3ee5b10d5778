#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace golden {

// The fixture battle's resource tree: a copy of the built resource tree with
// the fixture of tests/fixtures/golden laid over it, so that the battle reads
// its area, world, quest, wave table, enemies and map from the fixture and
// everything else (settings, familiar, scenes, sounds) from the game's own
// resources.
//  - resources/: files copied over the tree at the same relative paths;
//  - master/<Table>.json: rows merged into the built table of that name (a
//    built row with the same "mst_id" is replaced, the others are kept), then
//    enciphered again with the master cipher of the tree's settings;
//  - master/replace/<Table>.json: the whole table, in place of the built one:
//    the tables that fill the battle's pools (MstAttack: one bullet template
//    per row), so that a row added to content/ does not change how long the
//    pools take to fill, nor the run.
// The fixture's ids (area 9001, world and quest 9000, enemies 9010 and 9020)
// stay clear of the demo content's, so that work on content/ does not move
// the fixture battle.
class GoldenFixture {
 public:
  static constexpr int kAreaId = 9001;
  static constexpr std::uint64_t kSeed = 20260101;
  static std::filesystem::path SourceDir();     // tests/fixtures/golden
  static std::filesystem::path InputScript();   // the touches of the run
  static std::filesystem::path ExpectedFile();  // the committed digests

  // Builds the tree under dir (made if missing). Empty on success, else what
  // went wrong (file and reason).
  static std::string Build(const std::filesystem::path& built_resources, const std::filesystem::path& dir);
};

}  // namespace golden
