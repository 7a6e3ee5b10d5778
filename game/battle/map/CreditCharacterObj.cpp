/*
 * Registers the two authored fields; IsDefeat is left out because the ending script sets it during
 * play.
 */
#include "game/battle/map/CreditCharacterObj.h"

#include "engine/reflect/TypeRegistry.h"

namespace game {

void CreditCharacterObj::Describe(engine::TypeBuilder<CreditCharacterObj>& t) {
  t.Field("same_chara_index", &CreditCharacterObj::same_chara_index)
      .Field("chara_file_name", &CreditCharacterObj::chara_file_name);
}

}  // namespace game
