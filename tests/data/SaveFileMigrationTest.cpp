/*
 * Writes save files in older or partial shapes and checks what Load turns them into. The files
 * come from small structs with their own Fields(), which can leave out keys that a SaveData would
 * write. The stored version decides whether clear states are converted and the special enemy is
 * opened, and files migrated here end at 1.0.5.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/data/SaveFileTestSupport.h"

namespace game {
namespace {

using namespace save_file_test;

// A missing version and an empty one are treated alike. States 2, 3 and 4 move up by one, while 1
// and 5 stay. A second run would move them again, 2 to 3 to 4, so the version has to be raised
// along with them.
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
    EXPECT_EQ(ClearStates(s.questData), (std::vector<int>{1, 3, 4, 5, 5})) << i;
    EXPECT_FALSE(s.spEnemyLotData.isOpenSPEnemy) << i;
  }
}

TEST_F(SaveFileTest, MigrationTo105OpensTheSpecialEnemyForAClearedArea10105) {
  // The lotValue of 7 differs from the opened record's 100, so a case that should change nothing
  // shows that the stored record was kept.
  const SpEnemyLotData stored{false, 0, 0, 7};
  const SpEnemyLotData opened{true, 1110, 10105, 100};
  // From 1.0.3, states 2 and 5 open the enemy, while state 1 or no entry does not. From 1.0.5 even
  // state 5 changes nothing, because that step has already been done.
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

// The level of the gap matters: a record that is missing or nil gets its start values, but a key
// missing inside a stored record reads as zero or absent.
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

  WriteRecords(File{});
  SaveData s(*w);
  ASSERT_EQ(s.Load(), SaveData::LoadResult::Loaded);
  EXPECT_EQ(s.shopData, ShopData{});      // no shopData key
  EXPECT_EQ(s.battleData, BattleData{});  // stored as nil
  EXPECT_EQ(s.configData.language, LanguageType::Chinese_Symple);
  EXPECT_EQ(s.configData.volumeSE, 0.0f);  // the key is missing: zero, not the start value 1

  // The same object is loaded again. purchasedProducts was present after the first Load, so
  // finding it absent now shows that nothing of the old record survives.
  WriteRecords(FileWithShop{});
  ASSERT_EQ(s.Load(), SaveData::LoadResult::Loaded);
  EXPECT_EQ(*s.shopData.lookedProducts, std::vector<int>{4});
  EXPECT_FALSE(s.shopData.playTalkGroupList.has_value());  // missing inside a record: absent
  EXPECT_FALSE(s.shopData.purchasedProducts.has_value());
}

}  // namespace
}  // namespace game
