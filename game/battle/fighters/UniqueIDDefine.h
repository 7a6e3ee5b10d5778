#pragma once
#include <cstdint>

#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class World;
}

namespace game {

// The forced ids of the battle scene: every sword bullet carries sword, so one
// target's hit log blocks all sword bullets together. The battle scene's
// service while its object lives.
class UniqueIDDefine : public engine::WorldService<UniqueIDDefine> {
 public:
  static void Describe(engine::TypeBuilder<UniqueIDDefine>& t);

  // Designer: the sword bullets' forced id (negative, so it never meets a counted id).
  std::int64_t sword = -1;
};

}  // namespace game
