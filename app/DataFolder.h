#pragma once
#include <filesystem>
#include <string>

namespace app {

// Makes a folder the run writes into (with its parents) and proves that a
// file can be written in it, by writing and removing a small file of its own.
// False, with *reason naming the folder and the fault, when the folder cannot
// be created (a file stands in its path, no permission) or not written
// (read-only, full); the run then ends before any play, rather than finding
// out at the first save.
bool PrepareWritableFolder(const std::filesystem::path& folder, std::string* reason);

}  // namespace app
