#pragma once
// The save form as msgpack-cxx's own packer writes it, item by item, walking
// the same field descriptions as the save encoder: every key a str header and
// its name, integers in their shortest form, reals always float32 (the
// packer's pack_float would write a whole-valued one as an integer), nil for
// an absent value. The reference the save encoder's bytes are checked against
// and the baseline its speed is measured against.
#include <bit>
#include <cstdint>
#include <msgpack.hpp>
#include <string>
#include <type_traits>

#include "engine/codec/MessagePack.h"

namespace testing_support {

template <class V>
void PackAsTheLibraryDoes(::msgpack::packer<::msgpack::sbuffer>& pk, ::msgpack::sbuffer& buf, const V& v) {
  namespace detail = engine::msgpack::detail;
  if constexpr (std::is_same_v<V, bool>) {
    if (v)
      pk.pack_true();
    else
      pk.pack_false();
  } else if constexpr (std::is_enum_v<V>) {
    pk.pack_int(static_cast<int>(v));
  } else if constexpr (std::is_integral_v<V>) {
    pk.pack_int(v);
  } else if constexpr (std::is_same_v<V, float>) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    const char b[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                       static_cast<char>(bits >> 8), static_cast<char>(bits)};
    buf.write(b, sizeof b);
  } else if constexpr (std::is_same_v<V, std::string>) {
    pk.pack_str(static_cast<std::uint32_t>(v.size()));
    pk.pack_str_body(v.data(), static_cast<std::uint32_t>(v.size()));
  } else if constexpr (detail::IsOptional<V>::value) {
    if (v)
      PackAsTheLibraryDoes(pk, buf, *v);
    else
      pk.pack_nil();
  } else if constexpr (detail::IsVector<V>::value) {
    pk.pack_array(static_cast<std::uint32_t>(v.size()));
    for (const auto& item : v) PackAsTheLibraryDoes(pk, buf, item);
  } else if constexpr (detail::IsIntMap<V>::value) {
    pk.pack_map(static_cast<std::uint32_t>(v.size()));
    for (const auto& [key, item] : v) {
      pk.pack_int(key);
      PackAsTheLibraryDoes(pk, buf, item);
    }
  } else {
    static_assert(engine::Described<V>);
    pk.pack_map(static_cast<std::uint32_t>(engine::FieldCount<V>()));
    engine::ForEachField<V>([&](const auto& d) {
      pk.pack_str(static_cast<std::uint32_t>(d.name.size()));
      pk.pack_str_body(d.name.data(), static_cast<std::uint32_t>(d.name.size()));
      PackAsTheLibraryDoes(pk, buf, v.*(d.member));
    });
  }
}

}  // namespace testing_support
