/*
 * Pins down the layout of a save: the keys of each record, their order, and the exact bytes of two
 * records. One test loads a file with an extra key, saves it and parses the deciphered result. The
 * other serialises a new save in memory and compares the parsed tree with a table. The expected
 * names are written out here and not taken from the records' Fields(), so a renamed or moved field
 * makes the test fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/data/SaveFileTestSupport.h"

namespace game {
namespace {

using namespace save_file_test;

TEST_F(SaveFileTest, UnknownKeyIsGoneAfterTheNextSave) {
  // The extra key sits between two known ones and holds a list, so the reader has to step over a
  // whole nested value and still find volumeBGM after it.
  struct ConfigWithExtra {
    int language = 1;
    float volumeSE = 0.5f;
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
  // 0.5 and 0.25 are exact in binary, so they can be compared for equality after the round trip.
  EXPECT_EQ(save().configData, (ConfigData{LanguageType::English, 0.5f, 0.25f}));
  ASSERT_TRUE(save().Save());

  std::string error;
  const std::string plain = PlainOfFile();
  auto doc = mp::Document::Parse(plain, error);
  ASSERT_TRUE(doc) << error;
  const mp::Node root = doc->Root();
  std::vector<std::string> config_keys;
  // The keys are read from the file's own tree, because the loaded records have no place for the
  // extra key and could not show whether it was written.
  for (std::uint32_t i = 0; i < root.Size(); ++i)
    if (root.Key(i).GetStr() == "configData")
      for (std::uint32_t k = 0; k < root.Value(i).Size(); ++k)
        config_keys.emplace_back(root.Value(i).Key(k).GetStr());
  EXPECT_EQ(config_keys, (std::vector<std::string>{"language", "volumeSE", "volumeBGM"}));
}

TEST_F(SaveFileTest, RecordsAreMapsWithTheirKeysInFileOrder) {
  // These names are the stored format, so they stay as spelled, however odd. If a field were
  // renamed in the code, its value in existing files would count as missing.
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
  // A map of up to 15 entries has a one-byte header, 0x80 plus the count, here for 13 records. The
  // first key follows as 0xa0 + 8 and eight letters, which fills bytes 1 to 9 and puts the next
  // header at byte 10.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x80 + 13);
  EXPECT_EQ(bytes.substr(1, 9), "\xa8userData");
  EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 0x86);  // userData: a one-byte map header of 6 keys

  std::string error;
  auto doc = mp::Document::Parse(bytes, error);
  ASSERT_TRUE(doc) << error;
  const mp::Node root = doc->Root();
  // Fatal on a mismatch, because the loop below uses the same index for the tree and for kLayout.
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
  // The sv suffix keeps the literal's full length; read as a plain C string it would end at the
  // zero byte for language. 1.0f is 0xca followed by 3f 80 00 00.
  EXPECT_EQ(Hex(mp::Encode(ConfigData{})), Hex("\x83\xa8"
                                               "language"
                                               "\x00\xa8"
                                               "volumeSE"
                                               "\xca\x3f\x80\x00\x00\xa9"
                                               "volumeBGM"
                                               "\xca\x3f\x80\x00\x00"sv));
}

}  // namespace
}  // namespace game
