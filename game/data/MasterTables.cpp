#include "game/data/MasterTables.h"

#include "engine/core/World.h"
#include "game/data/MstDataManagerLoad.h"

namespace game {

namespace {

template <class T, class... R>
constexpr int TimesIn(MstTypeList<R...>) {
  return (0 + ... + (std::is_same_v<T, R> ? 1 : 0));
}

using Groups =
    MstTypeList<master_list::BattleMasterTables, master_list::EnemyMasterTables,
                master_list::FamiliarMasterTables, master_list::LevelMasterTables,
                master_list::QuestMasterTables, master_list::ShopMasterTables, master_list::TalkMasterTables>;

template <class T, class... G>
constexpr int TimesInGroups(MstTypeList<G...>) {
  return (0 + ... + TimesIn<T>(G{}));
}

template <class... G>
constexpr std::size_t GroupSizes(MstTypeList<G...>) {
  return (0 + ... + master_list::CountOf(G{}));
}

// True when the groups together hold every table of the list once.
template <class... R>
constexpr bool GroupsHoldEachTableOnce(MstTypeList<R...> all) {
  return ((TimesInGroups<R>(Groups{}) == 1) && ...) && GroupSizes(Groups{}) == master_list::CountOf(all);
}
static_assert(GroupsHoldEachTableOnce(AllMasterTables{}), "every master table belongs to exactly one group");

}  // namespace

bool ReadMasterRows(std::string_view table, std::string_view json_text, std::vector<MstLogLine>& lines,
                    MstLoadMode mode, const engine::json::RecordLayout& layout, engine::json::RowSink sink) {
  std::string error;
  std::vector<engine::json::RowFault> faults;
  const auto bad_row =
      mode == MstLoadMode::Strict ? engine::json::BadRow::FailWhole : engine::json::BadRow::Skip;
  if (!engine::json::ReadRows(json_text, layout, sink, bad_row, error, faults)) {
    lines.push_back({engine::LogLevel::Error, std::string(table) + ": table text not loaded: " + error});
    return false;
  }
  for (const auto& fault : faults)
    lines.push_back({engine::LogLevel::Error, std::string(table) + ": row " + std::to_string(fault.index) +
                                                  " skipped: " + fault.reason});
  return true;
}

void ReportRepeatedKey(std::string_view table, bool logs_error, const std::string& key_text,
                       std::vector<MstLogLine>& lines) {
  if (logs_error)
    lines.push_back({engine::LogLevel::Error, std::string(table) + ": key contains : " + key_text});
  else
    lines.push_back(
        {engine::LogLevel::Warning, std::string(table) + ": repeated key " + key_text + ", first row kept"});
}

MasterTables::MasterTables(engine::Log& log) : log_(log) {
  master_list::MakeBattleTables(tables_);
  master_list::MakeEnemyTables(tables_);
  master_list::MakeFamiliarTables(tables_);
  master_list::MakeLevelTables(tables_);
  master_list::MakeQuestTables(tables_);
  master_list::MakeShopTables(tables_);
  master_list::MakeTalkTables(tables_);
  by_name_.reserve(tables_.size());
  for (const auto& table : tables_) by_name_.emplace(table->Name(), table.get());
}

MasterTables::~MasterTables() = default;

MasterTables::MasterTables(engine::World& world) : MasterTables(world.log()) {}

bool MasterTables::SetMaster(std::string_view master_name, std::string_view json_text, MstLoadMode mode) {
  if (master_name.empty()) return false;
  MstTableBase* table = Find(master_name);
  if (table == nullptr) return false;
  return table->Initialize(json_text, log_, mode);
}

MstTableBase* MasterTables::Find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

int MasterTables::LoadedCount() const {
  int n = 0;
  for (const auto& [name, table] : by_name_) n += table->IsLoaded() ? 1 : 0;
  return n;
}

void MasterTables::ReportUnloaded(const MstTableBase& table) const {
  if (reported_[&table]) return;
  reported_[&table] = true;
  log_.Error(std::string(table.Name()) + ": _instance is null");
}

}  // namespace game
