#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// One character picture of the ending's credit roll: which enemy of its
// kind it stands for. Whether that enemy was defeated is set when the
// credits start.
//
// Template fields: "same_chara_index" (which enemy of its id, in creation
// order from 0), "chara_file_name" (matched against the script's judge names).
class CreditCharacterObj : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<CreditCharacterObj>& t);

  int same_chara_index = 0;
  std::string chara_file_name;

  bool IsDefeat = false;
};

}  // namespace game
