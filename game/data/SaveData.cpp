#include "game/data/SaveData.h"

#include <system_error>

#include "engine/core/World.h"
#include "game/data/SaveCipher.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {

constexpr int kStartingItems[] = {7001, 8001, 9001};
constexpr int kSpEnemyArea = 10105;
constexpr int kSpEnemyId = 1110;
constexpr int kSpEnemyLotValue = 100;
constexpr std::string_view kAsideTag = "damaged";

}  // namespace

SaveData::SaveData(engine::World& world)
    : world_(&world), filepath_(world.files().PersistentDir() / std::string(kFileName)) {}

bool SaveData::SameRecords(const SaveData& other) const {
  bool same = true;
  engine::ForEachField<SaveData>(
      [&](const auto& d) { same = same && this->*(d.member) == other.*(d.member); });
  return same;
}

void SaveData::ResetRecords() {
  engine::ForEachField<SaveData>([&](const auto& d) {
    using M = typename std::decay_t<decltype(d)>::Type;
    this->*(d.member) = M{};
  });
}

bool SaveData::Save() {
  engine::Log& log = world_->log();
  std::string error;
  const auto cipher = SaveCipher::FromSettings(world_->settings(), error);
  if (!cipher) {
    log.Error("SaveData.Save: not saved, " + error + "; " + filepath_.string() + " is left as it was");
    return false;
  }
  const auto cipher_text = cipher->Encrypt(Serialize());
  if (!cipher_text) {
    log.Error("SaveData.Save: not saved, the records did not encipher; " + filepath_.string() +
              " is left as it was");
    return false;
  }
  const auto written = world_->files().WriteAtomic(filepath_, *cipher_text);
  if (!written.ok) {
    log.Error("SaveData.Save: not saved, previous file kept: " + written.error);
    return false;
  }
  return true;
}

void SaveData::SetUpNewGame() {
  ResetRecords();
  for (int item : kStartingItems) itemData.AddItem(*world_, item, 1);
  configData.language = LanguageType::Japanese;
  configData.volumeBGM = 1.0f;
  configData.volumeSE = 1.0f;
}

bool SaveData::InitializeData() {
  SetUpNewGame();
  return Save();
}

SaveData::LoadResult SaveData::KeepAsideAndStartNew(const std::string& why) {
  engine::Log& log = world_->log();
  const auto aside = world_->files().MoveAside(filepath_, kAsideTag);
  if (!aside) {
    // Saving now would replace the only copy of the player's file.
    log.Error("SaveData.Load: " + filepath_.string() + " " + why +
              "; it could not be moved aside and is left in place; a new game starts without saving");
    SetUpNewGame();
    return LoadResult::Recovered;
  }
  log.Error("SaveData.Load: " + filepath_.string() + " " + why + "; it is kept as " + aside->string() +
            " and a new game starts");
  InitializeData();
  return LoadResult::Recovered;
}

SaveData::LoadResult SaveData::Load() {
  engine::Log& log = world_->log();
  std::error_code ec;
  const bool exists = std::filesystem::exists(std::filesystem::symlink_status(filepath_, ec));
  if (!exists) {
    InitializeData();
    return LoadResult::NewGame;
  }

  std::string error;
  const auto cipher = SaveCipher::FromSettings(world_->settings(), error);
  if (!cipher) {
    // The file may be sound; only the settings are wrong. Leave it untouched.
    log.Error("SaveData.Load: " + filepath_.string() + " not read, " + error +
              "; a new game starts without saving");
    SetUpNewGame();
    return LoadResult::NewGame;
  }

  const auto cipher_text = world_->files().ReadAll(filepath_);
  if (!cipher_text) return KeepAsideAndStartNew("cannot be read");
  const auto plain = cipher->Decrypt(*cipher_text);
  if (!plain)
    return KeepAsideAndStartNew("does not decipher (" + std::to_string(cipher_text->size()) + " bytes)");
  if (!Deserialize(*plain, error)) return KeepAsideAndStartNew("does not decode: " + error);

  // The player's saved volumes become the master volumes (a new game leaves
  // the sound manager's own start values).
  Snd::SetMasterVolumeBGM(*world_, configData.volumeBGM);
  Snd::SetMasterVolumeSE(*world_, configData.volumeSE);
  Ver0000_To_Ver0103();
  Ver0103_To_Ver0105();
  RemoveLeftoversOfInterruptedSaves();
  return LoadResult::Loaded;
}

void SaveData::RemoveLeftoversOfInterruptedSaves() {
  engine::Log& log = world_->log();
  const auto cleaned = world_->files().RemoveLeftoverTemporaries(filepath_);
  if (cleaned.removed > 0)
    log.Info("SaveData.Load: removed " + std::to_string(cleaned.removed) +
             " temporary files of interrupted saves beside " + filepath_.string());
  // Nothing is lost when one stays; the next start tries again.
  if (!cleaned.error.empty())
    log.Warning("SaveData.Load: temporary files of interrupted saves are left (" +
                std::to_string(cleaned.failed) + " could not be removed): " + cleaned.error);
}

void SaveData::Ver0000_To_Ver0103() {
  if (userData.saveDataVersion && !userData.saveDataVersion->empty()) return;
  userData.saveDataVersion = std::string(kSaveDataVersion103);
  for (auto& quest : ListOrEmpty(questData.quests_data))
    for (auto& world : ListOrEmpty(quest.worlds_data))
      for (auto& area : ListOrEmpty(world.areas_data)) {
        switch (area.clear_state) {
          case 2:
            area.clear_state = 3;
            break;
          case 3:
            area.clear_state = 4;
            break;
          case 4:
            area.clear_state = 5;
            break;
          default:
            break;
        }
      }
}

void SaveData::Ver0103_To_Ver0105() {
  if (userData.saveDataVersion && *userData.saveDataVersion == kSaveDataVersion105) return;
  userData.saveDataVersion = std::string(kSaveDataVersion105);
  const QuestAreaData* area = questData.SearchArea(kSpEnemyArea);
  if (area != nullptr && area->clear_state >= 2) {
    spEnemyLotData.isOpenSPEnemy = true;
    spEnemyLotData.enemyID = kSpEnemyId;
    spEnemyLotData.areaID = kSpEnemyArea;
    spEnemyLotData.lotValue = kSpEnemyLotValue;
  }
}

}  // namespace game
