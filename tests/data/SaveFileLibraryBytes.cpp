/*
 * Packs a save's records into a memory buffer with msgpack-cxx and returns the bytes, zeros
 * included, as a string.
 */
#include "tests/data/SaveFileLibraryBytes.h"

#include <msgpack.hpp>

#include "game/data/SaveData.h"
#include "tests/support/LibraryPack.h"

namespace game::save_file_test {

std::string LibraryBytes(const SaveData& s) {
  msgpack::sbuffer buf;
  msgpack::packer<msgpack::sbuffer> pk(buf);
  testing_support::PackAsTheLibraryDoes(pk, buf, s);
  return std::string(buf.data(), buf.size());
}

}  // namespace game::save_file_test
