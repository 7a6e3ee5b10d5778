#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/data/MasterTableList.h"

namespace engine {
class World;
}

namespace game {

// Every master table of the run, held by the World. Tables are reached by
// record type (Instance<MstArea>()) or handed their text by name (SetMaster).
namespace master_list {
template <class... R>
constexpr std::size_t CountOf(MstTypeList<R...>) {
  return sizeof...(R);
}
// The position of T in the list of tables (a compile error when absent).
template <class T, class... R>
constexpr std::size_t IndexOf(MstTypeList<R...>) {
  constexpr bool same[] = {std::is_same_v<T, R>...};
  for (std::size_t i = 0; i < sizeof...(R); ++i)
    if (same[i]) return i;
  throw "not a master table";
}
}  // namespace master_list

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

  bool SetMaster(std::string_view master_name, std::string_view json_text);

  MstTableBase* Find(std::string_view name) const;
  int LoadedCount() const;
  static constexpr std::size_t Count() { return master_list::CountOf(AllMasterTables{}); }

 private:
  void ReportUnloaded(const MstTableBase& table) const;

  engine::Log& log_;
  // One manager per table, in list order; made (and compiled) in MasterTables.cpp
  // so that files reading a table do not compile every manager.
  std::array<std::unique_ptr<MstTableBase>, master_list::CountOf(AllMasterTables{})> tables_;
  std::unordered_map<std::string_view, MstTableBase*> by_name_;
  mutable std::unordered_map<const MstTableBase*, bool> reported_;
};

}  // namespace game
