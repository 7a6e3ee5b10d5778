/*
 * Keeps the score of the ending battle and turns it into marks on the credit pictures. Reports of
 * defeats and walk-offs fill one flag list and one counter per entry of monster_ids, and
 * CheckAllEnemyFinish compares the two. ApplyDefeatCredit then looks up each picture's character
 * by name and creation index, and IsComplete reads the marks it left. Prepare must have built the
 * lists before a report is stored, and the marks must be set before a line is judged.
 */
#include "game/battle/map/BattleMapCustomController00002001.h"

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/battle/map/CreditCharacterObj.h"

namespace game {

namespace {

using Self = BattleMapCustomController00002001;

// DefeatStates returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<bool> kNoFlags;

void Tint(engine::SceneObject& picture, engine::Color color) {
  if (auto* graphic = picture.GetComponent<engine::Graphic>())
    graphic->color = color;
  else if (auto* sprite = picture.GetComponent<engine::SpriteRenderer>())
    sprite->color = color;
}

}  // namespace

const std::vector<bool>& Self::DefeatStates(int i) const {
  if (i < 0 || i >= static_cast<int>(monster_defeat_states_.size())) return kNoFlags;
  return monster_defeat_states_[static_cast<std::size_t>(i)];
}

// An id should stand in monster_ids once: a repeat is found at its first position, so the later
// entry's counter would never rise.
int Self::GetIndexFromMasterID(int enemy_id) const {
  const auto it = std::find(monster_ids.begin(), monster_ids.end(), enemy_id);
  return it == monster_ids.end() ? -1 : static_cast<int>(it - monster_ids.begin());
}

int Self::GetEnemyIDFromCharacterFileName(const std::string& file_name) const {
  const auto it = std::find(judge_strings.begin(), judge_strings.end(), file_name);
  return it == judge_strings.end() ? -1 : static_cast<int>(it - judge_strings.begin());
}

void Self::DefeatEnemy(int enemy_id, int creation_index) {
  // A report may come before Start, and without the lists the indexing below would reach into
  // empty vectors.
  Prepare();
  const int i = GetIndexFromMasterID(enemy_id);
  if (i < 0) return;
  std::vector<bool>& flags = monster_defeat_states_[static_cast<std::size_t>(i)];
  // With 3 flags, index 2 sets the last one, while index 3 is logged and still counted below, so
  // the ending is not held up.
  if (creation_index >= 0 && creation_index < static_cast<int>(flags.size())) {
    flags[static_cast<std::size_t>(creation_index)] = true;
  } else {
    world().log().Error("BattleMapCustomController00002001: defeated enemy " + std::to_string(enemy_id) +
                        " #" + std::to_string(creation_index) + " is beyond its " +
                        std::to_string(flags.size()) + " enemies; it counts as finished, not as defeated");
  }
  VanishEnemy(enemy_id, creation_index);
}

void Self::VanishEnemy(int enemy_id, int) {
  Prepare();
  const int i = GetIndexFromMasterID(enemy_id);
  if (i < 0) return;
  ++enemy_finish_count_[static_cast<std::size_t>(i)];
}

bool Self::CheckAllEnemyFinish() const {
  // Less-than lets surplus reports pass, and an id with no enemies is finished at count 0.
  for (std::size_t i = 0; i < enemy_finish_count_.size(); ++i)
    if (enemy_finish_count_[i] < static_cast<int>(monster_defeat_states_[i].size())) return false;
  return true;
}

// Goes from name to position to id to flags: with judge_strings {"a", "b"} and monster_ids {10,
// 20}, "b" gives position 1, id 20 and the flags of 20.
bool Self::GetIsDefeat(int creation_index, const std::string& file_name) const {
  const int judge = GetEnemyIDFromCharacterFileName(file_name);
  if (judge < 0 || judge >= static_cast<int>(monster_ids.size())) return false;
  const int enemy_id = monster_ids[static_cast<std::size_t>(judge)];
  if (enemy_id < 0) return false;
  const std::vector<bool>& flags = DefeatStates(GetIndexFromMasterID(enemy_id));
  if (creation_index < 0 || creation_index >= static_cast<int>(flags.size())) {
    if (!reported_index_)
      world().log().Error("BattleMapCustomController00002001: credit character '" + file_name + "' #" +
                          std::to_string(creation_index) + " is beyond its id's " +
                          std::to_string(flags.size()) + " enemies; shown as not defeated");
    reported_index_ = true;
    return false;
  }
  return flags[static_cast<std::size_t>(creation_index)];
}

void Self::ApplyDefeatCredit() {
  character_object_lists_.clear();
  character_object_lists_.resize(kLineCount);
  for (int line = 0; line < kLineCount; ++line)
    for (const auto& ref : LinePictures(line))
      if (engine::SceneObject* picture = ref.Get())
        if (auto* character = picture->GetComponent<CreditCharacterObj>())
          character_object_lists_[static_cast<std::size_t>(line)].emplace_back(character);
  for (const auto& list : character_object_lists_)
    for (const auto& ref : list) {
      CreditCharacterObj* character = ref.Get();
      if (character == nullptr) continue;
      character->IsDefeat = GetIsDefeat(character->same_chara_index, character->chara_file_name);
      if (!character->IsDefeat) Tint(character->object(), disactive_color);
    }
}

bool Self::IsComplete(int line) const {
  if (line < 0 || line >= static_cast<int>(character_object_lists_.size())) return false;
  for (const auto& ref : character_object_lists_[static_cast<std::size_t>(line)]) {
    const CreditCharacterObj* character = ref.Get();
    // A picture that no longer resolves counts as not defeated, so its line pays nothing.
    if (character == nullptr || !character->IsDefeat) return false;
  }
  return true;
}

}  // namespace game
