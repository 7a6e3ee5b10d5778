#pragma once
#include <array>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/data/MasterTableList.h"

namespace engine {
class World;
}

namespace game {

// Every master table of the run, held by the World. Tables are reached by
// record type (Instance<MstArea>()) or handed their text by name (SetMaster).
class MasterTables {
 public:
  explicit MasterTables(engine::Log& log) : log_(log) { BuildMap(AllMasterTables{}); }
  explicit MasterTables(engine::World& world);
  MasterTables(const MasterTables&) = delete;
  MasterTables& operator=(const MasterTables&) = delete;

  // The table of record type R. Reading a table that was never loaded logs
  // "_instance is null" with the table's name (once per table) and answers
  // as an empty table.
  template <class R>
  const MstDataManager<R>& Instance() const {
    const auto& table = std::get<MstDataManager<R>>(tables_);
    if (!table.IsLoaded()) ReportUnloaded(table);
    return table;
  }

  // Shorthand for Instance<R>().Get(key).
  template <class R, class K>
  const R* Get(const K& key) const {
    return Instance<R>().Get(static_cast<typename MstDataManager<R>::TIndex>(key));
  }

  // Hands a table's JSON text to the table of that name. An empty or unknown
  // name ("list" among them) does nothing. Returns true when a table loaded.
  bool SetMaster(std::string_view master_name, std::string_view json_text);

  MstTableBase* Find(std::string_view name) const;
  int LoadedCount() const;
  static constexpr std::size_t Count() { return CountOf(AllMasterTables{}); }

 private:
  template <class... R>
  static constexpr std::size_t CountOf(MstTypeList<R...>) { return sizeof...(R); }
  template <class... R>
  static std::tuple<MstDataManager<R>...> TupleOf(MstTypeList<R...>);
  template <class... R>
  void BuildMap(MstTypeList<R...>) {
    by_name_.reserve(sizeof...(R));
    (by_name_.emplace(R::kTable, &std::get<MstDataManager<R>>(tables_)), ...);
  }
  void ReportUnloaded(const MstTableBase& table) const;

  engine::Log& log_;
  decltype(TupleOf(AllMasterTables{})) tables_;
  std::unordered_map<std::string_view, MstTableBase*> by_name_;
  mutable std::unordered_map<const MstTableBase*, bool> reported_;
};

}  // namespace game
