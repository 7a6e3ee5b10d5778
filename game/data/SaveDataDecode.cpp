// The MessagePack decoding of every saved record, apart from its encoding so
// that each compiles in a source of its own; the larger records are read by
// the sources that SaveRecordsDecode.h names.
#include "engine/codec/MessagePack.h"
#include "engine/core/World.h"
#include "game/data/SaveData.h"
#include "game/data/SaveRecordsDecode.h"

namespace game {

bool SaveData::Deserialize(std::string_view bytes, std::string& error) {
  std::size_t trailing = 0;
  if (!engine::msgpack::DecodeOver(bytes, *this, error, &trailing)) return false;
  if (trailing != 0)
    world_->log().Warning("SaveData: " + std::to_string(trailing) +
                          " bytes after the saved records are ignored");
  return true;
}

}  // namespace game
