#pragma once
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "game/data/SaveRecords.h"

namespace game {

// The menus' selection carried into a battle and back. Held by the World,
// made on first use and never reset; never saved.
struct MenuGameData {
  int SelectedQuestID = 10000;     // MstQuest id
  int SelectedWorldID = 0;         // MstWorld id
  int SelectedAreaID = 0;          // MstArea id: the area of the next battle
  int LastPlayedWorldID = 0;       // written only by the ending relay
  int LastClearedArea = 0;         // written by nothing
  int SelectedAreaClearState = 0;  // the area's clear_state when it was selected, 0 never played
  bool IsPlayQuestClear = false;   // the home menu is to play the quest-clear effect
  // The summoner records of the next battle's players, one per player; null
  // until a battle is started. The levels never change during a battle, so
  // each entry is a copy of the record it was taken from.
  std::optional<std::vector<SummonerData>> summonerDatas;
  bool IsTutorial = false;     // the next or running battle is the tutorial battle
  bool IsAppleDefeat = false;  // area 10510's map has switched to its second backdrop in this run

  static MenuGameData& Instance(engine::World& world) { return world.State<MenuGameData>(); }
};

}  // namespace game
