#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/data/MasterTableTypes.h"
#include "game/data/MstDataManagerBase.h"

namespace engine {
class World;
}

namespace game {

// Every master table of the run, held by the World. Tables are reached by
// record type (Instance<MstArea>()) or handed their text by name (SetMaster).
// The records are only declared here: a file reading a table includes its
// record header (MstBattleRecords.h, MstFamiliarRecords.h, MstQuestRecords.h)
// or MasterTableList.h for all of them.
class MasterTables {
 public:
  explicit MasterTables(engine::Log& log);
  explicit MasterTables(engine::World& world);
  ~MasterTables();
  MasterTables(const MasterTables&) = delete;
  MasterTables& operator=(const MasterTables&) = delete;

  template <class R>
  const MstDataManager<R>& Instance() const {
    constexpr std::size_t kIndex = master_list::IndexOf<R>(AllMasterTables{});
    const auto& table = static_cast<const MstDataManager<R>&>(*tables_[kIndex]);
    if (!table.IsLoaded()) ReportUnloaded(table);
    return table;
  }

  template <class R, class K>
  const R* Get(const K& key) const {
    return Instance<R>().Get(static_cast<typename MstDataManager<R>::TIndex>(key));
  }

  // Hands a table its JSON text (MstTableBase::Initialize); false for an
  // unknown name and for a text the table refuses.
  bool SetMaster(std::string_view master_name, std::string_view json_text,
                 MstLoadMode mode = MstLoadMode::BuiltIn);

  MstTableBase* Find(std::string_view name) const;
  int LoadedCount() const;
  static constexpr std::size_t Count() { return master_list::CountOf(AllMasterTables{}); }

 private:
  void ReportUnloaded(const MstTableBase& table) const;

  engine::Log& log_;
  // Made (and compiled) in the MasterTables*.cpp files, so that files
  // reading a table do not compile every manager.
  master_list::TableSlots tables_;
  std::unordered_map<std::string_view, MstTableBase*> by_name_;
  mutable std::unordered_map<const MstTableBase*, bool> reported_;
};

}  // namespace game
