#pragma once
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace game {

// How a table text with a row that does not read is taken (a row of the
// wrong shape or with a value of the wrong type; see
// engine/codec/JsonRecordList.h).
enum class MstLoadMode : std::uint8_t {
  // The built-in tables: that row is logged and left out, the others load.
  BuiltIn,
  // A downloaded table: the text fails whole (false, logged with the table
  // and the row) and the table stays exactly as it was.
  Strict,
};

// A line a table's reading logs, kept until the reading is taken.
struct MstLogLine {
  engine::LogLevel level;
  std::string line;
};

// What every master-table manager offers to the dispatch by table name.
class MstTableBase {
 public:
  // A text read for a table and not yet taken by it.
  struct Reading {
    virtual ~Reading() = default;
    bool ok = false;                // the text is taken (false: the table stays as it was)
    std::vector<MstLogLine> lines;  // what taking it logs, in order
  };

  virtual ~MstTableBase() = default;
  virtual std::string_view Name() const = 0;
  // Loads or reloads the table from its JSON array text. A text that does not
  // parse (or, in Strict mode, holds a row that does not read) leaves the
  // table exactly as it was and returns false.
  bool Initialize(std::string_view json_text, engine::Log& log, MstLoadMode mode = MstLoadMode::BuiltIn) {
    return Take(Read(json_text, mode), log);
  }
  // Initialize in two steps, so that several tables can read their texts at
  // once: Read changes nothing and touches no shared state, so readings of
  // different texts may run side by side on other threads; Take, on the
  // table's own thread, logs what the reading met and, when the text was
  // taken, makes its rows the table's. Take(Read(text)) is Initialize(text).
  virtual std::unique_ptr<Reading> Read(std::string_view json_text, MstLoadMode mode) const = 0;
  bool Take(std::unique_ptr<Reading> reading, engine::Log& log) {
    for (const MstLogLine& line : reading->lines) log.Write(line.level, line.line);
    if (!reading->ok) return false;
    Adopt(*reading);
    loaded_ = true;
    return true;
  }
  bool IsLoaded() const { return loaded_; }

 protected:
  // Makes the rows of a reading that was taken the table's.
  virtual void Adopt(Reading& reading) = 0;
  bool loaded_ = false;
};

// Decimal text of a key, as the repeated-key message shows it.
template <class K>
std::string KeyText(const K& key) {
  if constexpr (std::is_enum_v<K>) {
    return std::to_string(static_cast<long long>(key));
  } else if constexpr (std::is_floating_point_v<K>) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, key);
    return std::string(buf, res.ptr);
  } else {
    return std::to_string(key);
  }
}

// One master table: its rows in file order and a hash index by key.
//
// A record type R describes itself with:
//   static constexpr std::string_view kTable = "MstArea";   table and resource name
//   static constexpr bool kLogsRepeatedKey = true;          the table checks for repeated keys
//   auto Key() const { return mst_id; }                     the key field
//   static auto Fields() { ... }                            the stored fields (engine/reflect/Fields.h)
//
// A reload replaces the rows and the index whole. Earlier row sets are kept
// alive for the rest of the run, so a row fetched before a reload is still
// valid and unchanged afterwards (reloads are rare: one per table download).
template <class R>
class MstDataManagerBase : public MstTableBase {
 public:
  using Type = R;
  using TIndex = decltype(std::declval<const R&>().Key());

  std::string_view Name() const override { return R::kTable; }

  // All rows in the order of the table's JSON array, repeated keys included.
  const std::vector<R>& DataList() const { return current_->rows; }

  // The row with this key, or null when the key is absent.
  const R* Get(const TIndex& key) const {
    auto it = current_->index.find(key);
    return it == current_->index.end() ? nullptr : &current_->rows[it->second];
  }

  // Defined in MstDataManagerLoad.h: the reading of a record type is
  // compiled once for the game's tables (in the MasterTables*.cpp files)
  // rather than in every file that reads a table.
  std::unique_ptr<Reading> Read(std::string_view json_text, MstLoadMode mode) const override;

 protected:
  void Adopt(Reading& reading) override;

 private:
  struct Generation {
    std::vector<R> rows;
    // The place in rows of the first row with each key. A map by place, not
    // by row, is one type for every table of a key type, compiled once.
    std::unordered_map<TIndex, std::size_t> index;
  };
  struct GenerationReading : Reading {
    std::unique_ptr<Generation> generation;
  };
  std::vector<std::unique_ptr<Generation>> generations_ = MakeEmpty();
  const Generation* current_ = generations_.front().get();

  static std::vector<std::unique_ptr<Generation>> MakeEmpty() {
    std::vector<std::unique_ptr<Generation>> v;
    v.push_back(std::make_unique<Generation>());
    return v;
  }
};

// The manager of each table is MstXxxManager = MstDataManager<MstXxx>.
template <class R>
class MstDataManager final : public MstDataManagerBase<R> {};

}  // namespace game
