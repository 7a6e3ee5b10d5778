#include "game/frame/dialogs/CommonMessage.h"

#include "engine/core/World.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"

namespace game {

LanguageType CommonMessage::launguageType(engine::World& world) { return world.State<State>().launguageType; }

void CommonMessage::SetLaunguageType(engine::World& world, LanguageType type) {
  world.State<State>().launguageType = type;
}

namespace {
const std::string* Column(const MstCommonMessage& row, LanguageType language) {
  switch (language) {
    case LanguageType::Japanese:
      return &row.message;
    case LanguageType::English:
      return &row.message_en;
    case LanguageType::Chinese_Symple:
      return &row.message_chi_symp;
    case LanguageType::Chinese_Traditional:
      return &row.message_chi_trad;
    case LanguageType::Korean:
      return &row.message_kor;
    case LanguageType::Portuguese:
      return &row.message_portug;
    case LanguageType::French:
      return &row.message_fra;
    case LanguageType::Italian:
      return &row.message_ita;
    case LanguageType::Spanish:
      return &row.message_spa;
  }
  return nullptr;
}
}  // namespace

std::string CommonMessage::Get(engine::World& world, int message_id, const Replacements& table) {
  const MstCommonMessage* row = world.State<MasterTables>().Get<MstCommonMessage>(message_id);
  const std::string* column = row ? Column(*row, launguageType(world)) : nullptr;
  std::string text = column ? *column : std::string();
  for (const auto& [key, value] : table) ReplaceAll(text, key, value);
  return text;
}

void CommonMessage::ReplaceAll(std::string& text, const std::string& key, const std::string& value) {
  if (key.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(key, at)) != std::string::npos) {
    text.replace(at, key.size(), value);
    at += value.size();
  }
}

CommonMessage::Replacements CommonMessage::GetMBValue(int bytes) {
  return {{"[[value]]", std::to_string(bytes / 1048576)}};
}

}  // namespace game
