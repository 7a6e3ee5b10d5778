#include "game/data/MasterTables.h"

#include "engine/core/World.h"
#include "game/data/MstDataManagerLoad.h"

namespace game {

namespace {
// Makes every table's manager, in list order; the managers' table reading is
// compiled here, once.
template <class... R>
void MakeTables(MstTypeList<R...>, std::array<std::unique_ptr<MstTableBase>, sizeof...(R)>& out) {
  std::size_t i = 0;
  ((out[i++] = std::make_unique<MstDataManager<R>>()), ...);
}
}  // namespace

MasterTables::MasterTables(engine::Log& log) : log_(log) {
  MakeTables(AllMasterTables{}, tables_);
  by_name_.reserve(tables_.size());
  for (const auto& table : tables_) by_name_.emplace(table->Name(), table.get());
}

MasterTables::~MasterTables() = default;

MasterTables::MasterTables(engine::World& world) : MasterTables(world.log()) {}

bool MasterTables::SetMaster(std::string_view master_name, std::string_view json_text) {
  if (master_name.empty()) return false;
  MstTableBase* table = Find(master_name);
  if (table == nullptr) return false;
  return table->Initialize(json_text, log_);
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
