#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/codec/MessagePack.h"
#include "game/data/GlobalData.h"
#include "game/data/SaveCipher.h"
#include "game/data/SaveData.h"
#include "tests/data/SaveFileWorldSetup.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestWorld.h"

// The fixture and records shared by the save file tests: a World with the
// pass phrases and item rows every save uses, and helpers that write, read
// and decipher the save file in place.
namespace game::save_file_test {

namespace fs = std::filesystem;
namespace mp = engine::msgpack;

using testing_support::Hex;

// Records of older or foreign layouts, written with the same codec.
struct OldUserData {  // before "1.0.3": no saveDataVersion
  std::optional<std::string> userID = std::string("u1");
  static constexpr auto Fields() { return std::make_tuple(engine::Field("userID", &OldUserData::userID)); }
};
struct VersionedUserData {
  std::optional<std::string> userName = std::string("SUMMONER");
  std::optional<std::string> saveDataVersion;
  static constexpr auto Fields() {
    return std::make_tuple(engine::Field("userName", &VersionedUserData::userName),
                           engine::Field("saveDataVersion", &VersionedUserData::saveDataVersion));
  }
};
template <class User>
struct FileOf {
  User userData;
  QuestData questData;
  SpEnemyLotData spEnemyLotData;
  static constexpr auto Fields() {
    return std::make_tuple(engine::Field("userData", &FileOf::userData),
                           engine::Field("questData", &FileOf::questData),
                           engine::Field("spEnemyLotData", &FileOf::spEnemyLotData));
  }
};

inline QuestData TreeWithClearStates(const std::vector<std::pair<int, int>>& areas) {
  QuestWorldData world;
  world.world_id = 101;
  for (const auto& [id, state] : areas) {
    QuestAreaData a;
    a.area_id = id;
    a.clear_state = state;
    world.areas_data->push_back(a);
  }
  QuestCoreData quest;
  quest.quest_id = 10000;
  quest.worlds_data->push_back(world);
  QuestData tree;
  tree.quests_data->push_back(quest);
  return tree;
}

inline std::vector<int> ClearStates(const QuestData& tree) {
  std::vector<int> out;
  for (const auto& q : ListOrEmpty(tree.quests_data))
    for (const auto& w : ListOrEmpty(q.worlds_data))
      for (const auto& a : ListOrEmpty(w.areas_data)) out.push_back(a.clear_state);
  return out;
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Prepare(*w)); }
  // The pass phrases and the item rows every save here uses.
  static bool Prepare(engine::World& world) { return PrepareSaveWorld(world); }
  SaveData& save() { return w->State<GlobalData>().SaveData; }
  fs::path File() const { return w.world->files().PersistentDir() / "game.sav"; }
  std::string Encipher(std::string_view plain) const {
    return *SaveCipher(kKeyPhrase, kIvPhrase).Encrypt(plain);
  }
  void WriteFile(std::string_view bytes) {
    fs::create_directories(File().parent_path());
    std::ofstream(File(), std::ios::binary) << bytes;
  }
  template <class V>
  void WriteRecords(const V& records) {
    WriteFile(Encipher(mp::Encode(records)));
  }
  std::string ReadFile(const fs::path& p) const { return *w.world->files().ReadAll(p); }
  std::string PlainOfFile() const { return *SaveCipher(kKeyPhrase, kIvPhrase).Decrypt(ReadFile(File())); }
  // No log line holds a pass phrase, the key or vector bytes, or the account pass.
  void ExpectNoSecretLogged(std::string_view account_pass = "") const {
    const std::string secrets[] = {kKeyPhrase,
                                   kIvPhrase,
                                   SaveCipher::BytesFromPhrase(kKeyPhrase),
                                   SaveCipher::BytesFromPhrase(kIvPhrase),
                                   Hex(SaveCipher::BytesFromPhrase(kKeyPhrase)),
                                   std::string(account_pass)};
    for (const auto& e : w.log.Entries())
      for (const auto& secret : secrets)
        if (!secret.empty()) {
          EXPECT_EQ(e.line.find(secret), std::string::npos) << "a log line holds a secret";
        }
  }
  void ExpectNewGame(const SaveData& s) const {
    ASSERT_TRUE(s.itemData.items_data.has_value());
    ASSERT_EQ(s.itemData.items_data->size(), 3u);
    EXPECT_EQ(s.itemData.items_data->at(0), (ItemCoreData{7001, 1}));
    EXPECT_EQ(s.itemData.items_data->at(1), (ItemCoreData{8001, 1}));
    EXPECT_EQ(s.itemData.items_data->at(2), (ItemCoreData{9001, 1}));
    EXPECT_EQ(s.configData.volumeBGM, 1.0f);
    EXPECT_EQ(s.configData.volumeSE, 1.0f);
    EXPECT_EQ(s.configData.language, LanguageType::Japanese);
    EXPECT_EQ(s.userData.saveDataVersion, "1.0.5");
    EXPECT_TRUE(s.tsukaimaData.userTsukaimas->empty());
  }

  testing_support::TestWorld w;
};

}  // namespace game::save_file_test
