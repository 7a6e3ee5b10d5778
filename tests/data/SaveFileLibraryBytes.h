#pragma once
#include <string>

namespace game {
class SaveData;
}

namespace game::save_file_test {

// The save's records as msgpack-cxx's own packer writes them
// (testing_support::PackAsTheLibraryDoes), compiled here once so that the
// tests comparing against them do not compile the library's packer.
std::string LibraryBytes(const SaveData& s);

}  // namespace game::save_file_test
