#include "game/frame/PrefabName.h"

#include <cstdint>

namespace game {

std::string PrefabName::Format(std::string_view prefix, int id, int digits) {
  // Widened first, so the lowest int has a magnitude too.
  const std::int64_t value = id;
  std::string number = std::to_string(value < 0 ? -value : value);
  std::string out(prefix);
  if (value < 0) out += '-';
  if (static_cast<int>(number.size()) < digits)
    out.append(static_cast<std::size_t>(digits) - number.size(), '0');
  out += number;
  return out;
}

}  // namespace game
