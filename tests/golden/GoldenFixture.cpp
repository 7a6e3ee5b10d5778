#include "tests/golden/GoldenFixture.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/data/MasterAccess.h"
#include "tests/support/TestWorld.h"

namespace golden {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadFile(const fs::path& p) { return engine::ReadTextFile(p, nullptr); }

bool WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

fs::path GoldenFixture::SourceDir() { return fs::path(TEST_FIXTURE_DIR) / "golden"; }
fs::path GoldenFixture::InputScript() { return SourceDir() / "input.json"; }
fs::path GoldenFixture::ExpectedFile() { return SourceDir() / "expected.txt"; }

std::string GoldenFixture::Build(const fs::path& built_resources, const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::copy(built_resources, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) return "copy of " + built_resources.string() + ": " + ec.message();

  const fs::path source = SourceDir();
  for (const auto& e : fs::recursive_directory_iterator(source / "resources")) {
    if (!e.is_regular_file()) continue;
    const fs::path target = dir / fs::relative(e.path(), source / "resources");
    fs::create_directories(target.parent_path(), ec);
    fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) return "copy of " + e.path().string() + ": " + ec.message();
  }

  // The game's own master cipher, with the pass phrases of the tree's settings.
  testing_support::TestWorld probe(dir);
  std::string error;
  if (!probe->settings().LoadFile(dir / "settings.json", &error))
    return "settings of the built tree: " + error;
  game::MasterAccess cipher(*probe);

  // Merged tables first, then the replacing ones; each in file-name order.
  for (const bool replace : {false, true}) {
    const fs::path folder = replace ? source / "master" / "replace" : source / "master";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string table = file.stem().string();
      const fs::path target = dir / std::string(game::MasterAccess::kResourceDir) / table;
      const auto fixture_text = ReadFile(file);
      const nlohmann::json fixture =
          fixture_text ? nlohmann::json::parse(*fixture_text, nullptr, false) : nlohmann::json();
      if (!fixture.is_array()) return file.string() + ": not a JSON array";
      // Only a table the built tree ships is loaded by the game (its version list names it).
      const auto built_text = ReadFile(target);
      if (!built_text) return table + ": the built tree has no such master table";
      const auto plain = cipher.DecryptMaster(*built_text);
      const nlohmann::json built = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
      if (!built.is_array()) return table + ": the built table does not decipher to a JSON array";

      std::set<long long> fixture_ids;
      for (const auto& row : fixture) {
        if (!row.is_object() || !row.contains("mst_id") || !row["mst_id"].is_number_integer())
          return file.string() + ": every row needs an integer mst_id";
        if (!fixture_ids.insert(row["mst_id"].get<long long>()).second)
          return file.string() + ": mst_id " + row["mst_id"].dump() + " is repeated";
      }
      nlohmann::json laid = nlohmann::json::array();
      if (!replace)
        for (const auto& row : built)
          if (!(row.is_object() && row.contains("mst_id") && row["mst_id"].is_number_integer() &&
                fixture_ids.count(row["mst_id"].get<long long>())))
            laid.push_back(row);
      for (const auto& row : fixture) laid.push_back(row);
      const std::string enciphered = cipher.EncryptMaster(laid.dump());
      if (enciphered.empty() || !WriteFile(target, enciphered))
        return table + ": could not write the fixture's table";
    }
  }
  return {};
}

}  // namespace golden
