#pragma once
#include <string>
#include <vector>

#include "game/data/MasterTables.h"

namespace game {

// One broken reference or rule in the master data: the table and the key of
// the row that holds it, the field, and what is wrong.
struct ContentProblem {
  std::string table;
  std::string key;
  std::string field;
  std::string message;
};

// Checks that every reference from one master table into another names a row
// that exists (area -> world -> quest, wave rows -> areas and enemies, drops,
// children, action groups, attacks, buffs, familiars -> curves, magics and
// items, battle items -> items, attacks, buffs and skills, rewards, shop rows
// and packs -> items, talks -> their groups, sounds), and two agreement rules
// of the battle items: a row's mst_id equals its item_id, and an Equip card's
// buff_id names a buff row whose group_id is the card's mst_id. The familiar
// level-up costs are complete: MstLvupMaterial has a row for every level
// below the highest TsukaimaLvCap param, and a row with an amount names a
// material kind.
//
// A reference whose field means "none" at 0 (or "any" at 0 or less) is allowed
// to hold that value. Tables that were never loaded are left out: their rows
// are not walked and references into them are not judged. Problems are
// grouped by table, with the rows in file order.
std::vector<ContentProblem> CheckContent(const MasterTables& tables);

}  // namespace game
