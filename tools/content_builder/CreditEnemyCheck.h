#pragma once
#include <filesystem>
#include <iosfwd>

// Checks every battle map whose ending script names credit enemies
// ("monster_ids" of a BattleMapCustomController00002001): each id must have
// exactly one wave row in the map's area (MstBattleEnemyTable), since the
// script sizes an id by its first row and matches its counts by position.
// Writes one line per fault to err and returns the number of faults.
int CheckCreditEnemies(const std::filesystem::path& content, std::ostream& err);
