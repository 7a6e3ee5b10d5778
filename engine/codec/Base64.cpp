#include "engine/codec/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine::codec {

namespace {

// The 6-bit value of each alphabet character; kNotInAlphabet (high bit set)
// for every other byte, so that one OR over a group's values tells whether
// any of its characters is foreign.
constexpr std::uint8_t kNotInAlphabet = 0x80;
constexpr std::array<std::uint8_t, 256> kDecodeTable = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotInAlphabet);
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}();

std::uint32_t Sextet(char c) { return kDecodeTable[static_cast<unsigned char>(c)]; }

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out(4 * ((bytes.size() + 2) / 3), '=');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* dst = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, dst += 4) {
    const std::uint32_t v = std::uint32_t{in[i]} << 16 | std::uint32_t{in[i + 1]} << 8 | in[i + 2];
    dst[0] = kAlphabet[v >> 18];
    dst[1] = kAlphabet[(v >> 12) & 63];
    dst[2] = kAlphabet[(v >> 6) & 63];
    dst[3] = kAlphabet[v & 63];
  }
  // One or two bytes left: two or three characters and the padding.
  if (const std::size_t rest = bytes.size() - i; rest != 0) {
    const std::uint32_t v = std::uint32_t{in[i]} << 16 | (rest == 2 ? std::uint32_t{in[i + 1]} << 8 : 0);
    dst[0] = kAlphabet[v >> 18];
    dst[1] = kAlphabet[(v >> 12) & 63];
    if (rest == 2) dst[2] = kAlphabet[(v >> 6) & 63];
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.empty()) return std::string();
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  // Whole groups of four characters give three bytes each; the last group,
  // when padded, is decoded on its own below.
  const std::size_t whole = text.size() / 4 - (pad != 0 ? 1 : 0);
  std::string out(whole * 3 + (pad != 0 ? 3 - pad : 0), '\0');
  const char* in = text.data();
  char* dst = out.data();
  std::uint32_t foreign = 0;
  for (std::size_t g = 0; g < whole; ++g, in += 4, dst += 3) {
    const std::uint32_t a = Sextet(in[0]), b = Sextet(in[1]), c = Sextet(in[2]), d = Sextet(in[3]);
    foreign |= a | b | c | d;
    const std::uint32_t v = a << 18 | b << 12 | c << 6 | d;
    dst[0] = static_cast<char>(v >> 16);
    dst[1] = static_cast<char>(v >> 8);
    dst[2] = static_cast<char>(v);
  }
  if (pad != 0) {
    // "xx==" holds one byte, "xxx=" two. The last character's bits beyond
    // them must be zero: Base64Encode leaves them so, so a text with any set
    // is not its output.
    const std::uint32_t a = Sextet(in[0]), b = Sextet(in[1]), c = pad == 1 ? Sextet(in[2]) : 0;
    foreign |= a | b | c;
    const std::uint32_t v = a << 18 | b << 12 | c << 6;
    if ((v & (pad == 1 ? 0xFFu : 0xFFFFu)) != 0) return std::nullopt;
    dst[0] = static_cast<char>(v >> 16);
    if (pad == 1) dst[1] = static_cast<char>(v >> 8);
  }
  if ((foreign & kNotInAlphabet) != 0) return std::nullopt;
  return out;
}

}  // namespace engine::codec
