#include "engine/codec/Utf16.h"

namespace engine {

namespace {

// The byte length of the code point starting at text[i] and its UTF-16 units.
struct CodePoint {
  std::size_t bytes;
  std::size_t units;
};

CodePoint At(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t bytes = 1;
  if (lead >= 0xF0 && lead <= 0xF4)
    bytes = 4;
  else if (lead >= 0xE0)
    bytes = lead <= 0xEF ? 3 : 1;
  else if (lead >= 0xC2)
    bytes = 2;
  if (bytes == 1) return {1, 1};
  if (i + bytes > text.size()) return {1, 1};
  for (std::size_t k = 1; k < bytes; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return {1, 1};
  return {bytes, bytes == 4 ? 2u : 1u};
}

}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const CodePoint cp = At(utf8, i);
    units += cp.units;
    i += cp.bytes;
  }
  return units;
}

std::string_view Utf16Prefix(std::string_view utf8, std::size_t units) {
  std::size_t taken = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const CodePoint cp = At(utf8, i);
    if (taken + cp.units > units) break;
    taken += cp.units;
    i += cp.bytes;
  }
  return utf8.substr(0, i);
}

}  // namespace engine
