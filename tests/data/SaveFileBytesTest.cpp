/*
 * Checks that SaveData::Serialize produces byte for byte what msgpack-cxx's packer writes for the
 * same records. Each save is packed by LibraryBytes to get the expected bytes and then serialised
 * from a new object. Its records are also copied to one long-lived object, which is serialised in
 * turn to show that earlier sizes leave no trace. The first loop varies the kinds of values, the
 * second the lengths of strings, lists and dictionaries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tests/data/SaveFileLibraryBytes.h"
#include "tests/data/SaveFileTestSupport.h"

namespace game {
namespace {

using namespace save_file_test;

// Every item form at its edges, and saves small and large one after another
// on one object (each Serialize reserves the previous one's size, so the
// bytes outgrow or undershoot that room): the bytes are the library's, on a
// first Serialize and on a second one alike.
TEST_F(SaveFileTest, SavedBytesAreThePackersItemByItem) {
  // MessagePack changes the encoded form between these neighbours: 127 is the last one-byte
  // positive number, 255 the last in 8 bits and 65535 the last in 16. On the negative side the
  // last values of a form are -32, -128 and -32768.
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
         // -0.0f compares equal to 0.0f but has another sign bit, so comparing bytes catches a
         // lost sign where comparing values would not.
         s.optionData = {LanguageType::Korean, 0.0f, -0.0f, 512.0f};
         s.configData.volumeSE = 1e-30f;
         s.configData.volumeBGM = -3.5f;
         s.tsukaimaData.userTsukaimas->push_back({1, 2, 999.5f, 3, 4, 5});
       }},
      {"absent values",
       [](SaveData& s) {
         // Absent strings and lists need a case of their own, since an empty string or list would
         // not show how a value that is not there is written.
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
         // Ten quests of three worlds with ten areas each make 300 areas, with world ids running
         // from 100 to 129 without repeats.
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
    SaveData s(*w);
    c.fill(s);
    const std::string expected = LibraryBytes(s);
    EXPECT_EQ(Hex(s.Serialize()), Hex(expected)) << c.name;
    EXPECT_EQ(Hex(s.Serialize()), Hex(expected)) << c.name << ", a second time";
    // Copying field by field replaces the records but keeps the object, along with the size it
    // remembers from its last Serialize.
    engine::ForEachField<SaveData>([&](const auto& d) { carried.*(d.member) = s.*(d.member); });
    EXPECT_EQ(Hex(carried.Serialize()), Hex(expected)) << c.name << ", after the case before it";
  }
  // Strings, lists and dictionaries at their header edges (dictionaries of
  // at most 300 entries: their look-ups scan).
  for (const std::size_t n : {0, 15, 16, 31, 32, 255, 256, 65535, 65536, 70000}) {
    SaveData s(*w);
    s.userData.userName = std::string(n, 'n');
    s.shopData.lookedProducts = std::vector<int>(n, 7);
    // The template argument is spelled out because n and 300 have different types, and std::min
    // could not deduce a common one.
    s.itemData.items_data = std::vector<ItemCoreData>(std::min<std::size_t>(n, 300), ItemCoreData{1, 2});
    // emplace puts a present, empty dictionary in place, so length 0 saves a dictionary without
    // entries.
    s.shopData.purchasedProducts.emplace();
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 300); ++i)
      s.shopData.AddPurchasedProducts(static_cast<int>(i), 1);
    const std::string expected = LibraryBytes(s);
    EXPECT_EQ(s.Serialize(), expected) << "length " << n;
    engine::ForEachField<SaveData>([&](const auto& d) { carried.*(d.member) = s.*(d.member); });
    EXPECT_EQ(carried.Serialize(), expected) << "length " << n << ", after the one before it";
  }
}

}  // namespace
}  // namespace game
