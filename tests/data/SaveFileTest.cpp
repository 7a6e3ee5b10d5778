/*
 * Exercises the save file from start to end: records are encoded as MessagePack, enciphered,
 * written and loaded again, with checks on migration, byte layout, damage and interrupted writes.
 * The fixture prepares a world with pass phrases and item rows, and its helpers run codec and
 * cipher outside SaveData, so a test can plant a file of another layout or look into a saved one.
 * Tests often load through a second SaveData on the same world, which shares the file but not the
 * records in memory. The closing tests check the cipher alone against fixed answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <msgpack.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/codec/MessagePack.h"
#include "engine/core/Settings.h"
#include "game/GameSetup.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/SaveCipher.h"
#include "game/data/SaveData.h"
#include "game/frame/ParamCurve.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/Bytes.h"
#include "tests/support/LibraryPack.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

namespace fs = std::filesystem;
namespace mp = engine::msgpack;

// Made-up pass phrases for tests only.
constexpr const char* kKeyPhrase = "test-key-phrase-made-up";
// Seven bytes, so this phrase is repeated to fill the 16 of the vector, while the 23-byte key
// phrase above is cut to its first 16. The known-answer test below depends on these exact texts.
constexpr const char* kIvPhrase = "iv-only";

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
// A file with only three of the thirteen records. The user record is a parameter because the
// version inside it decides which migrations run, and the quest and special enemy records are the
// ones those migrations change.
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

// Builds one quest with one world, and in it one area per pair of id and clear state, in the order
// given.
QuestData TreeWithClearStates(const std::vector<std::pair<int, int>>& areas) {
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

std::vector<int> ClearStates(const QuestData& tree) {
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
  static bool Prepare(engine::World& world) {
    world.settings().Set(SaveCipher::kKeyPhraseSetting, kKeyPhrase);
    world.settings().Set(SaveCipher::kIvPhraseSetting, kIvPhrase);
    return world.State<MasterTables>().SetMaster(
        "MstItem",
        R"([{"mst_id":7001,"maxamount":99},{"mst_id":8001,"maxamount":99},{"mst_id":9001,"maxamount":99}])");
  }
  SaveData& save() { return w->State<GlobalData>().SaveData; }
  fs::path File() const { return w.world->files().PersistentDir() / "game.sav"; }
  std::string Encipher(std::string_view plain) const {
    return *SaveCipher(kKeyPhrase, kIvPhrase).Encrypt(plain);
  }
  void WriteFile(std::string_view bytes) {
    // The directory may not exist before the first save. The stream below is a temporary, so it is
    // flushed and closed at the end of its statement, before a following Load opens the file.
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
    // An empty secret is skipped, since find would report it at position 0 of every line. The
    // failure message leaves the secret out, so the test output does not show it either.
    for (const auto& e : w.log.Entries())
      for (const auto& secret : secrets)
        if (!secret.empty()) {
          EXPECT_EQ(e.line.find(secret), std::string::npos) << "a log line holds a secret";
        }
  }
  void ExpectNewGame(const SaveData& s) const {
    // Checked fatally because an absent list must not be dereferenced. Inside a helper a fatal
    // failure returns only from the helper, and the calling test goes on.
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

  // googletest makes a new fixture object for each test, so world, log and records start fresh
  // every time. The operators * and -> lead to the engine world, while the log is a member beside
  // it.
  testing_support::TestWorld w;
};

TEST_F(SaveFileTest, NewGameIsSavedAndReadsBackEqual) {
  EXPECT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  ExpectNewGame(save());
  ASSERT_TRUE(fs::exists(File()));

  SaveData other(*w);
  EXPECT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  ExpectNewGame(other);
  EXPECT_TRUE(other.SameRecords(save()));
  EXPECT_EQ(w.log.Errors(), 0);
}

TEST_F(SaveFileTest, LoadedVolumesBecomeTheMasterVolumesAndANewGameLeavesThem) {
  // The sound manager of the initial scene with a straight volume curve.
  RegisterGameTypes(w->types());
  w->CreateObject("ParamCurve")->AddComponent<ParamCurve>()->curve_sound_volume =
      engine::Curve({{0, 0, 1, 1}, {1, 1, 1, 1}});
  std::ifstream in(fs::path(TEST_CONTENT_DIR) / "System/Sound.json");
  std::stringstream text;
  text << in.rdbuf();
  w->Instantiate(nlohmann::json::parse(text.str()), "System/Sound", w->CreateObject("AppBase"));
  ASSERT_NE(Snd::Instance(*w), nullptr);

  // Half volume differs from the 1.0 that a new game puts in its config, so if Load passed the
  // config on, the check below would read 1.0 instead of 0.5.
  Snd::SetMasterVolume(*w, 0.5f);
  EXPECT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  EXPECT_FLOAT_EQ(Snd::Instance(*w)->MasterVolumeBGM(), 0.5f) << "a new game hands nothing over";

  save().configData.volumeBGM = 0.25f;
  save().configData.volumeSE = 0.75f;
  ASSERT_TRUE(save().Save());
  SaveData other(*w);
  EXPECT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  EXPECT_FLOAT_EQ(Snd::Instance(*w)->MasterVolumeBGM(), 0.25f);
  EXPECT_FLOAT_EQ(Snd::Instance(*w)->MasterVolumeSE(), 0.75f);
}

TEST_F(SaveFileTest, EveryRecordSurvivesARoundTrip) {
  SaveData& s = save();
  // Something is set in each of the thirteen records, so one left out of saving or loading shows
  // when the two objects are compared. Absent values are mixed in: the user name and two lists
  // must come back absent, not empty.
  s.userData = {"id-1", std::nullopt, "pass", true, TutorialState::Finished, "1.0.5"};
  s.summonerData = {1, 2, 3, 4, 5};
  s.optionData = {LanguageType::Korean, 0.25f, 0.5f, 0.75f};
  s.itemData.items_data->push_back({1001, 123456});
  s.questData = TreeWithClearStates({{10101, 5}, {10102, 1}});
  s.tsukaimaData.userTsukaimas->push_back({200, 12, 999.5f, 4, 4, 4});
  s.playerEquipmentList.dataList.reset();
  s.playerEquipmentList.currentTsukaima = 200;
  s.presentReceivedTmpData.AddPresent(77, 2);
  s.shopData.AddPurchasedProducts(30, 2);
  s.shopData.AddPurchasedProducts(10, 1);
  s.shopData.lookedProducts.reset();
  s.configData = {LanguageType::Spanish, 0.1f, 0.9f};
  s.battleData.AddDeadEnemy(-5);
  s.eventTalkData.AddPlayedEvent(4);
  s.spEnemyLotData = {true, 1110, 10105, 100};
  ASSERT_TRUE(s.Save());

  SaveData other(*w);
  ASSERT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  EXPECT_TRUE(other.SameRecords(s));
  EXPECT_FALSE(other.userData.userName.has_value());
  EXPECT_FALSE(other.playerEquipmentList.dataList.has_value());
  EXPECT_EQ(other.shopData.purchasedProducts->begin()->first, 30);  // insertion order kept
}

TEST_F(SaveFileTest, FilesBeforeTheVersionKeyMigrateTheirClearStates) {
  FileOf<OldUserData> missing;
  missing.questData = TreeWithClearStates({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  FileOf<VersionedUserData> empty;
  empty.userData.saveDataVersion = "";
  empty.questData = missing.questData;
  for (int i = 0; i < 2; ++i) {
    if (i == 0)
      WriteRecords(missing);
    else
      WriteRecords(empty);
    SaveData s(*w);
    ASSERT_EQ(s.Load(), SaveData::LoadResult::Loaded) << i;
    EXPECT_EQ(s.userData.saveDataVersion, "1.0.5") << i;
    // State 1 stays, 2 becomes 3, 3 becomes 4, 4 becomes 5 and 5 stays, so the old 4 and 5 both
    // end at 5. The shift must not be applied twice, as an old 2 would then end at 4; the version
    // therefore has to move to 1.0.5 along with it.
    EXPECT_EQ(ClearStates(s.questData), (std::vector<int>{1, 3, 4, 5, 5})) << i;
    EXPECT_FALSE(s.spEnemyLotData.isOpenSPEnemy) << i;
  }
}

TEST_F(SaveFileTest, MigrationTo105OpensTheSpecialEnemyForAClearedArea10105) {
  const SpEnemyLotData stored{false, 0, 0, 7};
  const SpEnemyLotData opened{true, 1110, 10105, 100};
  // From 1.0.3, states 2 and 5 open the enemy, while state 1 and a missing area leave the stored
  // record alone. The last case has state 5 but is already at 1.0.5, so the step must not run and
  // the stored lot value 7 stays.
  const struct {
    const char* version;
    std::optional<int> area_state;  // none: no entry for area 10105
    SpEnemyLotData expected;
  } kCases[] = {
      {"1.0.3", 2, opened}, {"1.0.3", 5, opened}, {"1.0.3", 1, stored}, {"1.0.3", std::nullopt, stored},
      {"1.0.5", 5, stored},
  };
  for (const auto& c : kCases) {
    FileOf<VersionedUserData> file;
    file.userData.saveDataVersion = c.version;
    if (c.area_state) file.questData = TreeWithClearStates({{10105, *c.area_state}});
    file.spEnemyLotData = stored;
    WriteRecords(file);
    SaveData s(*w);
    ASSERT_EQ(s.Load(), SaveData::LoadResult::Loaded);
    EXPECT_EQ(s.spEnemyLotData, c.expected) << c.version << " state " << c.area_state.value_or(-1);
    EXPECT_EQ(s.userData.saveDataVersion, "1.0.5");
  }
}

TEST_F(SaveFileTest, UnknownKeyIsGoneAfterTheNextSave) {
  struct ConfigWithExtra {
    int language = 1;
    float volumeSE = 0.5f;
    // Sits between two known keys, so the reader has to step over the whole list to find volumeBGM
    // after it.
    std::vector<int> extra{1, 2};
    float volumeBGM = 0.25f;
    static constexpr auto Fields() {
      using T = ConfigWithExtra;
      return std::make_tuple(engine::Field("language", &T::language), engine::Field("volumeSE", &T::volumeSE),
                             engine::Field("extra", &T::extra), engine::Field("volumeBGM", &T::volumeBGM));
    }
  };
  struct File {
    ConfigWithExtra configData;
    static constexpr auto Fields() { return std::make_tuple(engine::Field("configData", &File::configData)); }
  };
  WriteRecords(File{});
  ASSERT_EQ(save().Load(), SaveData::LoadResult::Loaded);
  EXPECT_EQ(save().configData, (ConfigData{LanguageType::English, 0.5f, 0.25f}));
  ASSERT_TRUE(save().Save());

  std::string error;
  const std::string plain = PlainOfFile();
  auto doc = mp::Document::Parse(plain, error);
  ASSERT_TRUE(doc) << error;
  const mp::Node root = doc->Root();
  // The keys are collected from the deciphered file itself, because loading it again through
  // SaveData would drop an unknown key and hide that it was still there.
  std::vector<std::string> config_keys;
  for (std::uint32_t i = 0; i < root.Size(); ++i)
    if (root.Key(i).GetStr() == "configData")
      for (std::uint32_t k = 0; k < root.Value(i).Size(); ++k)
        config_keys.emplace_back(root.Value(i).Key(k).GetStr());
  EXPECT_EQ(config_keys, (std::vector<std::string>{"language", "volumeSE", "volumeBGM"}));
}

TEST_F(SaveFileTest, MissingOrNilRecordsKeepTheirDefaultsAndMissingFieldsAreZero) {
  struct PartialShop {
    std::vector<int> lookedProducts{4};
    static constexpr auto Fields() {
      return std::make_tuple(engine::Field("lookedProducts", &PartialShop::lookedProducts));
    }
  };
  struct PartialConfig {
    int language = 2;
    static constexpr auto Fields() {
      return std::make_tuple(engine::Field("language", &PartialConfig::language));
    }
  };
  struct File {
    // An empty optional is encoded as nil, so the key is there with no record behind it. Load
    // treats that like a missing key and keeps the start values.
    std::optional<int> battleData;  // nil at top level
    PartialConfig configData;
    static constexpr auto Fields() {
      return std::make_tuple(engine::Field("battleData", &File::battleData),
                             engine::Field("configData", &File::configData));
    }
  };
  struct FileWithShop {
    PartialShop shopData;
    static constexpr auto Fields() {
      return std::make_tuple(engine::Field("shopData", &FileWithShop::shopData));
    }
  };

  // Two rules meet here. A record missing as a whole keeps its start values, but a record that is
  // present is taken as it stands, so a field missing inside it becomes zero or absent.
  WriteRecords(File{});
  SaveData s(*w);
  ASSERT_EQ(s.Load(), SaveData::LoadResult::Loaded);
  EXPECT_EQ(s.shopData, ShopData{});      // no shopData key
  EXPECT_EQ(s.battleData, BattleData{});  // stored as nil
  EXPECT_EQ(s.configData.language, LanguageType::Chinese_Symple);
  EXPECT_EQ(s.configData.volumeSE, 0.0f);  // the key is missing: zero, not the start value 1

  WriteRecords(FileWithShop{});
  ASSERT_EQ(s.Load(), SaveData::LoadResult::Loaded);
  EXPECT_EQ(*s.shopData.lookedProducts, std::vector<int>{4});
  EXPECT_FALSE(s.shopData.playTalkGroupList.has_value());  // missing inside a record: absent
  EXPECT_FALSE(s.shopData.purchasedProducts.has_value());
}

TEST_F(SaveFileTest, NilUserNameReadsAsNull) {
  FileOf<VersionedUserData> file;
  file.userData.userName.reset();
  file.userData.saveDataVersion = "1.0.5";
  WriteRecords(file);
  ASSERT_EQ(save().Load(), SaveData::LoadResult::Loaded);
  EXPECT_FALSE(save().userData.userName.has_value());
  EXPECT_FALSE(save().userData.userID.has_value());  // no key
}

TEST_F(SaveFileTest, RecordsAreMapsWithTheirKeysInFileOrder) {
  const struct {
    const char* record;
    std::vector<std::string> keys;
  } kLayout[] = {
      {"userData", {"userID", "userName", "uuid", "reviewComplete", "tutorialState", "saveDataVersion"}},
      {"summonerData",
       {"levelBattleCardHold", "levelTsukaimaLvCap", "levelShieldCoolTimeCut", "levelMagicCoolTimeCut",
        "levelArrowUsablleTime"}},
      {"optionData", {"language", "bgm_volume", "se_volume", "voice_volume"}},
      {"itemData", {"items_data"}},
      {"questData", {"quests_data"}},
      {"tsukaimaData", {"userTsukaimas"}},
      {"playerEquipmentList", {"dataList", "currentTsukaima"}},
      {"presentReceivedTmpData", {"presentList"}},
      {"shopData", {"playTalkGroupList", "purchasedProducts", "lookedProducts"}},
      {"configData", {"language", "volumeSE", "volumeBGM"}},
      {"battleData", {"enemyDefeatCountList", "enemyDeadCountList"}},
      {"eventTalkData", {"playedEventList"}},
      {"spEnemyLotData", {"isOpenSPEnemy", "enemyID", "areaID", "lotValue"}},
  };
  const std::string bytes = save().Serialize();
  ASSERT_FALSE(bytes.empty());
  // A MessagePack map of up to 15 entries has its count in the header byte, so 13 records give
  // 0x8d. Next comes 0xa8, the header of an 8-byte string, and then userData itself: 9 bytes from
  // offset 1, which puts the header of the inner map at offset 10.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x80 + 13);
  EXPECT_EQ(bytes.substr(1, 9), "\xa8userData");
  EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 0x86);  // userData: a one-byte map header of 6 keys

  std::string error;
  auto doc = mp::Document::Parse(bytes, error);
  ASSERT_TRUE(doc) << error;
  const mp::Node root = doc->Root();
  // Fatal, because the loop indexes kLayout by the size of the document and would run past its end
  // if there were more records.
  ASSERT_EQ(root.Size(), std::size(kLayout));
  for (std::uint32_t i = 0; i < root.Size(); ++i) {
    EXPECT_EQ(root.Key(i).GetStr(), kLayout[i].record);
    std::vector<std::string> keys;
    for (std::uint32_t k = 0; k < root.Value(i).Size(); ++k) keys.emplace_back(root.Value(i).Key(k).GetStr());
    EXPECT_EQ(keys, kLayout[i].keys) << kLayout[i].record;
  }

  // Whole bytes of one record: bool, then the shortest integer forms.
  EXPECT_EQ(Hex(mp::Encode(SpEnemyLotData{true, 1110, 10105, 100})), Hex("\x84\xad"
                                                                         "isOpenSPEnemy"
                                                                         "\xc3\xa7"
                                                                         "enemyID"
                                                                         "\xcd\x04\x56\xa6"
                                                                         "areaID"
                                                                         "\xcd\x27\x79\xa8"
                                                                         "lotValue"
                                                                         "\x64"));
  using namespace std::literals;
  // The literal holds zero bytes, so it needs the sv suffix: read as a plain C string it would end
  // at the first one, right after language. Each volume is 0xca, the mark of a 32-bit float,
  // followed by 3f800000, which is 1.0.
  EXPECT_EQ(Hex(mp::Encode(ConfigData{})), Hex("\x83\xa8"
                                               "language"
                                               "\x00\xa8"
                                               "volumeSE"
                                               "\xca\x3f\x80\x00\x00\xa9"
                                               "volumeBGM"
                                               "\xca\x3f\x80\x00\x00"sv));
}

std::string LibraryBytes(const SaveData& s) {
  msgpack::sbuffer buf;
  msgpack::packer<msgpack::sbuffer> pk(buf);
  testing_support::PackAsTheLibraryDoes(pk, buf, s);
  return std::string(buf.data(), buf.size());
}

// Every item form at its edges, and saves small and large one after another
// on one object (each Serialize reserves the previous one's size, so the
// bytes outgrow or undershoot that room): the bytes are the library's, on a
// first Serialize and on a second one alike.
TEST_F(SaveFileTest, SavedBytesAreThePackersItemByItem) {
  // The values sit on both sides of each change of form. 127 is the last one-byte positive
  // integer, 255 the last with 8 bits and 65535 the last with 16; on the negative side -32 is the
  // last one-byte value, -128 the last with 8 bits and -32768 the last with 16.
  const std::vector<int> kEdgeInts = {0,  127, 128, 255,  256,  65535,  65536,  INT_MAX,
                                      -1, -32, -33, -128, -129, -32768, -32769, INT_MIN};
  const struct {
    const char* name;
    std::function<void(SaveData&)> fill;
  } kCases[] = {
      {"start values", [](SaveData&) {}},
      {"integers at their form edges",
       [&](SaveData& s) {
         for (int v : kEdgeInts) {
           s.itemData.items_data->push_back({v, -v});
           s.battleData.AddDefeatEnemyCount(v, v);
           s.eventTalkData.AddPlayedEvent(v);
         }
         s.summonerData = {INT_MIN, -33, 128, 65536, INT_MAX};
         s.userData.tutorialState = TutorialState::Finished;
         s.configData.language = LanguageType::Spanish;
       }},
      {"reals",
       [](SaveData& s) {
         // Negative zero equals zero when compared as a number, so only the bytes can show that
         // its sign was kept.
         s.optionData = {LanguageType::Korean, 0.0f, -0.0f, 512.0f};
         s.configData.volumeSE = 1e-30f;
         s.configData.volumeBGM = -3.5f;
         s.tsukaimaData.userTsukaimas->push_back({1, 2, 999.5f, 3, 4, 5});
       }},
      {"absent values",
       [](SaveData& s) {
         s.userData.userID.reset();
         s.userData.saveDataVersion.reset();
         s.itemData.items_data.reset();
         s.questData.quests_data.reset();
         s.shopData.purchasedProducts.reset();
         s.battleData.enemyDeadCountList.reset();
         s.eventTalkData.playedEventList.reset();
       }},
      {"a large save",
       [](SaveData& s) {
         // 10 quests with 3 worlds of 10 areas make 300 areas. World ids run from 100 to 129, and
         // an area id is its world id times 100 plus its index: quest 1, world 2 has id 105 and
         // its last area 10509.
         for (int q = 0; q < 10; ++q) {
           QuestCoreData quest;
           quest.quest_id = 10000 + q;
           for (int wd = 0; wd < 3; ++wd) {
             QuestWorldData world;
             world.world_id = 100 + q * 3 + wd;
             world.is_open = wd % 2 == 0;
             for (int a = 0; a < 10; ++a)
               world.areas_data->push_back(
                   {a + 3, a + 1, world.world_id * 100 + a, 1 + a % 5, 500 + a, 9000 + a});
             quest.worlds_data->push_back(std::move(world));
           }
           s.questData.quests_data->push_back(std::move(quest));
         }
         for (int f = 0; f < 50; ++f) {
           s.tsukaimaData.userTsukaimas->push_back({100 + f, 30, 512.5f, 10, 10, 10});
           s.playerEquipmentList.dataList->push_back(PlayerEquipment{});
           s.shopData.AddPurchasedProducts(f, f * 300);
         }
       }},
  };
  SaveData carried(*w);  // each case's records in turn, on one object
  for (const auto& c : kCases) {
    // Three runs per case: a first Serialize on a new object with no earlier size to go by, a
    // second with exactly the right size, and one on carried with the size of the case before. The
    // bytes must not depend on which it is.
    SaveData s(*w);
    c.fill(s);
    const std::string expected = LibraryBytes(s);
    EXPECT_EQ(Hex(s.Serialize()), Hex(expected)) << c.name;
    EXPECT_EQ(Hex(s.Serialize()), Hex(expected)) << c.name << ", a second time";
    // Copies the records one by one through their member pointers, so the size that carried
    // remembers from its last Serialize is left as it is.
    engine::ForEachField<SaveData>([&](const auto& d) { carried.*(d.member) = s.*(d.member); });
    EXPECT_EQ(Hex(carried.Serialize()), Hex(expected)) << c.name << ", after the case before it";
  }
  // Strings, lists and dictionaries at their header edges (dictionaries of
  // at most 300 entries: their look-ups scan).
  for (const std::size_t n : {0, 15, 16, 31, 32, 255, 256, 65535, 65536, 70000}) {
    // A string header changes form after 31, 255 and 65535 bytes, a list or dictionary header
    // after 15 and 65535 entries, and the lengths take both sides of each edge. The two containers
    // capped at 300 entries still cross the edge at 15.
    SaveData s(*w);
    s.userData.userName = std::string(n, 'n');
    s.shopData.lookedProducts = std::vector<int>(n, 7);
    s.itemData.items_data = std::vector<ItemCoreData>(std::min<std::size_t>(n, 300), ItemCoreData{1, 2});
    s.shopData.purchasedProducts.emplace();
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 300); ++i)
      s.shopData.AddPurchasedProducts(static_cast<int>(i), 1);
    const std::string expected = LibraryBytes(s);
    EXPECT_EQ(s.Serialize(), expected) << "length " << n;
    engine::ForEachField<SaveData>([&](const auto& d) { carried.*(d.member) = s.*(d.member); });
    EXPECT_EQ(carried.Serialize(), expected) << "length " << n << ", after the one before it";
  }
}

TEST_F(SaveFileTest, DamagedFilesAreKeptAsideByteForByteAndANewGameStarts) {
  const std::string good = Encipher(save().Serialize());
  // The cases fail at different stages. Cutting 5 bytes breaks the 16-byte block length, but
  // cutting 16 leaves whole blocks, so only the padding or the content can give it away. The wrong
  // value kind deciphers and parses well and fails on a single field, where tutorialState holds
  // the string x.
  const struct {
    const char* name;
    std::string bytes;
  } kDamaged[] = {
      {"empty", ""},
      {"cut inside a block", good.substr(0, good.size() - 5)},
      {"cut at a block boundary", good.substr(0, good.size() - 16)},
      {"another key", *SaveCipher("another-key-phrase", "another-iv").Encrypt(save().Serialize())},
      {"not MessagePack", Encipher("this is a plain text, not a save")},
      {"not a map", Encipher(mp::Encode(std::vector<int>{1, 2, 3}))},
      {"wrong value kind", Encipher("\x81\xa8userData\x81\xadtutorialState\xa1x")},
      {"plain text", "{\"userData\": {}}"},
  };
  for (const auto& c : kDamaged) {
    // A world per case: the damaged copy then gets number 1 each time, and the log holds this
    // case's error alone.
    testing_support::TestWorld fresh;
    ASSERT_TRUE(Prepare(*fresh));
    const fs::path file = fresh->files().PersistentDir() / "game.sav";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << c.bytes;

    SaveData& s = fresh->State<GlobalData>().SaveData;
    // Set before Load to prove two things: recovery clears what was in memory, and the value does
    // not turn up in the log.
    s.userData.uuid = "account-pass-1234";
    EXPECT_EQ(s.Load(), SaveData::LoadResult::Recovered) << c.name;
    ExpectNewGame(s);
    EXPECT_EQ(s.userData.uuid, "") << c.name;

    const fs::path aside = file.parent_path() / "game.sav.damaged-1";
    ASSERT_TRUE(fs::exists(aside)) << c.name;
    EXPECT_EQ(*fresh->files().ReadAll(aside), c.bytes) << c.name;
    EXPECT_EQ(fresh.log.Errors(), 1) << c.name;
    EXPECT_TRUE(fresh.log.Contains(engine::LogLevel::Error, "game.sav.damaged-1")) << c.name;
    for (const auto& e : fresh.log.Entries()) {
      for (const std::string secret : {kKeyPhrase, kIvPhrase, "account-pass-1234"})
        EXPECT_EQ(e.line.find(secret), std::string::npos) << c.name << ": a log line holds a secret";
    }

    SaveData again(*fresh);  // the new game was saved in its place
    EXPECT_EQ(again.Load(), SaveData::LoadResult::Loaded) << c.name;
    EXPECT_TRUE(again.SameRecords(s)) << c.name;
  }
}

TEST_F(SaveFileTest, SecondDamagedFileIsKeptUnderTheNextFreeName) {
  // The first Load moves the damaged file aside and saves a new game in its place, and the loop
  // then overwrites that with the second damaged file. Number 1 is taken by then, so the copy must
  // go to 2 and leave the first as it is.
  for (const char* bytes : {"first", "second"}) {
    WriteFile(bytes);
    EXPECT_EQ(save().Load(), SaveData::LoadResult::Recovered);
  }
  EXPECT_EQ(ReadFile(File().parent_path() / "game.sav.damaged-1"), "first");
  EXPECT_EQ(ReadFile(File().parent_path() / "game.sav.damaged-2"), "second");
}

TEST_F(SaveFileTest, InterruptedSaveLeavesThePreviousSaveReadable) {
  ASSERT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  const std::string before = ReadFile(File());
  // Makes the records in memory differ from the file. Without a difference, an overwritten file
  // could hold the same bytes as a kept one.
  save().itemData.AddItem(*w, 7001, 50);
  w->files().SetFailBeforeRenameForTest(true);
  EXPECT_FALSE(save().Save());
  w->files().SetFailBeforeRenameForTest(false);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "previous file kept"));
  EXPECT_EQ(ReadFile(File()), before);

  // A temporary file left by a crash beside the save changes nothing either.
  std::ofstream(File().parent_path() / ".game.sav.tmp-1-1", std::ios::binary) << "half a save";
  SaveData other(*w);
  ASSERT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  // The amount is the 1 of the new game, so neither the failed save nor the stray temporary file
  // was taken for the save.
  EXPECT_EQ(other.itemData.SearchItem(7001)->amount, 1);
}

// What interrupted saves leave beside the save, and names that only look alike.
const char* const kLeftovers[] = {".game.sav.tmp-1-1", ".game.sav.tmp-4242-17", ".game.sav.tmp-99-3"};
// A leftover has the leading dot, the full save name, tmp- and then two numbers joined by a dash,
// with nothing after. Each of these names misses one part: a letter follows the numbers, the dot
// is missing, the suffix is another, or the second number is absent.
const char* const kForeign[] = {".game.sav.tmp-1-1x", "game.sav.tmp-2-2", ".game.sav.bak", ".game.sav.tmp-5"};

TEST_F(SaveFileTest, LeftoversOfInterruptedSavesGoOnceTheSaveHasLoaded) {
  ASSERT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  const std::string before = ReadFile(File());
  for (const char* name : kLeftovers) std::ofstream(File().parent_path() / name, std::ios::binary) << "half";
  for (const char* name : kForeign) std::ofstream(File().parent_path() / name, std::ios::binary) << "theirs";

  SaveData other(*w);
  ASSERT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  EXPECT_TRUE(other.SameRecords(save()));
  EXPECT_EQ(ReadFile(File()), before);
  for (const char* name : kLeftovers) EXPECT_FALSE(fs::exists(File().parent_path() / name)) << name;
  for (const char* name : kForeign) EXPECT_EQ(ReadFile(File().parent_path() / name), "theirs") << name;
  // The 3 is the length of kLeftovers, so adding a name there means changing this text too. The
  // counts below make sure that the cleanup is logged neither as an error nor as a warning.
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info,
                             "removed 3 temporary files of interrupted saves beside " + File().string()));
  EXPECT_EQ(w.log.Errors(), 0);
  EXPECT_EQ(w.log.Warnings(), 0);
}

TEST_F(SaveFileTest, LeftoversStayWhileTheSaveInPlaceIsMissingOrDamaged) {
  // With no readable save in place, a temporary file may be the only remaining copy of the
  // player's progress, so Load must not delete it even though it goes on to save a new game.
  const struct {
    const char* name;
    std::optional<std::string> file;  // none: no file in place
    SaveData::LoadResult result;
  } kCases[] = {
      {"missing", std::nullopt, SaveData::LoadResult::NewGame},
      {"damaged", std::string("not a save"), SaveData::LoadResult::Recovered},
  };
  for (const auto& c : kCases) {
    testing_support::TestWorld fresh;
    ASSERT_TRUE(Prepare(*fresh));
    const fs::path dir = fresh->files().PersistentDir();
    fs::create_directories(dir);
    if (c.file) std::ofstream(dir / "game.sav", std::ios::binary) << *c.file;
    for (const char* name : kLeftovers) std::ofstream(dir / name, std::ios::binary) << "maybe the progress";
    SaveData s(*fresh);
    EXPECT_EQ(s.Load(), c.result) << c.name;
    for (const char* name : kLeftovers)
      EXPECT_EQ(*fresh->files().ReadAll(dir / name), "maybe the progress") << c.name << ": " << name;

    SaveData next(*fresh);  // the next start finds the new game in place
    ASSERT_EQ(next.Load(), SaveData::LoadResult::Loaded) << c.name;
    for (const char* name : kLeftovers) EXPECT_FALSE(fs::exists(dir / name)) << c.name << ": " << name;
  }
}

TEST_F(SaveFileTest, UnwritableFileIsLoggedAndTheGameGoesOn) {
  fs::create_directories(File().parent_path());
  // A regular file used as a parent directory makes the write fail for every user, where taking
  // away permissions would not stop an administrator.
  std::ofstream(File().parent_path() / "blocker") << "a file where a directory should be";
  save().SetFilePath(File().parent_path() / "blocker" / "game.sav");
  save().userData.uuid = "account-pass-1234";
  EXPECT_FALSE(save().Save());
  EXPECT_EQ(w.log.Errors(), 1);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "SaveData.Save: not saved"));
  ExpectNoSecretLogged("account-pass-1234");
}

TEST_F(SaveFileTest, MissingPassPhraseLeavesTheFileUntouched) {
  ASSERT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  const std::string before = ReadFile(File());
  // Without a vector phrase the file can't be deciphered, but that says nothing about the file
  // itself. Load therefore reports a new game instead of Recovered and makes no damaged copy, and
  // Save refuses, so the progress is still there once the phrase is back.
  w->settings().Set(SaveCipher::kIvPhraseSetting, "");
  SaveData s(*w);
  EXPECT_EQ(s.Load(), SaveData::LoadResult::NewGame);
  ExpectNewGame(s);
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(ReadFile(File()), before);
  EXPECT_FALSE(fs::exists(File().parent_path() / "game.sav.damaged-1"));
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "\"save.iv_phrase\" is missing or empty"));
}

TEST(SaveCipher, KeyAndVectorRepeatOrCutThePhrase) {
  // The result takes the phrase bytes in turn, starting over at the end, up to 16 bytes. For abc
  // that is five repeats and one more a, and the 25-byte phrase loses its last 9. The accented
  // phrase has 5 bytes, so three repeats make 15 and the last byte is the first half of a two-byte
  // character.
  const struct {
    std::string phrase;
    std::string bytes;
  } kCases[] = {
      {"abc", "abcabcabcabcabca"},
      {"exactly-16-bytes", "exactly-16-bytes"},
      {"longer-than-sixteen-bytes", "longer-than-sixt"},
      {"\xc3\xa9t\xc3\xa9",
       "\xc3\xa9t\xc3\xa9\xc3\xa9t\xc3\xa9\xc3\xa9t\xc3\xa9\xc3"},  // UTF-8 bytes, not characters
      {"", ""},
  };
  for (const auto& c : kCases)
    EXPECT_TRUE(SaveCipher::BytesFromPhrase(c.phrase) == c.bytes) << "case " << c.phrase.size();
}

TEST(SaveCipher, MatchesTheOpensslCommandLine) {
  // The expected text came from the command line:
  //   printf 'known answer of the save cipher' | openssl enc -aes-128-cbc
  //     -K 746573742d6b65792d7068726173652d -iv 69762d6f6e6c7969762d6f6e6c796976 | xxd -p
  const SaveCipher cipher(kKeyPhrase, kIvPhrase);
  // The text has 31 bytes, so the padding adds one and the result is two blocks of 16, or 64 hex
  // digits. The key and vector in the command are the hex of the 16 bytes derived from each test
  // phrase.
  const auto text = cipher.Encrypt("known answer of the save cipher");
  ASSERT_TRUE(text);
  EXPECT_EQ(Hex(*text), "17bd0b2eb5998518480378ebeb39ba87912bd043ae48c3f751442e4101b56808");
  EXPECT_EQ(cipher.Decrypt(*text), "known answer of the save cipher");
}

TEST(SaveCipher, GameSettingsHoldBothPhrasesOfTheirLengths) {
  // Reads the settings of the game content, not the made-up phrases above. A change to the first
  // 16 bytes of the key phrase there would make existing saves unreadable, so its form is pinned
  // here.
  engine::Settings settings;
  std::string error;
  ASSERT_TRUE(settings.LoadFile(fs::path(TEST_CONTENT_DIR) / "settings.json", &error)) << error;
  const std::regex words("[a-z]+(-[a-z]+)*");
  const std::string key = settings.GetString(SaveCipher::kKeyPhraseSetting);
  const std::string iv = settings.GetString(SaveCipher::kIvPhraseSetting);
  EXPECT_EQ(key.size(), 27u);
  EXPECT_EQ(iv.size(), 21u);
  // regex_match must cover the whole value: lowercase words joined by single hyphens, so a stray
  // space or line break at either end fails.
  EXPECT_TRUE(std::regex_match(key, words));  // the value itself is never printed
  EXPECT_TRUE(std::regex_match(iv, words));
}

}  // namespace
}  // namespace game
