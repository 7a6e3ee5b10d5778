#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/data/SaveTypes.h"

namespace engine {
class World;
}

namespace game {

// Texts shown to the player, by message id from the common-message table,
// with placeholders replaced.
class CommonMessage {
 public:
  // Placeholder keys and their values, applied in this order.
  using Replacements = std::vector<std::pair<std::string, std::string>>;

  // The World's language setting of the message texts. It starts at
  // Japanese and nothing in the game changes it.
  struct State {
    LanguageType launguageType = LanguageType::Japanese;
  };

  static LanguageType launguageType(engine::World& world);
  static void SetLaunguageType(engine::World& world, LanguageType type);

  // The text of the message row with this id in the column of the current
  // language; the empty text when there is no row or the language is not one
  // of the table's nine. Then each key of the table, in order, has every
  // occurrence replaced by its value (an empty key is skipped).
  static std::string Get(engine::World& world, int message_id, const Replacements& table = {});

  // {"[[value]]": bytes / 1048576 truncated, in decimal}.
  static Replacements GetMBValue(int bytes);

  // Replaces every occurrence of key in text, left to right; replaced text
  // is not searched again.
  static void ReplaceAll(std::string& text, const std::string& key, const std::string& value);
};

}  // namespace game
