#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/Fields.h"

// Reading of a JSON array of described records straight from its text into
// the records, with no JSON tree in between. The rules are those of
// engine::json::ReadList (JsonRecord.h), with the same faults in the same
// words: a missing member or a null leaves the field at its zero value, a
// member that names no field is ignored (whatever it holds), a value of the
// wrong type is an error for the whole record, named by the first such field
// in declaration order ("power: expected a number"); when a key is repeated
// in a row, its last value counts. A null row is a row of zero values; any
// other row that is not an object is "expected an object".
//
// Only records of booleans, integers, enumerations (as their integers),
// reals and strings are read this way; a record with other members does not
// compile here (JsonRecord.h reads any record through a JSON tree).
namespace engine::json {

// What a row that does not read does to the whole list.
enum class BadRow : std::uint8_t {
  Skip,       // the row is reported and left out; the others are kept
  FailWhole,  // the list is not read: "row <i>: <reason>"
};

// How the rows of one record type are filled: each stored key, the place of
// its member in the record and the kind of value the member takes, with a
// hash index of the keys. Made once per record type (RecordLayoutOf).
class RecordLayout {
 public:
  enum class Kind : std::uint8_t { Boolean, Integer, Real32, Real64, Text };
  struct Slot {
    std::string_view name;
    std::size_t offset = 0;  // bytes from the start of the record
    Kind kind = Kind::Integer;
    std::uint8_t size = 0;  // bytes of an integer member: 1, 2, 4 or 8
    bool is_signed = false;
    std::int64_t min = 0;  // range of an integer member
    std::uint64_t max = 0;
    int next_same = -1;  // the next slot stored under the same key, or -1
    bool leads = true;   // the first slot stored under its key
  };

  explicit RecordLayout(std::vector<Slot> slots);

  // The first slot stored under key, or -1. hint (a slot, or -1) is tried
  // before the hash index: the slot the caller expects.
  int Find(std::string_view key, int hint) const;
  const Slot& At(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  int Count() const { return static_cast<int>(slots_.size()); }

 private:
  std::vector<Slot> slots_;
  std::vector<std::uint16_t> buckets_;  // slot + 1 by key hash (open addressing); 0 is empty
  std::size_t mask_ = 0;
};

namespace detail {

template <class M>
RecordLayout::Slot SlotOf(std::string_view name, std::size_t offset) {
  using Kind = RecordLayout::Kind;
  if constexpr (std::is_same_v<M, bool>) {
    return {name, offset, Kind::Boolean};
  } else if constexpr (std::is_enum_v<M>) {
    return SlotOf<std::underlying_type_t<M>>(name, offset);
  } else if constexpr (std::is_integral_v<M>) {
    static_assert(sizeof(M) == 1 || sizeof(M) == 2 || sizeof(M) == 4 || sizeof(M) == 8);
    return {name,
            offset,
            Kind::Integer,
            sizeof(M),
            std::is_signed_v<M>,
            static_cast<std::int64_t>(std::numeric_limits<M>::min()),
            static_cast<std::uint64_t>(std::numeric_limits<M>::max())};
  } else if constexpr (std::is_same_v<M, float>) {
    return {name, offset, Kind::Real32};
  } else if constexpr (std::is_same_v<M, double>) {
    return {name, offset, Kind::Real64};
  } else if constexpr (std::is_same_v<M, std::string>) {
    return {name, offset, Kind::Text};
  } else {
    static_assert(sizeof(M) == 0,
                  "a record read from its text holds booleans, integers, enums, reals, strings");
  }
}

// The slot of one field, placed by its member's address in probe.
template <class V, class T, class M>
RecordLayout::Slot SlotFor(const V& probe, const FieldDesc<T, M>& desc) {
  const char* const member = reinterpret_cast<const char*>(&(probe.*(desc.member)));
  return SlotOf<M>(desc.name, static_cast<std::size_t>(member - reinterpret_cast<const char*>(&probe)));
}

}  // namespace detail

// Where the rows go: a list the caller owns, grown by one default row per
// JSON row and shrunk again when that row does not read.
struct RowSink {
  void* rows;
  void* (*add)(void* rows);
  void (*drop)(void* rows);
};

template <class V>
RowSink RowSinkOf(std::vector<V>& rows) {
  return {&rows, [](void* r) -> void* { return &static_cast<std::vector<V>*>(r)->emplace_back(); },
          [](void* r) { static_cast<std::vector<V>*>(r)->pop_back(); }};
}

// A row that did not read: its place in the JSON array and the reason.
struct RowFault {
  std::size_t index;
  std::string reason;
};

// The reading itself, one copy for every record type: the rows of text into
// sink by layout. True when the text is a JSON array, with the rows that do
// not read in faults, in order (BadRow::Skip); false with error set
// otherwise (see ReadRecordList).
bool ReadRows(std::string_view text, const RecordLayout& layout, RowSink sink, BadRow bad_row,
              std::string& error, std::vector<RowFault>& faults);

// The layout of V, made on first use and never changed afterwards.
template <Described V>
const RecordLayout& RecordLayoutOf() {
  static const RecordLayout layout = [] {
    const V probe{};
    return std::apply(
        [&probe](const auto&... desc) {
          return RecordLayout(std::vector<RecordLayout::Slot>{detail::SlotFor(probe, desc)...});
        },
        V::Fields());
  }();
  return layout;
}

// Reads a JSON array text into records, as ReadList does: each record that
// fails is reported through on_error (index, reason) and left out, the others
// are kept in order (BadRow::Skip); or the first record that fails makes the
// whole text fail with "row <i>: <reason>" (BadRow::FailWhole). A text that
// is not a JSON array gives nullopt and the fault: "not valid JSON: <reason>"
// (ParseOutsideJson's reason, engine/core/JsonRead.h) or "not a JSON array".
// on_error is only called for a text that is a JSON array.
template <Described V, class OnError>
std::optional<std::vector<V>> ReadRecordList(std::string_view text, std::string& error, OnError&& on_error,
                                             BadRow bad_row = BadRow::Skip) {
  std::vector<V> rows;
  std::vector<RowFault> faults;
  if (!ReadRows(text, RecordLayoutOf<V>(), RowSinkOf(rows), bad_row, error, faults)) return std::nullopt;
  for (const RowFault& f : faults) on_error(f.index, f.reason);
  return rows;
}

}  // namespace engine::json
