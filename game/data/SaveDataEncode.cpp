// The MessagePack encoding of every saved record, apart from its decoding so
// that each compiles in a source of its own.
#include "engine/codec/MessagePack.h"
#include "game/data/SaveData.h"

namespace game {

std::string SaveData::Serialize() const {
  std::string bytes = engine::msgpack::Encode(*this, serialized_size_ + serialized_size_ / 8);
  serialized_size_ = bytes.size();
  return bytes;
}

}  // namespace game
