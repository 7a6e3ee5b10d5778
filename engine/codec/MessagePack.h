#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <msgpack/pack.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/Fields.h"

namespace engine {

// A dictionary with integer keys that enumerates its entries in the order they
// were first added (a later write to a present key keeps its place). Look-ups
// scan the entries: it holds tens or hundreds of entries, never per-frame data.
template <class K, class V>
class InsertionMap {
  static_assert(std::is_integral_v<K>, "InsertionMap keys are integers");

 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;

  V* Find(K key) {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(K key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool Contains(K key) const { return Find(key) != nullptr; }
  // The value of the key; a missing key is appended with a value-initialised value.
  V& operator[](K key) {
    if (V* v = Find(key)) return *v;
    return entries_.emplace_back(key, V{}).second;
  }
  void Set(K key, V value) { (*this)[key] = std::move(value); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  bool operator==(const InsertionMap&) const = default;

 private:
  std::vector<value_type> entries_;
};

// The MessagePack form of plain values and described records (engine/reflect/Fields.h):
//  - a record is a map of its field names (strings) to their values, in
//    declaration order; a record type written here declares
//    `static constexpr auto Fields()`, so its keys' encoded bytes are made at
//    compile time and copied as raw bytes on every write;
//  - integers and enumerations take the shortest integer form, bool is
//    true/false, float is float32, strings are UTF-8 str;
//  - a vector is an array; an integer-keyed dictionary (InsertionMap in its
//    insertion order, std::map in key order) is a map of integer keys;
//  - std::optional without a value is nil, so an absent list is told apart
//    from an empty one.
// Reading is tolerant: a record's keys may come in any order, a key that names
// no field is skipped with its whole value, a repeated key's last value wins
// (a last nil too), and a missing key or a nil gives the field its type's zero value (0, 0.0,
// false, empty, nullopt for optionals; records with every field so) - not the
// start value of a newly made record. A value of the wrong kind, an integer out
// of the field's range, or bytes that are not MessagePack are errors naming the
// field's path; nothing throws.
namespace msgpack {

// Appends MessagePack items to a byte string. The string is kept at its
// full length and filled from the front, so that a small write is one bounds
// check and a few stores; it is cut to the written bytes when taken. Items
// are packed by msgpack-cxx's packer (integers in their shortest form),
// except reals, which are always float32.
class Writer {
 public:
  void Nil() { Commit(PutNil(Room(1))); }
  void Bool(bool v) { Commit(PutBool(Room(1), v)); }
  void Int(std::int64_t v) { Commit(PutInt(Room(kMaxIntBytes), v)); }
  void Float(float v) { Commit(PutFloat(Room(kFloatBytes), v)); }
  void Str(std::string_view v) {
    char* p = PutStrHeader(Room(kMaxHeaderBytes + v.size()), static_cast<std::uint32_t>(v.size()));
    if (!v.empty()) std::memcpy(p, v.data(), v.size());
    Commit(p + v.size());
  }
  void ArrayHeader(std::uint32_t n) { Commit(PutArrayHeader(Room(kMaxHeaderBytes), n)); }
  void MapHeader(std::uint32_t n) { Commit(PutMapHeader(Room(kMaxHeaderBytes), n)); }
  // Bytes that already are MessagePack (pre-encoded keys).
  void Raw(std::string_view bytes) {
    char* p = Room(bytes.size());
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    Commit(p + bytes.size());
  }

  std::string_view bytes() const { return std::string_view(out_.data(), used_); }
  std::string Take() {
    out_.resize(used_);
    used_ = 0;
    return std::move(out_);
  }
  // Room for n bytes in all, those written included, before the string grows.
  void Reserve(std::size_t n) {
    if (out_.size() < n) out_.resize(n);
  }

  // The low-level form of the writes above, for callers that know how many
  // bytes a run of items takes at most: Room(n) makes room for n more bytes
  // and points at the first; the Put functions store one item each at p,
  // unchecked, and return the position after it; Commit takes the position
  // after the last byte stored. Nothing but Puts inside the room may come
  // between a Room and its Commit.
  static constexpr std::size_t kMaxIntBytes = 9;
  static constexpr std::size_t kFloatBytes = 5;
  static constexpr std::size_t kMaxHeaderBytes = 5;
  char* Room(std::size_t n) {
    if (out_.size() - used_ < n) Grow(n);
    return out_.data() + used_;
  }
  void Commit(char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }

  [[gnu::flatten]] static char* PutNil(char* p) {
    RoomStream s{p};
    ::msgpack::packer<RoomStream>(s).pack_nil();
    return s.at;
  }
  [[gnu::flatten]] static char* PutBool(char* p, bool v) {
    RoomStream s{p};
    ::msgpack::packer<RoomStream> packer(s);
    if (v)
      packer.pack_true();
    else
      packer.pack_false();
    return s.at;
  }
  // The shortest form that holds the value (fixint, int8/16/32/64, uint8/16/32/64).
  [[gnu::flatten]] static char* PutInt(char* p, std::int64_t v) {
    RoomStream s{p};
    ::msgpack::packer<RoomStream>(s).pack_int64(v);
    return s.at;
  }
  // The same forms for a value of at most 32 bits, with fewer branches.
  [[gnu::flatten]] static char* PutInt32(char* p, std::int32_t v) {
    RoomStream s{p};
    ::msgpack::packer<RoomStream>(s).pack_int32(v);
    return s.at;
  }
  [[gnu::flatten]] static char* PutUInt32(char* p, std::uint32_t v) {
    RoomStream s{p};
    ::msgpack::packer<RoomStream>(s).pack_uint32(v);
    return s.at;
  }
  // Always float32 (0xca and the IEEE-754 bits, most significant byte first):
  // the packer's pack_float would write a whole-valued real as an integer.
  static char* PutFloat(char* p, float v) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    p[0] = static_cast<char>(0xca);
    p[1] = static_cast<char>(bits >> 24);
    p[2] = static_cast<char>(bits >> 16);
    p[3] = static_cast<char>(bits >> 8);
    p[4] = static_cast<char>(bits);
    return p + kFloatBytes;
  }
  [[gnu::flatten]] static char* PutStrHeader(char* p, std::uint32_t n) {
    RoomStream s{p};
    ::msgpack::packer<RoomStream>(s).pack_str(n);
    return s.at;
  }
  [[gnu::flatten]] static char* PutArrayHeader(char* p, std::uint32_t n) {
    RoomStream s{p};
    ::msgpack::packer<RoomStream>(s).pack_array(n);
    return s.at;
  }
  [[gnu::flatten]] static char* PutMapHeader(char* p, std::uint32_t n) {
    RoomStream s{p};
    ::msgpack::packer<RoomStream>(s).pack_map(n);
    return s.at;
  }
  // N bytes known at compile time, copied with stores of that size.
  template <std::size_t N>
  static char* PutRaw(char* p, const char* bytes) {
    std::memcpy(p, bytes, N);
    return p + N;
  }

 private:
  // msgpack-cxx's packer over room made before: it stores at a cursor,
  // unchecked. The Puts that pack through it are flattened (the packer's
  // calls inlined into them), so that the cursor stays in a register rather
  // than going through memory for every item.
  struct RoomStream {
    char* at;
    void write(const char* bytes, std::size_t n) {
      std::memcpy(at, bytes, n);
      at += n;
    }
  };
  // Lengthens the string (at least doubling it) to hold n more bytes.
  void Grow(std::size_t n);

  std::string out_;       // the written bytes, then room for more
  std::size_t used_ = 0;  // how many of out_'s bytes are written
};

enum class Kind { Nil, Bool, UInt, NInt, Float, Str, Bin, Array, Map, Ext };
std::string_view KindName(Kind kind);

// A read-only view of one item of a parsed Document; valid while the Document lives.
class Node {
 public:
  Kind kind() const;
  bool IsNil() const { return kind() == Kind::Nil; }
  bool GetBool() const;               // kind Bool
  std::uint64_t GetUInt() const;      // kind UInt
  std::int64_t GetNInt() const;       // kind NInt (always below 0)
  double GetFloat() const;            // kind Float
  std::string_view GetStr() const;    // kind Str
  std::uint32_t Size() const;         // kind Array or Map
  Node Item(std::uint32_t i) const;   // kind Array
  Node Key(std::uint32_t i) const;    // kind Map
  Node Value(std::uint32_t i) const;  // kind Map

 private:
  friend class Document;
  explicit Node(const void* object) : object_(object) {}
  const void* object_;
};

// The tree of one MessagePack item parsed from bytes; owns its memory.
class Document {
 public:
  // Parses the first item of the bytes. Declared sizes are held to what the
  // input can hold, so a damaged length never makes a large allocation.
  // nullopt and the reason when the bytes are not MessagePack or are cut short.
  static std::optional<Document> Parse(std::string_view bytes, std::string& error);
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  Node Root() const;
  // Bytes after the first item (0 for a file that holds exactly one).
  std::size_t TrailingBytes() const { return trailing_; }

 private:
  struct Impl;
  explicit Document(std::unique_ptr<Impl> impl, std::size_t trailing);
  std::unique_ptr<Impl> impl_;
  std::size_t trailing_ = 0;
};

namespace detail {

using field_traits::IsOptional;
using field_traits::IsVector;

template <class V>
struct IsIntMap : std::false_type {};
template <class K, class V>
struct IsIntMap<InsertionMap<K, V>> : std::true_type {};
template <class K, class V, class C, class A>
struct IsIntMap<std::map<K, V, C, A>> : std::is_integral<K> {};

template <class V, bool = std::is_enum_v<V>>
struct IntegerOf {
  using type = V;
};
template <class V>
struct IntegerOf<V, true> {
  using type = std::underlying_type_t<V>;
};

// Encoded key bytes of a record type: the str header and the UTF-8 bytes of
// each field name, back to back, with each key's offset.
template <std::size_t Bytes, std::size_t Count>
struct KeyBytes {
  std::array<char, Bytes == 0 ? 1 : Bytes> bytes{};
  std::array<std::size_t, Count + 1> offsets{};
  std::array<std::string_view, Count> names{};
  constexpr std::string_view Key(std::size_t i) const {
    return std::string_view(bytes.data() + offsets[i], offsets[i + 1] - offsets[i]);
  }
};

constexpr std::size_t StrHeaderSize(std::size_t n) {
  if (n < 32) return 1;
  if (n < 256) return 2;
  if (n < 65536) return 3;
  throw "a field name of 64 KiB or more";  // a compile-time diagnostic only
}

template <Described T>
consteval std::size_t KeyBytesSize() {
  std::size_t total = 0;
  std::apply([&](const auto&... d) { ((total += StrHeaderSize(d.name.size()) + d.name.size()), ...); },
             T::Fields());
  return total;
}

template <Described T>
consteval auto MakeKeyBytes() {
  KeyBytes<KeyBytesSize<T>(), FieldCount<T>()> k{};
  std::size_t at = 0;
  std::size_t i = 0;
  std::apply(
      [&](const auto&... d) {
        auto put = [&](std::string_view name) {
          k.offsets[i] = at;
          k.names[i] = name;
          ++i;
          const std::size_t n = name.size();
          if (n < 32) {
            k.bytes[at++] = static_cast<char>(0xa0 | n);
          } else if (n < 256) {
            k.bytes[at++] = static_cast<char>(0xd9);
            k.bytes[at++] = static_cast<char>(n);
          } else {
            k.bytes[at++] = static_cast<char>(0xda);
            k.bytes[at++] = static_cast<char>(n >> 8);
            k.bytes[at++] = static_cast<char>(n & 0xff);
          }
          for (char c : name) k.bytes[at++] = c;
        };
        (put(d.name), ...);
      },
      T::Fields());
  k.offsets[i] = at;
  return k;
}

// Compile-time constant per record type: never changes after the build.
template <Described T>
inline constexpr auto kKeyBytes = MakeKeyBytes<T>();

// The zero value of a type: value-initialised, and for a record every field
// at its own zero value (a record's start values do not apply).
template <class V>
V Zero() {
  if constexpr (Described<V>) {
    V record{};
    ForEachField<V>([&](const auto& desc) {
      using M = typename std::decay_t<decltype(desc)>::Type;
      record.*(desc.member) = Zero<M>();
    });
    return record;
  } else {
    return V{};
  }
}

// Leaf errors read ": reason"; each enclosing level puts its part of the path
// in front ("items_data", "[3]", "amount"), giving "items_data[3].amount: reason".
bool ReadIntValue(Node n, std::int64_t lo, std::uint64_t hi, std::int64_t& out, std::string& error);
bool ReadFloatValue(Node n, double& out, std::string& error);
bool ReadStrValue(Node n, std::string& out, std::string& error);
bool ExpectKind(Node n, Kind kind, std::string& error);
void PrefixPath(std::string_view part, std::string& error);
// The field of a record with this key, or count when none; looks first at
// hint, since keys usually come in declaration order.
std::size_t FindKey(const std::string_view* names, std::size_t count, std::size_t hint, std::string_view key);

// Each field's description of a record type, at compile time.
template <Described T>
inline constexpr auto kFields = T::Fields();

template <Described T, std::size_t I>
inline constexpr std::size_t kKeySize = kKeyBytes<T>.offsets[I + 1] - kKeyBytes<T>.offsets[I];

template <class V>
constexpr std::size_t MaxBoundedBytes();

template <Described T, std::size_t... I>
constexpr std::size_t MaxBoundedRecordBytes(std::index_sequence<I...>) {
  constexpr std::size_t kCount = sizeof...(I);
  const std::size_t values[] = {
      0, MaxBoundedBytes<typename std::tuple_element_t<I, decltype(T::Fields())>::Type>()...};
  std::size_t total = kCount < 16 ? 1 : kCount < 65536 ? 3 : 5;
  for (std::size_t i = 1; i <= kCount; ++i) {
    if (values[i] == 0) return 0;
    total += values[i];
  }
  return total + KeyBytesSize<T>();
}

// The most bytes the form of a V can take when its type alone bounds them
// (bools, integers, enumerations, reals and records of only these), else 0.
template <class V>
constexpr std::size_t MaxBoundedBytes() {
  if constexpr (std::is_same_v<V, bool>) {
    return 1;
  } else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) {
    return Writer::kMaxIntBytes;
  } else if constexpr (std::is_same_v<V, float>) {
    return Writer::kFloatBytes;
  } else if constexpr (Described<V>) {
    return MaxBoundedRecordBytes<V>(std::make_index_sequence<FieldCount<V>()>());
  } else {
    return 0;
  }
}

template <class V>
inline constexpr std::size_t kMaxBoundedBytes = MaxBoundedBytes<V>();

template <class V>
char* PutBounded(char* p, const V& v);

template <class V, std::size_t... I>
char* PutBoundedRecord(char* p, const V& v, std::index_sequence<I...>) {
  p = Writer::PutMapHeader(p, static_cast<std::uint32_t>(sizeof...(I)));
  ((p = PutBounded(Writer::PutRaw<kKeySize<V, I>>(p, kKeyBytes<V>.bytes.data() + kKeyBytes<V>.offsets[I]),
                   v.*(std::get<I>(kFields<V>).member))),
   ...);
  return p;
}

// Stores v at p, inside a writer's room of kMaxBoundedBytes<V>.
template <class V>
char* PutBounded(char* p, const V& v) {
  if constexpr (std::is_same_v<V, bool>) {
    return Writer::PutBool(p, v);
  } else if constexpr (std::is_enum_v<V>) {
    using U = std::underlying_type_t<V>;
    if constexpr (sizeof(U) <= 4 && !std::is_same_v<U, bool>)
      return PutBounded(p, static_cast<U>(v));
    else
      return Writer::PutInt(p, static_cast<std::int64_t>(static_cast<U>(v)));
  } else if constexpr (std::is_integral_v<V>) {
    static_assert(sizeof(V) <= 4, "integers of the MessagePack form are at most 32 bits");
    if constexpr (std::is_signed_v<V>)
      return Writer::PutInt32(p, static_cast<std::int32_t>(v));
    else
      return Writer::PutUInt32(p, static_cast<std::uint32_t>(v));
  } else if constexpr (std::is_same_v<V, float>) {
    return Writer::PutFloat(p, v);
  } else {
    static_assert(Described<V> && kMaxBoundedBytes<V> != 0, "a bounded form only");
    return PutBoundedRecord(p, v, std::make_index_sequence<FieldCount<V>()>());
  }
}

}  // namespace detail

template <class V>
void Write(Writer& w, const V& v);

namespace detail {

// A record with a field of unbounded size: each key goes out with its value
// when the value is bounded (one room for both), else before it.
template <class V, std::size_t... I>
void WriteRecord(Writer& w, const V& v, std::index_sequence<I...>) {
  w.MapHeader(static_cast<std::uint32_t>(sizeof...(I)));
  auto field = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
    using M = typename std::tuple_element_t<J, decltype(V::Fields())>::Type;
    const char* key = kKeyBytes<V>.bytes.data() + kKeyBytes<V>.offsets[J];
    const M& value = v.*(std::get<J>(kFields<V>).member);
    if constexpr (kMaxBoundedBytes<M> != 0) {
      w.Commit(PutBounded(Writer::PutRaw<kKeySize<V, J>>(w.Room(kKeySize<V, J> + kMaxBoundedBytes<M>), key),
                          value));
    } else {
      w.Commit(Writer::PutRaw<kKeySize<V, J>>(w.Room(kKeySize<V, J>), key));
      Write(w, value);
    }
  };
  (field(std::integral_constant<std::size_t, I>()), ...);
}

}  // namespace detail

template <class V>
void Write(Writer& w, const V& v) {
  if constexpr (detail::kMaxBoundedBytes<V> != 0) {
    w.Commit(detail::PutBounded(w.Room(detail::kMaxBoundedBytes<V>), v));
  } else if constexpr (std::is_same_v<V, std::string>) {
    w.Str(v);
  } else if constexpr (detail::IsOptional<V>::value) {
    if (v)
      Write(w, *v);
    else
      w.Nil();
  } else if constexpr (detail::IsVector<V>::value) {
    w.ArrayHeader(static_cast<std::uint32_t>(v.size()));
    for (const auto& item : v) Write(w, item);
  } else if constexpr (detail::IsIntMap<V>::value) {
    using K = typename V::key_type;
    using M = typename V::mapped_type;
    w.MapHeader(static_cast<std::uint32_t>(v.size()));
    for (const auto& [key, item] : v) {
      if constexpr (detail::kMaxBoundedBytes<M> != 0) {
        constexpr std::size_t kEntry = detail::kMaxBoundedBytes<K> + detail::kMaxBoundedBytes<M>;
        w.Commit(detail::PutBounded(detail::PutBounded(w.Room(kEntry), key), item));
      } else {
        Write(w, key);
        Write(w, item);
      }
    }
  } else if constexpr (Described<V>) {
    detail::WriteRecord(w, v, std::make_index_sequence<FieldCount<V>()>());
  } else {
    static_assert(sizeof(V) == 0, "no MessagePack form for this type");
  }
}

template <class V>
bool Read(Node n, V& out, std::string& error);

// Reads a record's map over an existing record: fields whose key is missing,
// or whose value is nil, keep their present values. (Read starts from the
// zero record instead.) A key that appears more than once is read from its
// last entry only, so a last nil wins over an earlier value: the field reads
// as absent. Earlier entries of that key are not looked at.
template <Described V>
bool ReadOver(Node n, V& record, std::string& error) {
  if (!detail::ExpectKind(n, Kind::Map, error)) return false;
  constexpr const auto& keys = detail::kKeyBytes<V>;
  constexpr std::size_t kCount = FieldCount<V>();
  constexpr std::uint32_t kNone = 0xffffffffu;
  const std::uint32_t size = n.Size();
  // First pass: each field's entry (its key's last one) and each entry's field.
  std::array<std::uint32_t, kCount> last;
  last.fill(kNone);
  std::size_t hint = 0;
  for (std::uint32_t e = 0; e < size; ++e) {
    const Node key = n.Key(e);
    if (key.kind() != Kind::Str) continue;  // no field has such a key
    const std::size_t field = detail::FindKey(keys.names.data(), kCount, hint, key.GetStr());
    if (field == kCount) continue;  // unknown key: its value is skipped whole
    hint = field + 1;
    last[field] = e;
  }
  // Second pass, in the map's order: read each field from its entry.
  hint = 0;
  for (std::uint32_t e = 0; e < size; ++e) {
    const Node key = n.Key(e);
    if (key.kind() != Kind::Str) continue;
    const std::string_view name = key.GetStr();
    const std::size_t field = detail::FindKey(keys.names.data(), kCount, hint, name);
    if (field == kCount || last[field] != e) continue;  // unknown, or repeated later
    hint = field + 1;
    const Node value = n.Value(e);
    if (value.IsNil()) continue;
    bool ok = true;
    std::size_t i = 0;
    std::apply(
        [&](const auto&... desc) {
          (void)((i++ == field ? (ok = Read(value, record.*(desc.member), error), true) : false) || ...);
        },
        V::Fields());
    if (!ok) return detail::PrefixPath(name, error), false;
  }
  return true;
}

template <class V>
bool Read(Node n, V& out, std::string& error) {
  if (n.IsNil()) {
    out = detail::Zero<V>();
    return true;
  }
  if constexpr (std::is_same_v<V, bool>) {
    if (!detail::ExpectKind(n, Kind::Bool, error)) return false;
    out = n.GetBool();
  } else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) {
    using I = typename detail::IntegerOf<V>::type;
    static_assert(sizeof(I) <= 4, "integers of the MessagePack form are at most 32 bits");
    std::int64_t raw = 0;
    if (!detail::ReadIntValue(n, static_cast<std::int64_t>(std::numeric_limits<I>::min()),
                              static_cast<std::uint64_t>(std::numeric_limits<I>::max()), raw, error))
      return false;
    out = static_cast<V>(static_cast<I>(raw));
  } else if constexpr (std::is_same_v<V, float>) {
    double d = 0;
    if (!detail::ReadFloatValue(n, d, error)) return false;
    out = static_cast<float>(d);
  } else if constexpr (std::is_same_v<V, std::string>) {
    return detail::ReadStrValue(n, out, error);
  } else if constexpr (detail::IsOptional<V>::value) {
    typename V::value_type inner = detail::Zero<typename V::value_type>();
    if (!Read(n, inner, error)) return false;
    out = std::move(inner);
  } else if constexpr (detail::IsVector<V>::value) {
    if (!detail::ExpectKind(n, Kind::Array, error)) return false;
    V list;
    const std::uint32_t size = n.Size();
    list.reserve(size);
    for (std::uint32_t i = 0; i < size; ++i) {
      typename V::value_type item = detail::Zero<typename V::value_type>();
      if (!Read(n.Item(i), item, error))
        return detail::PrefixPath("[" + std::to_string(i) + "]", error), false;
      list.push_back(std::move(item));
    }
    out = std::move(list);
  } else if constexpr (detail::IsIntMap<V>::value) {
    if (!detail::ExpectKind(n, Kind::Map, error)) return false;
    V map;
    const std::uint32_t size = n.Size();
    for (std::uint32_t i = 0; i < size; ++i) {
      typename V::key_type key{};
      if (!Read(n.Key(i), key, error))
        return detail::PrefixPath("[key " + std::to_string(i) + "]", error), false;
      typename V::mapped_type value = detail::Zero<typename V::mapped_type>();
      if (!Read(n.Value(i), value, error))
        return detail::PrefixPath("[" + std::to_string(key) + "]", error), false;
      map[key] = std::move(value);
    }
    out = std::move(map);
  } else if constexpr (Described<V>) {
    V record = detail::Zero<V>();
    if (!ReadOver(n, record, error)) return false;
    out = std::move(record);
  } else {
    static_assert(sizeof(V) == 0, "no MessagePack form for this type");
  }
  return true;
}

// The bytes of v. reserve: the room made before writing (bytes), so that an
// encoding of a size known in advance takes one allocation.
template <class V>
std::string Encode(const V& v, std::size_t reserve = 0) {
  Writer w;
  w.Reserve(reserve);
  Write(w, v);
  return w.Take();
}

// Decodes the first item of the bytes into out; out is unchanged on failure,
// and error tells the path and the fault ("items_data[3].amount: expected an
// integer, found str").
template <class V>
bool Decode(std::string_view bytes, V& out, std::string& error) {
  auto doc = Document::Parse(bytes, error);
  if (!doc) return false;
  V value = detail::Zero<V>();
  if (!Read(doc->Root(), value, error)) return detail::PrefixPath("", error), false;
  out = std::move(value);
  return true;
}

// Decodes a record's map over an existing record (ReadOver): fields the
// bytes lack or hold as nil keep their values. The record is unchanged on
// failure. *trailing (when given) receives the number of bytes after the map.
template <Described V>
bool DecodeOver(std::string_view bytes, V& record, std::string& error, std::size_t* trailing = nullptr) {
  auto doc = Document::Parse(bytes, error);
  if (!doc) return false;
  V value = record;
  if (!ReadOver(doc->Root(), value, error)) return detail::PrefixPath("", error), false;
  if (trailing) *trailing = doc->TrailingBytes();
  record = std::move(value);
  return true;
}

}  // namespace msgpack
}  // namespace engine
