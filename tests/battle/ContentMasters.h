#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class World;
}

namespace battle_test {

// Replaces fields of the rows of `mst_id` in a master table of the built
// content (the rest as shipped) and hands the table to the World's masters.
// Here, compiled once, so that a fixture patching a table does not compile
// the master tables and the JSON reader into every test file.
void PatchContentRows(engine::World& world, const std::string& table, int mst_id,
                      const nlohmann::json& patch);

}  // namespace battle_test
