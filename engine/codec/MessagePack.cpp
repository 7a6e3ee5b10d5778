/*
 * Parses MessagePack bytes into a tree held by msgpack-cxx, and supplies the non-template steps
 * behind the header's Read and Write templates. Document::Parse builds and owns the tree; Root
 * hands out a Node, a bare pointer into it, from which Item, Key and Value step down. The getters
 * read a union unchecked, so the detail helpers test a node's kind first. Faults in values start
 * with ": " and gain their path in PrefixPath as the recursion unwinds, while those of Parse are
 * complete as they stand.
 */
#include "engine/codec/MessagePack.h"

#include <exception>
#include <msgpack.hpp>
#include <new>

namespace engine::msgpack {

namespace {

// The cast holds because a Node is made only from the address of a msgpack object: the root, an
// array element, or a map entry's key or value.
const ::msgpack::object& Obj(const void* p) { return *static_cast<const ::msgpack::object*>(p); }

}  // namespace

// Doubling keeps many small writes cheap; need wins when one item is larger than that. With 250 of
// 256 bytes used, a room of 305 needs 555, more than 512, so the size becomes 555. The resize can
// move the bytes, so a position from an earlier Room is invalid afterwards.
void Writer::Grow(std::size_t n) {
  constexpr std::size_t kFirstSize = 256;
  const std::size_t need = used_ + n;
  std::size_t size = out_.size() < kFirstSize ? kFirstSize : out_.size() * 2;
  if (size < need) size = need;
  out_.resize(size);
}

std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::Nil:
      return "nil";
    case Kind::Bool:
      return "bool";
    case Kind::UInt:
      return "positive int";
    case Kind::NInt:
      return "negative int";
    case Kind::Float:
      return "float";
    case Kind::Str:
      return "str";
    case Kind::Bin:
      return "bin";
    case Kind::Array:
      return "array";
    case Kind::Map:
      return "map";
    case Kind::Ext:
      return "ext";
  }
  return "?";
}

Kind Node::kind() const {
  switch (Obj(object_).type) {
    case ::msgpack::type::NIL:
      return Kind::Nil;
    case ::msgpack::type::BOOLEAN:
      return Kind::Bool;
    case ::msgpack::type::POSITIVE_INTEGER:
      return Kind::UInt;
    case ::msgpack::type::NEGATIVE_INTEGER:
      return Kind::NInt;
    case ::msgpack::type::FLOAT32:
    case ::msgpack::type::FLOAT64:
      return Kind::Float;
    case ::msgpack::type::STR:
      return Kind::Str;
    case ::msgpack::type::BIN:
      return Kind::Bin;
    case ::msgpack::type::ARRAY:
      return Kind::Array;
    case ::msgpack::type::MAP:
      return Kind::Map;
    case ::msgpack::type::EXT:
      return Kind::Ext;
  }
  return Kind::Ext;
}

bool Node::GetBool() const { return Obj(object_).via.boolean; }
std::uint64_t Node::GetUInt() const { return Obj(object_).via.u64; }
std::int64_t Node::GetNInt() const { return Obj(object_).via.i64; }
// msgpack-cxx widens a float32 to double when parsing, so f64 holds the value for both float
// types.
double Node::GetFloat() const { return Obj(object_).via.f64; }
std::string_view Node::GetStr() const {
  const auto& o = Obj(object_);
  return std::string_view(o.via.str.ptr, o.via.str.size);
}
// Other kinds count as 0, so a loop up to Size never reaches the unchecked indexing below.
std::uint32_t Node::Size() const {
  const auto& o = Obj(object_);
  if (o.type == ::msgpack::type::ARRAY) return o.via.array.size;
  if (o.type == ::msgpack::type::MAP) return o.via.map.size;
  return 0;
}
Node Node::Item(std::uint32_t i) const { return Node(&Obj(object_).via.array.ptr[i]); }
Node Node::Key(std::uint32_t i) const { return Node(&Obj(object_).via.map.ptr[i].key); }
Node Node::Value(std::uint32_t i) const { return Node(&Obj(object_).via.map.ptr[i].val); }

// Lives on the heap behind impl_, so the root object keeps its address, and Nodes stay valid, when
// the Document is moved.
struct Document::Impl {
  ::msgpack::object_handle handle;
};

Document::Document(std::unique_ptr<Impl> impl, std::size_t trailing)
    : impl_(std::move(impl)), trailing_(trailing) {}
// The moves and the destructor are defined here because unique_ptr needs the complete Impl to
// delete it.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Node Document::Root() const { return Node(&impl_->handle.get()); }

std::optional<Document> Document::Parse(std::string_view bytes, std::string& error) {
  if (bytes.empty()) return error = "not MessagePack: no bytes", std::nullopt;
  // Every element, entry and byte of a string takes at least one byte of the
  // input, so no declared size beyond the input's length can be genuine.
  const std::size_t n = bytes.size();
  // The limits are, in order, array, map, str, bin, ext and depth. A map entry takes two items,
  // hence n / 2: ten bytes of input can declare at most 5 entries.
  const ::msgpack::unpack_limit limit(n, n / 2, n, n, n, 64);
  std::size_t offset = 0;
  try {
    auto impl = std::make_unique<Impl>();
    // Without a reference function strings are copied into the handle, so the tree does not need
    // bytes after this call. offset ends just past the first item; the rest is counted as
    // trailing.
    impl->handle = ::msgpack::unpack(bytes.data(), bytes.size(), offset, nullptr, nullptr, limit);
    return Document(std::move(impl), bytes.size() - offset);
  } catch (const ::msgpack::insufficient_bytes&) {
    error = "not MessagePack: cut short";
  } catch (const ::msgpack::depth_size_overflow&) {
    error = "not MessagePack: nested too deeply";
  } catch (const ::msgpack::size_overflow&) {
    error = "not MessagePack: a declared size exceeds the data";
  } catch (const ::msgpack::parse_error&) {
    error = "not MessagePack: malformed";
  } catch (const std::bad_alloc&) {
    error = "not MessagePack: too large";
  } catch (const std::exception& e) {
    error = std::string("not MessagePack: ") + e.what();
  }
  return std::nullopt;
}

namespace detail {

namespace {
std::string Found(Node n) { return std::string(", found ") + std::string(KindName(n.kind())); }
}  // namespace

bool ExpectKind(Node n, Kind kind, std::string& error) {
  if (n.kind() == kind) return true;
  error = ": expected " +
          std::string(kind == Kind::Map     ? "a map"
                      : kind == Kind::Array ? "an array"
                                            : KindName(kind)) +
          Found(n);
  return false;
}

// lo is tested only against negative values and hi only against the others. For an int8 field
// (-128 to 127), 200 fails on hi; for an unsigned one lo is 0, so any negative fails. hi must fit
// in int64 for the cast to keep the value. out is untouched on failure.
bool ReadIntValue(Node n, std::int64_t lo, std::uint64_t hi, std::int64_t& out, std::string& error) {
  if (n.kind() == Kind::UInt) {
    const std::uint64_t u = n.GetUInt();
    if (u > hi) return error = ": integer " + std::to_string(u) + " out of range", false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (n.kind() == Kind::NInt) {
    const std::int64_t s = n.GetNInt();
    if (s < lo) return error = ": integer " + std::to_string(s) + " out of range", false;
    out = s;
    return true;
  }
  error = ": expected an integer" + Found(n);
  return false;
}

bool ReadFloatValue(Node n, double& out, std::string& error) {
  switch (n.kind()) {
    case Kind::Float:
      out = n.GetFloat();
      return true;
    // A whole number written by another writer as an integer is the same real.
    case Kind::UInt:
      out = static_cast<double>(n.GetUInt());
      return true;
    case Kind::NInt:
      out = static_cast<double>(n.GetNInt());
      return true;
    default:
      error = ": expected a real" + Found(n);
      return false;
  }
}

bool ReadStrValue(Node n, std::string& out, std::string& error) {
  if (n.kind() != Kind::Str) return error = ": expected a string" + Found(n), false;
  out = std::string(n.GetStr());
  return true;
}

// Called from the innermost level outwards: ": reason" becomes "amount: reason", then "[3].amount:
// reason", then "items_data[3].amount: reason". A dot is added only before a field name. The empty
// part is the outermost call: it strips the leading ": " left when the fault is in the root
// itself.
void PrefixPath(std::string_view part, std::string& error) {
  const bool leaf_or_index = error.empty() || error.front() == ':' || error.front() == '[';
  if (part.empty()) {
    if (error.starts_with(": ")) error.erase(0, 2);
    return;
  }
  error.insert(0, leaf_or_index ? std::string(part) : std::string(part) + ".");
}

// Searches circularly from hint, so keys in declaration order match at the first comparison. hint
// may equal count, after the last field: with 3 names, hint 3 tries 0, 1, 2. With count 0 the
// loop, and so the modulo, is never reached.
std::size_t FindKey(const std::string_view* names, std::size_t count, std::size_t hint,
                    std::string_view key) {
  for (std::size_t t = 0; t < count; ++t) {
    const std::size_t j = (hint + t) % count;
    if (names[j] == key) return j;
  }
  return count;
}

}  // namespace detail

}  // namespace engine::msgpack
