// fuzz_save_records: the MessagePack decode of the save records
// (engine/codec/MessagePack.h over game/data/SaveRecords.h). The first byte
// picks the record: one of SaveData's thirteen records in declaration order,
// or (the next value) the whole SaveData through Deserialize; the rest is the
// bytes. For bytes that decode:
//   encode -> decode gives the same record, whose encoding is the same bytes;
// for bytes that do not: the record handed in is unchanged.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/codec/MessagePack.h"
#include "game/data/SaveData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace mp = engine::msgpack;

engine::World& QuietWorld() {
  static const std::unique_ptr<engine::World> world =
      fuzz_support::MakeWorld(fuzz_support::Dir().Fresh("world"));
  return *world;
}

template <class R>
void FuzzRecord(std::string_view bytes) {
  const R start{};
  R record = start;
  std::string error;
  if (!mp::Decode(bytes, record, error)) {
    FUZZ_CHECK_MSG(!error.empty(), "a refused decode names its fault");
    FUZZ_CHECK_MSG(mp::Encode(record) == mp::Encode(start), "a refused decode changed the record");
    return;
  }
  const std::string encoded = mp::Encode(record);
  R again = start;
  FUZZ_CHECK_MSG(mp::Decode(encoded, again, error), error);
  FUZZ_CHECK(mp::Encode(again) == encoded);
  // A record holding a NaN is unequal to itself; its bytes were compared above.
  if (record == record) FUZZ_CHECK(again == record);

  // Decoding a map over a record with values keeps what the bytes lack;
  // the result's encoding decodes over it to the same again.
  R over = start;
  if (!mp::DecodeOver(bytes, over, error)) return;  // a top-level nil decodes, but is no map
  const std::string over_bytes = mp::Encode(over);
  R over_again = start;
  FUZZ_CHECK_MSG(mp::DecodeOver(over_bytes, over_again, error), error);
  FUZZ_CHECK(mp::Encode(over_again) == over_bytes);
}

void FuzzWholeSave(std::string_view bytes) {
  engine::World& world = QuietWorld();
  game::SaveData save(world);
  const std::string start = save.Serialize();
  std::string error;
  if (!save.Deserialize(bytes, error)) {
    FUZZ_CHECK_MSG(!error.empty(), "a refused decode names its fault");
    FUZZ_CHECK_MSG(save.Serialize() == start, "a refused decode changed the records");
    return;
  }
  const std::string encoded = save.Serialize();
  game::SaveData again(world);
  FUZZ_CHECK_MSG(again.Deserialize(encoded, error), error);
  FUZZ_CHECK(again.Serialize() == encoded);
  if (save.SameRecords(save)) FUZZ_CHECK(again.SameRecords(save));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::size_t kRecords = engine::FieldCount<game::SaveData>();
  const std::size_t pick = data[0] % (kRecords + 1);
  const std::string_view bytes = fuzz_support::AsText(data + 1, size - 1);
  if (pick == kRecords) {
    FuzzWholeSave(bytes);
    return 0;
  }
  std::size_t i = 0;
  engine::ForEachField<game::SaveData>([&](const auto& desc) {
    using R = typename std::decay_t<decltype(desc)>::Type;
    if (i++ == pick) FuzzRecord<R>(bytes);
  });
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
