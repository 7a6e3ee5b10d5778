#include "engine/codec/JsonRecordList.h"

#include <cmath>
#include <cstring>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"

namespace engine::json {

namespace {

std::uint32_t KeyHash(std::string_view key) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

RecordLayout::RecordLayout(std::vector<Slot> slots) : slots_(std::move(slots)) {
  std::size_t size = 8;
  while (size < 2 * slots_.size()) size *= 2;
  buckets_.assign(size, 0);
  mask_ = size - 1;
  for (int i = 0; i < Count(); ++i) {
    const int first = Find(slots_[i].name, -1);
    if (first >= 0) {
      // A second member under a known key reads the same value.
      int last = first;
      while (slots_[last].next_same >= 0) last = slots_[last].next_same;
      slots_[last].next_same = i;
      slots_[i].leads = false;
      continue;
    }
    std::size_t pos = KeyHash(slots_[i].name) & mask_;
    while (buckets_[pos] != 0) pos = (pos + 1) & mask_;
    buckets_[pos] = static_cast<std::uint16_t>(i + 1);
  }
}

int RecordLayout::Find(std::string_view key, int hint) const {
  if (hint >= 0 && hint < Count() && slots_[hint].leads && slots_[hint].name == key) return hint;
  for (std::size_t pos = KeyHash(key) & mask_;; pos = (pos + 1) & mask_) {
    const std::uint16_t entry = buckets_[pos];
    if (entry == 0) return -1;
    if (slots_[entry - 1].name == key) return entry - 1;
  }
}

namespace detail {

namespace {

using Kind = RecordLayout::Kind;
using Slot = RecordLayout::Slot;

// Faults of one field, in the words of engine::json::Read.
enum class FieldFault : std::uint8_t {
  None,
  ExpectedBoolean,
  ExpectedInteger,
  IntegerOutOfRange,
  ExpectedNumber,
  ExpectedString
};

std::string_view FaultText(FieldFault fault) {
  switch (fault) {
    case FieldFault::None:
      break;
    case FieldFault::ExpectedBoolean:
      return "expected a boolean";
    case FieldFault::ExpectedInteger:
      return "expected an integer";
    case FieldFault::IntegerOutOfRange:
      return "integer out of range";
    case FieldFault::ExpectedNumber:
      return "expected a number";
    case FieldFault::ExpectedString:
      return "expected a string";
  }
  return {};
}

// The fault of a field of this kind given an object or a list.
FieldFault KindFault(Kind kind) {
  switch (kind) {
    case Kind::Boolean:
      return FieldFault::ExpectedBoolean;
    case Kind::Integer:
      return FieldFault::ExpectedInteger;
    case Kind::Real32:
    case Kind::Real64:
      return FieldFault::ExpectedNumber;
    case Kind::Text:
      break;
  }
  return FieldFault::ExpectedString;
}

// One scalar JSON value as the parser hands it over.
struct Scalar {
  enum class Type : std::uint8_t { Null, Boolean, Signed, Unsigned, Real, Text } type;
  bool b = false;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double d = 0;
  const std::string* s = nullptr;
};

template <class T>
void Put(void* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// Stores an integer given as its two's-complement bits; the conversion to
// the unsigned type of the member's size keeps the value of any integer
// that fits the member.
void PutInteger(void* at, std::uint8_t size, std::uint64_t bits) {
  switch (size) {
    case 1:
      return Put(at, static_cast<std::uint8_t>(bits));
    case 2:
      return Put(at, static_cast<std::uint16_t>(bits));
    case 4:
      return Put(at, static_cast<std::uint32_t>(bits));
    default:
      return Put(at, bits);
  }
}

FieldFault StoreInteger(void* at, const Slot& slot, const Scalar& v) {
  switch (v.type) {
    case Scalar::Type::Unsigned:
      if (v.u > slot.max) return FieldFault::IntegerOutOfRange;
      PutInteger(at, slot.size, v.u);
      return FieldFault::None;
    case Scalar::Type::Signed:
      if (v.i < slot.min || (v.i > 0 && static_cast<std::uint64_t>(v.i) > slot.max))
        return FieldFault::IntegerOutOfRange;
      PutInteger(at, slot.size, static_cast<std::uint64_t>(v.i));
      return FieldFault::None;
    case Scalar::Type::Real: {
      const double d = v.d;
      if (!std::isfinite(d) || d != std::trunc(d)) return FieldFault::ExpectedInteger;
      if (d < static_cast<double>(slot.min) || d > static_cast<double>(slot.max))
        return FieldFault::IntegerOutOfRange;
      PutInteger(at, slot.size,
                 slot.is_signed ? static_cast<std::uint64_t>(static_cast<std::int64_t>(d))
                                : static_cast<std::uint64_t>(d));
      return FieldFault::None;
    }
    default:
      return FieldFault::ExpectedInteger;
  }
}

template <class R>
FieldFault StoreReal(void* at, const Scalar& v) {
  switch (v.type) {
    case Scalar::Type::Signed:
      Put(at, static_cast<R>(v.i));
      return FieldFault::None;
    case Scalar::Type::Unsigned:
      Put(at, static_cast<R>(v.u));
      return FieldFault::None;
    case Scalar::Type::Real:
      Put(at, static_cast<R>(v.d));
      return FieldFault::None;
    default:
      return FieldFault::ExpectedNumber;
  }
}

FieldFault Store(char* row, const Slot& slot, const Scalar& v) {
  void* at = row + slot.offset;
  if (v.type == Scalar::Type::Null) {
    switch (slot.kind) {
      case Kind::Boolean:
        Put(at, false);
        break;
      case Kind::Integer:
        PutInteger(at, slot.size, 0);
        break;
      case Kind::Real32:
        Put(at, 0.0f);
        break;
      case Kind::Real64:
        Put(at, 0.0);
        break;
      case Kind::Text:
        static_cast<std::string*>(at)->clear();
        break;
    }
    return FieldFault::None;
  }
  switch (slot.kind) {
    case Kind::Boolean:
      if (v.type != Scalar::Type::Boolean) return FieldFault::ExpectedBoolean;
      Put(at, v.b);
      return FieldFault::None;
    case Kind::Integer:
      return StoreInteger(at, slot, v);
    case Kind::Real32:
      return StoreReal<float>(at, v);
    case Kind::Real64:
      return StoreReal<double>(at, v);
    case Kind::Text:
      if (v.type != Scalar::Type::Text) return FieldFault::ExpectedString;
      static_cast<std::string*>(at)->assign(*v.s);
      return FieldFault::None;
  }
  return FieldFault::None;
}

// The SAX handler: follows the nesting, fills the row in hand, skips what no
// field takes. Depth 1 is the list, depth 2 a row; a value nested deeper is
// skipped whole (counted by skip_).
class RowReader {
 public:
  using number_integer_t = nlohmann::json::number_integer_t;
  using number_unsigned_t = nlohmann::json::number_unsigned_t;
  using number_float_t = nlohmann::json::number_float_t;
  using string_t = nlohmann::json::string_t;
  using binary_t = nlohmann::json::binary_t;

  RowReader(const RecordLayout& layout, RowSink sink, BadRow bad_row, std::vector<RowFault>& faults)
      : layout_(layout),
        sink_(sink),
        bad_row_(bad_row),
        faults_(faults),
        field_faults_(static_cast<std::size_t>(layout.Count()), FieldFault::None) {}

  bool null() { return OnScalar({Scalar::Type::Null}); }
  bool boolean(bool b) {
    Scalar v{Scalar::Type::Boolean};
    v.b = b;
    return OnScalar(v);
  }
  bool number_integer(number_integer_t i) {
    Scalar v{Scalar::Type::Signed};
    v.i = i;
    return OnScalar(v);
  }
  bool number_unsigned(number_unsigned_t u) {
    Scalar v{Scalar::Type::Unsigned};
    v.u = u;
    return OnScalar(v);
  }
  bool number_float(number_float_t d, const string_t&) {
    Scalar v{Scalar::Type::Real};
    v.d = d;
    return OnScalar(v);
  }
  bool string(string_t& s) {
    Scalar v{Scalar::Type::Text};
    v.s = &s;
    return OnScalar(v);
  }
  bool binary(binary_t&) { return OnScalar({Scalar::Type::Null}); }  // not produced by a JSON text
  bool start_object(std::size_t) { return OnOpen(true); }
  bool start_array(std::size_t) { return OnOpen(false); }
  bool end_object() { return OnClose(); }
  bool end_array() { return OnClose(); }
  bool key(string_t& k) {
    if (skip_ > 0 || row_ == nullptr) return true;
    // Rows of one table hold their keys in one order, so the slot the key at
    // this place of the last row found is tried first.
    if (key_pos_ < key_slots_.size()) {
      slot_ = layout_.Find(k, key_slots_[key_pos_]);
      key_slots_[key_pos_] = slot_;
    } else {
      slot_ = layout_.Find(k, -1);
      key_slots_.push_back(slot_);
    }
    ++key_pos_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

  bool IsList() const { return top_ == Top::List; }
  // The reason the reading stopped early under BadRow::FailWhole, or empty.
  const std::string& RowFailure() const { return row_failure_; }

 private:
  enum class Top : std::uint8_t { Start, List, NotList };

  bool OnScalar(const Scalar& v) {
    if (skip_ > 0 || top_ == Top::NotList) return true;
    if (top_ == Top::Start) {
      top_ = Top::NotList;
      return true;
    }
    if (row_ == nullptr) {
      // A row of its own: a null row is a row of zero values, anything else is refused.
      if (v.type != Scalar::Type::Null) return RowFailed("expected an object");
      sink_.add(sink_.rows);
      ++row_index_;
      return true;
    }
    for (int s = slot_; s >= 0; s = layout_.At(s).next_same) MarkField(s, Store(row_, layout_.At(s), v));
    return true;
  }

  bool OnOpen(bool object) {
    if (++depth_ > kMaxOutsideJsonDepth) return false;
    if (skip_ > 0) {
      ++skip_;
      return true;
    }
    switch (top_) {
      case Top::NotList:
        return true;
      case Top::Start:
        top_ = object ? Top::NotList : Top::List;
        return true;
      case Top::List:
        break;
    }
    if (row_ == nullptr) {
      if (!object) {
        skip_ = 1;
        return RowFailed("expected an object");
      }
      row_ = static_cast<char*>(sink_.add(sink_.rows));
      slot_ = -1;
      key_pos_ = 0;
      return true;
    }
    for (int s = slot_; s >= 0; s = layout_.At(s).next_same) MarkField(s, KindFault(layout_.At(s).kind));
    skip_ = 1;
    return true;
  }

  bool OnClose() {
    --depth_;
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    if (top_ == Top::NotList || row_ == nullptr) return true;
    return EndRow();
  }

  void MarkField(int slot, FieldFault fault) {
    field_faults_[static_cast<std::size_t>(slot)] = fault;
    if (fault != FieldFault::None) any_field_fault_ = true;
  }

  bool EndRow() {
    row_ = nullptr;
    slot_ = -1;
    if (!any_field_fault_) {
      ++row_index_;
      return true;
    }
    // A later value of a repeated key may have cleared an earlier fault.
    any_field_fault_ = false;
    std::string reason;
    for (int s = 0; s < layout_.Count(); ++s) {
      FieldFault& fault = field_faults_[static_cast<std::size_t>(s)];
      if (fault != FieldFault::None && reason.empty())
        reason.append(layout_.At(s).name).append(": ").append(FaultText(fault));
      fault = FieldFault::None;
    }
    if (reason.empty()) {
      ++row_index_;
      return true;
    }
    sink_.drop(sink_.rows);
    return RowFailed(std::move(reason));
  }

  bool RowFailed(std::string reason) {
    const std::size_t index = row_index_++;
    if (bad_row_ == BadRow::FailWhole) {
      row_failure_ = "row " + std::to_string(index) + ": " + reason;
      return false;
    }
    faults_.push_back({index, std::move(reason)});
    return true;
  }

  const RecordLayout& layout_;
  RowSink sink_;
  BadRow bad_row_;
  std::vector<RowFault>& faults_;
  std::vector<FieldFault> field_faults_;  // by slot, for the row in hand
  bool any_field_fault_ = false;
  Top top_ = Top::Start;
  int depth_ = 0;
  int skip_ = 0;
  char* row_ = nullptr;         // the row in hand, or null between rows
  int slot_ = -1;               // the slot of the key in hand, or -1
  std::vector<int> key_slots_;  // the slot of each key of the last row, in its order (-1: none)
  std::size_t key_pos_ = 0;     // keys seen in the row in hand
  std::size_t row_index_ = 0;
  std::string row_failure_;
};

}  // namespace

}  // namespace detail

bool ReadRows(std::string_view text, const RecordLayout& layout, RowSink sink, BadRow bad_row,
              std::string& error, std::vector<RowFault>& faults) {
  detail::RowReader reader(layout, sink, bad_row, faults);
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const nlohmann::json::exception&) {
    parsed = false;
  }
  if (!parsed) {
    if (!reader.RowFailure().empty()) {
      error = reader.RowFailure();
      return false;
    }
    // The text itself is refused (or nests too deep): the outside-text
    // parser names the fault exactly as every other reader of such text does.
    std::string reason;
    if (ParseOutsideJson(text, &reason)) reason = "malformed JSON";
    error = "not valid JSON: " + reason;
    return false;
  }
  if (!reader.IsList()) {
    error = "not a JSON array";
    return false;
  }
  return true;
}

}  // namespace engine::json
