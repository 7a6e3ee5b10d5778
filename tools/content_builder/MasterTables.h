#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "tools/content_builder/BuildOutput.h"

namespace content_builder {

// Checks and enciphers every master table content/master/<name>.json (a JSON
// array) into out/MasterData/<name>, in name order, with its version from
// content/master/versions.json (1 when none). Sets *list_plain to the
// version list's plain JSON text; each fault is written to stderr and
// counted in failures. Returns the number of tables found.
std::size_t WriteMasterTables(const std::filesystem::path& content, const std::filesystem::path& out,
                              const MasterCipher& cipher, std::string* list_plain, int& failures);

}  // namespace content_builder
