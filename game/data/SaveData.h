#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/reflect/Fields.h"
#include "game/data/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

// The player's whole progress: thirteen records, written whole as one
// enciphered file "game.sav" in the persistent data directory.
//
// The file is the AES-128-CBC cipher text (SaveCipher) of the MessagePack map
// of the thirteen records, keys in declaration order; no header, no checksum.
// Loading leaves a record that the file lacks (or holds as nil) as it is in
// memory, and a record's field whose key is missing takes its type's zero
// value; two migrations then bring older layouts to "1.0.5".
//
// Held by GlobalData; created with every record at its start values.
class SaveData {
 public:
  static constexpr std::string_view kFileName = "game.sav";

  enum class LoadResult {
    Loaded,     // the file was read (and migrated in memory)
    NewGame,    // there was no file: a new game was set up and saved
    Recovered,  // the file did not read, decipher or decode: it was moved
                // aside (never deleted or overwritten) and a new game set up
  };

  explicit SaveData(engine::World& world);

  UserData userData;
  SummonerData summonerData;
  OptionData optionData;
  ItemData itemData;
  QuestData questData;
  TsukaimaData tsukaimaData;
  PlayerEquipmentList playerEquipmentList;
  PresentReceivedTmpData presentReceivedTmpData;
  ShopData shopData;
  ConfigData configData;
  BattleData battleData;
  EventTalkData eventTalkData;
  SpEnemyLotData spEnemyLotData;

  // Reads the file into this object or sets up a new game (see LoadResult);
  // nothing is written except the new game's first save. A file that cannot
  // be kept aside is left in place and the new game is not saved over it.
  // Once a file has loaded, the temporary files of earlier saves that were
  // interrupted before their rename (".game.sav.tmp-<pid>-<n>") are removed
  // and counted in the log; while the file in place is missing or damaged
  // they are kept, as they may then hold the only copy of the progress.
  LoadResult Load();
  // Writes every record to the file, replacing it whole and atomically. On
  // failure (no cipher setting, storage full, no access) the error is logged,
  // the previous file stays as it was, and false is returned; the game goes on.
  bool Save();
  // A new game: every record at its start values, one each of the items
  // 7001, 8001 and 9001, language Japanese and both volumes 1.0; then saved
  // (the result of that Save).
  bool InitializeData();

  // The MessagePack bytes of the thirteen records. Each call reserves the
  // previous call's size and an eighth more, as a save changes little
  // between two writes: the bytes are written into one allocation.
  std::string Serialize() const;
  // Takes the records of MessagePack bytes: a record the bytes hold replaces
  // this one's, one they lack or hold as nil stays. Nothing changes when the
  // bytes do not decode (error tells where and why).
  bool Deserialize(std::string_view bytes, std::string& error);

  const std::filesystem::path& filepath() const { return filepath_; }
  // Points the object at another file (tools); the game uses the default.
  void SetFilePath(std::filesystem::path path) { filepath_ = std::move(path); }

  // Every record equal (the file and the World are not compared).
  bool SameRecords(const SaveData& other) const;

  static constexpr auto Fields() {
    using T = SaveData;
    using engine::Field;
    return std::make_tuple(Field("userData", &T::userData), Field("summonerData", &T::summonerData),
                           Field("optionData", &T::optionData), Field("itemData", &T::itemData),
                           Field("questData", &T::questData), Field("tsukaimaData", &T::tsukaimaData),
                           Field("playerEquipmentList", &T::playerEquipmentList),
                           Field("presentReceivedTmpData", &T::presentReceivedTmpData),
                           Field("shopData", &T::shopData), Field("configData", &T::configData),
                           Field("battleData", &T::battleData), Field("eventTalkData", &T::eventTalkData),
                           Field("spEnemyLotData", &T::spEnemyLotData));
  }

 private:
  // To "1.0.3" from a file without a version: clear states 2, 3, 4 become 3, 4, 5.
  void Ver0000_To_Ver0103();
  // To "1.0.5": a cleared area 10105 opens the special enemy (1110, lottery 100).
  void Ver0103_To_Ver0105();
  void ResetRecords();
  void SetUpNewGame();
  LoadResult KeepAsideAndStartNew(const std::string& why);
  void RemoveLeftoversOfInterruptedSaves();

  engine::World* world_;
  std::filesystem::path filepath_;
  // The size of the last Serialize's bytes; a capacity hint only.
  mutable std::size_t serialized_size_ = 0;
};

}  // namespace game
