#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace golden {

// What a seeded run must reproduce exactly, as bytes: the clocks, the scene,
// the random source's position, every object (name and place in the tree,
// active flags, local transform as exact float bits, its components' type
// names and enabled flags), the headless draw list (world transforms), and,
// with the save, the save data's MessagePack encoding and the saved file's
// bytes. Objects are taken depth first from the roots in their order and
// renderers are named by their object's path, so the bytes depend on the
// state alone: never on addresses or on the order of a hash map.
class StateRecord {
 public:
  enum class Save { Without, With };

  static std::string Of(engine::World& world, Save save);
};

// SHA-256 over a chain of records: each record's digest is folded into the
// running one, so a difference in any record changes the result.
class RecordChain {
 public:
  void Add(std::string_view record);
  std::string Hex() const;

 private:
  std::array<std::uint8_t, 32> digest_{};
};

// Lower-case hex of the SHA-256 digest of bytes.
std::string Sha256Hex(std::string_view bytes);

}  // namespace golden
