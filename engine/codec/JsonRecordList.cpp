#include "engine/codec/JsonRecordList.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
  std::string_view s{};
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
      static_cast<std::string*>(at)->assign(v.s);
      return FieldFault::None;
  }
  return FieldFault::None;
}

// The event handler: follows the nesting, fills the row in hand, skips what
// no field takes. Depth 1 is the list, depth 2 a row; a value nested deeper is
// skipped whole (counted by skip_). Each event answers false to stop the
// reading.
class RowReader {
 public:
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
  bool number_integer(std::int64_t i) {
    Scalar v{Scalar::Type::Signed};
    v.i = i;
    return OnScalar(v);
  }
  bool number_unsigned(std::uint64_t u) {
    Scalar v{Scalar::Type::Unsigned};
    v.u = u;
    return OnScalar(v);
  }
  bool number_float(double d) {
    Scalar v{Scalar::Type::Real};
    v.d = d;
    return OnScalar(v);
  }
  bool string(std::string_view s) {
    Scalar v{Scalar::Type::Text};
    v.s = s;
    return OnScalar(v);
  }
  bool start_object() { return OnOpen(true); }
  bool start_array() { return OnOpen(false); }
  bool end_object() { return OnClose(); }
  bool end_array() { return OnClose(); }
  bool key(std::string_view k) {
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

// A strict reader of JSON text (RFC 8259) that hands each value to a
// RowReader as it meets it, in text order, and stops at the first event the
// reader refuses. It takes exactly the texts the outside-text parser
// (engine/core/JsonRead.h) takes: a UTF-8 byte order mark at the start is
// skipped; strings must be valid UTF-8 with no control characters and only
// the JSON escapes (a \u escape of a UTF-16 surrogate only as a pair); a
// whole number without fraction or exponent is an integer when it fits 64
// bits, any other number a finite real. Strings without escapes are handed
// over in place, so a row costs no allocation beyond its own text fields.
class TextScanner {
 public:
  TextScanner(std::string_view text, RowReader& reader)
      : p_(text.data()), end_(text.data() + text.size()), reader_(reader) {}

  bool Run() {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    SkipSpace();
    if (!Value()) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Value() {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Object();
      case '[':
        return Array();
      case '"': {
        std::string_view s;
        return String(s) && reader_.string(s);
      }
      case 't':
        return Literal("true") && reader_.boolean(true);
      case 'f':
        return Literal("false") && reader_.boolean(false);
      case 'n':
        return Literal("null") && reader_.null();
      default:
        return Number();
    }
  }

  bool Object() {
    ++p_;
    if (!reader_.start_object()) return false;
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return reader_.end_object();
    }
    for (;;) {
      std::string_view key;
      if (p_ == end_ || *p_ != '"' || !String(key) || !reader_.key(key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      if (!Value()) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return reader_.end_object();
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  bool Array() {
    ++p_;
    if (!reader_.start_array()) return false;
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return reader_.end_array();
    }
    for (;;) {
      if (!Value()) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        return reader_.end_array();
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  bool Literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      return false;
    p_ += word.size();
    return true;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  bool Number() {
    const char* const start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (whole) {
      // A whole number out of 64-bit range is read as a real.
      if (negative) {
        std::int64_t i = 0;
        const auto r = std::from_chars(start, p_, i);
        if (r.ec == std::errc() && r.ptr == p_) return reader_.number_integer(i);
      } else {
        std::uint64_t u = 0;
        const auto r = std::from_chars(start, p_, u);
        if (r.ec == std::errc() && r.ptr == p_) return reader_.number_unsigned(u);
      }
    }
    double d = 0;
    const auto r = std::from_chars(start, p_, d);
    if (r.ec != std::errc() || r.ptr != p_) {
      // Out of range: strtod's answer, infinite for an overflow, zero or a
      // subnormal for an underflow.
      const std::string token(start, p_);
      d = std::strtod(token.c_str(), nullptr);
    }
    if (!std::isfinite(d)) return false;
    return reader_.number_float(d);
  }

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u" (p_ on the first digit), or -1.
  int Hex4() {
    if (end_ - p_ < 4) return -1;
    int v = 0;
    for (int k = 0; k < 4; ++k) {
      const int h = HexValue(p_[k]);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    p_ += 4;
    return v;
  }

  static bool InRange(const char* p, unsigned char lo, unsigned char hi) {
    const auto c = static_cast<unsigned char>(*p);
    return c >= lo && c <= hi;
  }

  // The length of the valid UTF-8 sequence of two or more bytes at p_, or 0.
  std::size_t MultiByte() const {
    const auto lead = static_cast<unsigned char>(*p_);
    const std::size_t left = static_cast<std::size_t>(end_ - p_);
    unsigned char lo = 0x80, hi = 0xBF;
    std::size_t n = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      return 0;
    }
    if (left < n || !InRange(p_ + 1, lo, hi)) return 0;
    for (std::size_t k = 2; k < n; ++k)
      if (!InRange(p_ + k, 0x80, 0xBF)) return 0;
    return n;
  }

  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // One escape after its backslash (p_ on the letter), appended to buf_.
  bool Escape() {
    if (p_ == end_) return false;
    const char c = *p_++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        buf_.push_back(c);
        return true;
      case 'b':
        buf_.push_back('\b');
        return true;
      case 'f':
        buf_.push_back('\f');
        return true;
      case 'n':
        buf_.push_back('\n');
        return true;
      case 'r':
        buf_.push_back('\r');
        return true;
      case 't':
        buf_.push_back('\t');
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    const int unit = Hex4();
    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
    std::uint32_t cp = static_cast<std::uint32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      const int low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<std::uint32_t>(low - 0xDC00);
    }
    AppendUtf8(buf_, cp);
    return true;
  }

  // A string (p_ on its opening quote): its text in *out, in place when it
  // holds no escape, else decoded into buf_.
  bool String(std::string_view& out) {
    ++p_;
    const char* const start = p_;
    bool escaped = false;
    for (;;) {
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escaped) {
          buf_.assign(start, p_);
          escaped = true;
        }
        ++p_;
        if (!Escape()) return false;
        continue;
      }
      std::size_t n = 1;
      if (c >= 0x80 && (n = MultiByte()) == 0) return false;
      if (escaped) buf_.append(p_, n);
      p_ += n;
    }
    out = escaped ? std::string_view(buf_) : std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
  }

  const char* p_;
  const char* const end_;
  RowReader& reader_;
  std::string buf_;  // the decoded text of the last string with escapes
};

}  // namespace

}  // namespace detail

bool ReadRows(std::string_view text, const RecordLayout& layout, RowSink sink, BadRow bad_row,
              std::string& error, std::vector<RowFault>& faults) {
  detail::RowReader reader(layout, sink, bad_row, faults);
  if (!detail::TextScanner(text, reader).Run()) {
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
