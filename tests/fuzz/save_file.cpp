// fuzz_save_file: a whole save file's load (game/data/SaveData::Load) from a
// data directory of this process holding the input as "game.sav". The first
// byte's low bit picks how the rest becomes the file: 0 enciphered with the
// game's save cipher first (so the fuzzer reaches the decode), 1 written as
// it is (the decipher's refusals). After the load:
//  - the file existed, so it never counts as a new game;
//  - a file that loaded is left exactly as it was, with nothing beside it, and
//    loading it again gives the same records;
//  - a file that did not load is kept aside byte for byte (nothing good is
//    lost), and the records and the new "game.sav" are a new game's.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/data/MasterAccess.h"
#include "game/data/SaveCipher.h"
#include "game/data/SaveData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
  std::unique_ptr<engine::World> world;
  std::optional<game::SaveCipher> cipher;
  std::string new_game;  // the records of a new game, as bytes
};

// One World for the process: the game's settings (the cipher's phrases) and
// master tables (the item maxima a new game's items meet).
Fixture& TheFixture() {
  static Fixture fixture = [] {
    Fixture f;
    f.world = fuzz_support::MakeWorld(fuzz_support::Dir().path());
    game::SetupGameWorld(*f.world, {});
    game::MasterAccess(*f.world).LoadBuiltInTables();
    std::string error;
    f.cipher = game::SaveCipher::FromSettings(f.world->settings(), error);
    FUZZ_CHECK_MSG(f.cipher.has_value(), error);
    game::SaveData fresh(*f.world);
    fresh.SetFilePath(fuzz_support::Dir().Fresh("new_game") / game::SaveData::kFileName);
    FUZZ_CHECK(fresh.InitializeData());
    f.new_game = fresh.Serialize();
    return f;
  }();
  return fixture;
}

std::optional<std::string> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> Entries(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Fixture& f = TheFixture();
  engine::World& world = *f.world;
  const std::string_view body = fuzz_support::AsText(data + 1, size - 1);
  std::string file_bytes;
  if ((data[0] & 1) == 0) {
    const auto enciphered = f.cipher->Encrypt(body);
    FUZZ_CHECK(enciphered.has_value());
    file_bytes = *enciphered;
  } else {
    file_bytes.assign(body);
  }

  const fs::path dir = world.files().PersistentDir();
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / game::SaveData::kFileName;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(file_bytes.data(), static_cast<std::streamsize>(file_bytes.size()));
    FUZZ_CHECK(out.good());
  }

  game::SaveData save(world);
  const game::SaveData::LoadResult result = save.Load();
  FUZZ_CHECK(result != game::SaveData::LoadResult::NewGame);
  const std::vector<fs::path> entries = Entries(dir);

  if (result == game::SaveData::LoadResult::Loaded) {
    FUZZ_CHECK_MSG(entries.size() == 1, "a file that loaded has nothing written beside it");
    FUZZ_CHECK_MSG(ReadBytes(file) == file_bytes, "a file that loaded is left as it was");
    game::SaveData again(world);
    FUZZ_CHECK(again.Load() == game::SaveData::LoadResult::Loaded);
    FUZZ_CHECK(again.Serialize() == save.Serialize());
    return 0;
  }

  // Recovered: the damaged file beside a new game's.
  FUZZ_CHECK_MSG(entries.size() == 2, "the damaged file is kept aside and a new game saved");
  int kept = 0;
  for (const fs::path& p : entries)
    if (p != file && ReadBytes(p) == file_bytes) ++kept;
  FUZZ_CHECK_MSG(kept == 1, "the damaged file is kept aside byte for byte");
  FUZZ_CHECK_MSG(save.Serialize() == f.new_game, "a file that did not load gives a new game");
  game::SaveData reread(world);
  FUZZ_CHECK(reread.Load() == game::SaveData::LoadResult::Loaded);
  FUZZ_CHECK(reread.Serialize() == f.new_game);
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
